// Hit points: damage down to zero and death, recovery up to the maximum, and the owner's actions in
// their order after each change; any action may be missing.

#include "effects/CanBeAttackProxy.h"

#include "effects/GameSceneTest.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace {

using namespace gametest;

// Checks the arithmetic of hit points together with the order in which the owner's actions are
// called. Watch installs three actions that add to one list, and the refresh entry includes HP as
// it reads at that moment, so the list shows both the order and that HP had already changed.
// SetData itself calls refresh, so a test accounts for that entry or clears the list before going
// on.
class CanBeAttack : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        hp = qs::GameObject::Create("Target")->AddComponent<CanBeAttackProxy>();
    }
    // Sets the target up with actions that write down what they heard.
    void Watch(float maxHp) {
        hp->SetData(
            maxHp, [this] { heard.push_back("refresh " + std::to_string(static_cast<int>(hp->HP))); },
            [this] { heard.push_back("beAttacked"); }, [this] { heard.push_back("dead"); });
    }

    CanBeAttackProxy* hp = nullptr;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

} // namespace

TEST_F(CanBeAttack, DamageTakesHitPointsAndTheLastHitKillsOnce) {
    Watch(5);
    EXPECT_EQ(heard, (Heard{"refresh 5"}));
    EXPECT_EQ(hp->MaxHP, 5);
    heard.clear();
    hp->GetDamage(2);
    EXPECT_EQ(heard, (Heard{"beAttacked", "refresh 3"}));
    heard.clear();
    // 3 - 11 would be -8 and is held at 0. On a killing hit the dead action comes before
    // beAttacked, and refresh still comes last.
    hp->GetDamage(11);
    EXPECT_EQ(hp->HP, 0) << "hit points stop at zero";
    EXPECT_EQ(heard, (Heard{"dead", "beAttacked", "refresh 0"}));
    heard.clear();
    hp->GetDamage(1);
    EXPECT_TRUE(heard.empty()) << "the dead take no damage";
    EXPECT_EQ(hp->HP, 0);
}

TEST_F(CanBeAttack, RecoveryStopsAtTheMaximumAndBringsTheDeadBack) {
    Watch(10);
    hp->GetDamage(10);
    heard.clear();
    hp->Recover(4);
    EXPECT_EQ(heard, (Heard{"refresh 4"}));
    hp->Recover(100);
    EXPECT_EQ(hp->HP, 10);
    // Damage counts again after the recovery from zero: 10 - 3 is 7, and beAttacked is heard,
    // which a dead target would not give.
    hp->GetDamage(3);
    hp->Revive();
    EXPECT_EQ(hp->HP, 10);
    EXPECT_EQ(heard, (Heard{"refresh 4", "refresh 10", "beAttacked", "refresh 7", "refresh 10"}));
}

TEST_F(CanBeAttack, MissingActionsAreSkipped) {
    // With all three actions null, the calls go through a hit (3 to 2), a death (2 to 0), a
    // recovery (to 1) and a revival (to 3), so each place that calls an action is passed.
    hp->SetData(3, nullptr, nullptr, nullptr);
    hp->GetDamage(1);
    hp->GetDamage(5);
    EXPECT_EQ(hp->HP, 0);
    hp->Recover(1);
    EXPECT_EQ(hp->HP, 1);
    hp->Revive();
    EXPECT_EQ(hp->HP, 3);
}

TEST_F(CanBeAttack, ContentMayGiveItsHitPoints) {
    CanBeAttackProxy fresh;
    std::string error;
    // HP may be given below the maximum and is kept as given, not filled up to 40.
    EXPECT_TRUE(fresh.LoadFields({{"MaxHP", 40}, {"HP", 25}}, error)) << error;
    EXPECT_EQ(fresh.MaxHP, 40);
    EXPECT_EQ(fresh.HP, 25);
    EXPECT_FALSE(fresh.LoadFields({{"MaxHP", -2}}, error));
    EXPECT_NE(error.find("MaxHP"), std::string::npos) << error;
    EXPECT_FALSE(fresh.LoadFields({{"Hp", 3}}, error)) << "a misspelt field is caught";
}
