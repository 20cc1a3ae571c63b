// The walker component over a navigation agent: how it sets the agent up, when it reports arrival, and
// that stopping needs the ground.

#include "port/GuestMoveProxy.h"

#include "engine/content/Template.h"
#include "nav/NavTestKit.h"
#include "port/DockWorker.h"

#include <vector>

namespace qs::nav_test {
namespace {

using nlohmann::json;

class GuestMoveProxyTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        RegisterDockWorkerComponents();
        MakeSurface(OpenGround(20));
    }

    static GuestMoveProxy* MakeGuest(Vec3 at) {
        GameObject* go = GameObject::Create("Guest");
        go->transform().SetPosition(at);
        return go->AddComponent<GuestMoveProxy>();
    }
};

TEST_F(GuestMoveProxyTest, SetsUpTheAgentOnItsObjectForImmediateTurnsAndStarts) {
    json node = {{"name", "Guest"},
                 {"components",
                  {{{"type", "NavAgent"}, {"radius", 1}, {"avoidance", "high"}},
                   {{"type", "GuestMoveProxy"}, {"moveSpeed", 3}}}}};
    TemplateLoad load = ParseTemplate(node, "test/Guest");
    ASSERT_EQ(load.status, TemplateStatus::Ok) << load.error;
    GameObject* go = Instantiate(load.value, nullptr);
    std::vector<NavAgent*> agents;
    go->GetComponentsInChildren(agents);
    ASSERT_EQ(agents.size(), 1u) << "the agent already there is the one it drives";
    NavAgent* a = agents[0];
    EXPECT_EQ(go->GetComponent<GuestMoveProxy>()->GetAgent(), a);
    EXPECT_EQ(a->speed, 3.0f);
    EXPECT_EQ(a->radius, 0.15f);
    EXPECT_EQ(a->acceleration, 1e9f);
    EXPECT_EQ(a->angularSpeed, 1e9f);
    EXPECT_EQ(a->avoidance, NavAvoidance::None);

    GuestMoveProxy* plain = MakeGuest({1, 0, 1});
    ASSERT_NE(plain->GetAgent(), nullptr) << "added when missing";
    EXPECT_EQ(plain->GetAgent()->speed, 2.0f);
}

TEST_F(GuestMoveProxyTest, ReportsArrivalOnceAtTheFirstCheckWithinReachWhateverTheHeight) {
    // Frames of 1/16 s: the gate is open on the first frame, then opens every fourth frame (0.25 s >=
    // 0.2 s), so checks fall on frames 1, 5, 9, 13, 17. At 2 units a second the guest covers the 2 units
    // to the target by the end of frame 16; frame 13's check still finds it 0.5 away, frame 17's finds it
    // there. The target floats 3 units above the ground, which the check does not look at.
    const float dt = 1.0f / 16.0f;
    GuestMoveProxy* guest = MakeGuest({1, 0, 1});
    std::vector<int64_t> arrivals;
    guest->SetData([&arrivals] { arrivals.push_back(Time::frameCount); });
    guest->SetTarget({3, 3, 1});
    Frames(16, dt);
    EXPECT_TRUE(arrivals.empty()) << "standing on the target, not yet checked";
    EXPECT_TRUE(NearlyEqual(guest->transform().position(), {3, 0, 1}));
    Frames(44, dt);
    EXPECT_EQ(arrivals, (std::vector<int64_t>{17}));
    EXPECT_TRUE(guest->isGetTarget);
}

TEST_F(GuestMoveProxyTest, ANewTargetArmsTheReportAgain) {
    GuestMoveProxy* guest = MakeGuest({1, 0, 1});
    int arrivals = 0;
    guest->SetData([&arrivals] { ++arrivals; });
    guest->SetTarget({4, 0, 1});
    ASSERT_TRUE(RunUntil([&] { return arrivals == 1; }, 5));
    guest->SetTarget({4, 0, 5});
    EXPECT_FALSE(guest->isGetTarget);
    ASSERT_TRUE(RunUntil([&] { return arrivals == 2; }, 5));
    EXPECT_LT(Distance(Vec2{guest->transform().position().x, guest->transform().position().z}, Vec2{4, 5}),
              GuestMoveProxy::ARRIVE_DISTANCE);
    Frames(120);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(GuestMoveProxyTest, StopsAndResumesOnlyOnTheGround) {
    GuestMoveProxy* lost = MakeGuest({50, 0, 50});
    LogCapture log;
    lost->Stop(true);
    EXPECT_FALSE(lost->GetAgent()->isStopped());

    GuestMoveProxy* guest = MakeGuest({1, 0, 1});
    guest->SetTarget({9, 0, 1});
    Frames(10);
    guest->Stop(true);
    EXPECT_TRUE(guest->GetAgent()->isStopped());
    Vec3 held = guest->transform().position();
    Frames(30);
    EXPECT_TRUE(NearlyEqual(guest->transform().position(), held));
    guest->Stop(false);
    Frames(1);
    EXPECT_FALSE(NearlyEqual(guest->transform().position(), held));
}

} // namespace
} // namespace qs::nav_test
