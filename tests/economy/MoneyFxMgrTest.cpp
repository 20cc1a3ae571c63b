// The floating income text over a landed container: where it shows, what it says, how long, and that
// the pool reuses its object.

#include "economy/MoneyFxMgr.h"

#include "engine/visual/Shape.h"
#include "port/PortFixture.h"

namespace {

class EarnText : public PortFixture {
protected:
    void SetUp() override {
        PortFixture::SetUp();
        StartGame();
    }
    static MoneyFxMgr& fx() { return MoneyFxMgr::Instance(); }
};

} // namespace

TEST_F(EarnText, TheTextRisesAboveTheContainerFacingTheCameraForOneAndAHalfSeconds) {
    const qs::Vec3 landed{-25, 2, 4};
    fx().CreateMoneyFX(landed, 8.8);
    ASSERT_EQ(fx().earnTextPool.usingList.size(), 1u);
    ShowEarnProxy& item = *fx().earnTextPool.usingList[0];
    qs::GameObject* go = item.ItemGO.Get();
    ASSERT_NE(go, nullptr);
    ASSERT_NE(item.txtCount, nullptr);
    // The amount is rounded to a whole number, not cut: 8.8 shows as 9.
    EXPECT_EQ(item.txtCount->text, "+9");
    EXPECT_EQ(go->transform().parent(), worlds().GetCurWorldView()->OtherRoot);
    EXPECT_TRUE(qs::NearlyEqual(go->transform().position(), landed + qs::Vec3{0, 3, 0}, 1e-4f));
    // Comparing the directions the two rotations face, not the quaternions themselves, lets q and
    // -q, which are the same rotation, count as equal.
    qs::Quat facing = qs::FromEuler({50, 110, 5});
    EXPECT_TRUE(qs::NearlyEqual(go->transform().rotation() * qs::Vec3::Forward(),
                                facing * qs::Vec3::Forward(), 1e-4f));
    EXPECT_TRUE(go->activeInHierarchy());

    // Stops one step short of 1.5 seconds, when the text must still show; the two steps after it
    // cross the end.
    RunFor(1.5 - DT);
    EXPECT_TRUE(go->activeSelf());
    RunFor(2 * DT);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(fx().earnTextPool.usingList.empty());

    // Read while no text is in use, so the waiting list is the whole pool. If the two lists still
    // add up to this number after the next text, that text came from the pool.
    const size_t made = fx().earnTextPool.waitList.size();
    fx().CreateMoneyFX(landed, 2);
    ASSERT_EQ(fx().earnTextPool.usingList.size(), 1u);
    ShowEarnProxy& next = *fx().earnTextPool.usingList[0];
    ASSERT_NE(next.ItemGO.Get(), nullptr) << "a pooled text keeps its object";
    EXPECT_TRUE(next.ItemGO.Get()->activeSelf());
    EXPECT_EQ(next.txtCount->text, "+2");
    EXPECT_EQ(fx().earnTextPool.usingList.size() + fx().earnTextPool.waitList.size(), made) << "none was made";
}
