// Animation parameters for content: the exclusive switch and the lists; curves re-timed by the
// length of another curve's graph, built once per key.

#include "anim/AnimTestKit.h"
#include "effects/AnimCtrlProxy.h"
#include "effects/AnimCurveTool.h"
#include "engine/core/Log.h"
#include "frame/Singleton.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace animtest;

// Checks two ways content drives animation: AnimCtrlProxy setting parameters on a live player, and
// AnimCurveTool keeping re-timed curves by key. The first fixture builds a controller with three
// bools and a float, then a rig to play it; its tests call the proxy and read the parameters back
// from the player. The second needs no player, only a curve table that is empty before and after
// each test.
class AnimSwitch : public AnimFixture {
protected:
    // The clip is added before the controller whose state names it, and the rig comes last because
    // it needs the controller. The singletons are reset because AnimCtrlProxy remembers a
    // parameter name for each player.
    void SetUp() override {
        AnimFixture::SetUp();
        ResetAllSingletons();
        AddClip({{"name", "Idle"}, {"length", 1}, {"loop", true}});
        auto controller = MakeController({{"name", "Chest"},
                                          {"parameters",
                                           {{{"name", "Open"}, {"type", "bool"}},
                                            {{"name", "Shake"}, {"type", "bool"}},
                                            {{"name", "Glow"}, {"type", "bool"}},
                                            {{"name", "Speed"}, {"type", "float"}}}},
                                          {"states", {{{"name", "Idle"}, {"clip", "Idle"}}}}});
        rig = MakeRig(controller, "Chest");
    }
    Rig rig;
};

class CurveTable : public ::testing::Test {
protected:
    // The table is shared by the whole program, and a key that already has a curve keeps it. A
    // curve left by an earlier test would therefore win over the one a test adds.
    void SetUp() override { AnimCurveTool::Clear(); }
    void TearDown() override { AnimCurveTool::Clear(); }
};

} // namespace

TEST_F(AnimSwitch, TheSingleNameSwitchKeepsOnlyTheLastParameterOn) {
    AnimCtrlProxy& proxy = AnimCtrlProxy::Instance();
    proxy.PlayAnim_Bool(rig.player, "Open", true);
    // The proxy looks up the last name it switched for this player, Open, and turns that off
    // before it sets Shake.
    proxy.PlayAnim_Bool(rig.player, "Shake", true);
    EXPECT_FALSE(rig.player->GetBool("Open"));
    EXPECT_TRUE(rig.player->GetBool("Shake"));
    EXPECT_EQ(proxy.animPreNameDic[rig.player], "Shake");
    // The same name again is turned off, then set.
    proxy.PlayAnim_Bool(rig.player, "Shake", false);
    EXPECT_FALSE(rig.player->GetBool("Shake"));
}

TEST_F(AnimSwitch, TheListFormsSetEachPairAndLeaveTheSwitchAlone) {
    AnimCtrlProxy& proxy = AnimCtrlProxy::Instance();
    proxy.PlayAnim_Bool(rig.player, "Open", true);
    const std::vector<std::string> names = {"Shake", "Glow"};
    const bool values[] = {true, true};
    // Each value belongs to the name at the same index. The remembered name is neither used nor
    // replaced, so Open stays on and is still the entry in animPreNameDic.
    proxy.PlayAnim_Bool(rig.player, names, values);
    EXPECT_TRUE(rig.player->GetBool("Open")) << "the list form turns nothing off";
    EXPECT_TRUE(rig.player->GetBool("Shake"));
    EXPECT_TRUE(rig.player->GetBool("Glow"));
    EXPECT_EQ(proxy.animPreNameDic[rig.player], "Open");
    const std::vector<std::string> floats = {"Speed"};
    const float speeds[] = {2.5f};
    proxy.PlayAnim_Float(rig.player, floats, speeds);
    EXPECT_FLOAT_EQ(rig.player->GetFloat("Speed"), 2.5f);
    proxy.PlayAnim_Float(rig.player, "Speed", 0.5f);
    EXPECT_FLOAT_EQ(rig.player->GetFloat("Speed"), 0.5f);
}

TEST_F(CurveTable, AStraightCurveIsRetimedByTheShareOfItsLength) {
    // Both tangents are 1, the slope from (0, 0) to (1, 1), so the graph is a straight line and
    // equal steps of time cover equal shares of its length.
    const qs::AnimationCurve straight{{0, 0, 1, 1}, {1, 1, 1, 1}};
    AnimCurveTool::AddCurveByCurve(AnimCurveType::HookSpeed, straight, 4);
    AnimCurveTool::CurvePtr curve = AnimCurveTool::GetCurve(AnimCurveType::HookSpeed);
    ASSERT_NE(curve, nullptr);
    const auto keys = curve->Keys();
    // The start key, then one key a segment: at the segment's start, the share up to its end; the last
    // segment's key is (1, 1).
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].time, 0);
    EXPECT_EQ(keys[0].value, 0);
    // With 4 segments, the one from 0.25 to 0.5 ends at half the graph's length, which gives the
    // key (0.25, 0.5). The first segment's key is also at time 0, so the curve begins with two
    // keys there, of value 0 and 0.25.
    const float expected[][2] = {{0, 0.25f}, {0.25f, 0.5f}, {0.5f, 0.75f}, {1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(keys[i + 1].time, expected[i][0], 1e-6f) << i;
        EXPECT_NEAR(keys[i + 1].value, expected[i][1], 1e-5f) << i;
    }
}

TEST_F(CurveTable, AKeyIsBuiltOnceAndAMissingOneIsAnError) {
    const qs::AnimationCurve straight{{0, 0, 1, 1}, {1, 1, 1, 1}};
    const qs::AnimationCurve steep{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}};
    AnimCurveTool::AddCurveByCurve(AnimCurveType::ChestSpeed, straight, 2);
    AnimCurveTool::CurvePtr first = AnimCurveTool::GetCurve(AnimCurveType::ChestSpeed);
    // A different shape and segment count under the same key must change nothing. The check
    // compares pointers, so even an equal curve built anew would fail it.
    AnimCurveTool::AddCurveByCurve(AnimCurveType::ChestSpeed, steep, 8);
    EXPECT_EQ(AnimCurveTool::GetCurve(AnimCurveType::ChestSpeed), first) << "the first curve stays";
    // The capture has to be open before the lookup, or the error would not be counted. HookSpeed
    // is missing here because the fixture emptied the table.
    qs::LogCapture log;
    EXPECT_EQ(AnimCurveTool::GetCurve(AnimCurveType::HookSpeed), nullptr);
    EXPECT_EQ(log.Count(qs::LogLevel::Error, "Don't Find Curve!"), 1);
}
