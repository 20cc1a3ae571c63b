// The gold balance: its default, and the save and the announcement that go with every write.

#include "economy/CurrencyMgr.h"

#include "engine/prefs/PrefsStore.h"
#include "persistence/LocalSave.h"
#include "port/MsgJournal.h"
#include "support/SavedStateTest.h"

namespace {

// The tests read, write and delete this key in the store directly, so it has to be the same text
// that CurrencyMgr saves under.
constexpr const char* GOLD_KEY = "Currency__Gold";

class Currency : public testsupport::SavedStateTest {
protected:
    static CurrencyMgr& gold() { return CurrencyMgr::Instance(); }
};

} // namespace

TEST_F(Currency, AFreshSaveHoldsOneHundredFiftyGoldAndWritesNothingUntilAChange) {
    gold().Init();
    EXPECT_EQ(gold().Gold(), 150.0);
    // Reading the default must not store it: the key is still absent after both Init and Gold.
    EXPECT_FALSE(LocalSave::HasKey(GOLD_KEY));
}

TEST_F(Currency, TheStoredBalanceIsRead) {
    LocalSave::SetDouble(GOLD_KEY, 1234.5);
    gold().Init();
    EXPECT_EQ(gold().Gold(), 1234.5);
}

TEST_F(Currency, EveryWriteSavesAndAnnouncesTheChangeAndTheBalance) {
    gold().Init();
    MsgJournal changes(SendType::GoldChange);
    struct Step {
        const char* what;
        double value;
        bool add;
        double change;
        double balance;
    };
    // The steps share one running balance, 150 to 175.5 to 100 to -30, so their order matters.
    // These values are exact in binary, which lets the checks compare with EXPECT_EQ.
    const Step steps[] = {
        {"adding nothing still writes and announces", 0, true, 0, 150},
        {"a sale", 25.5, true, 25.5, 175.5},
        {"a purchase", 75.5, false, -75.5, 100},
        {"no lower bound", 130, false, -130, -30},
    };
    for (const Step& s : steps) {
        // With the key gone, finding it again proves that this step wrote it, even when adding 0
        // leaves the balance at 150.
        qs::PrefsStore::Instance().DeleteKey(GOLD_KEY);
        changes.Clear();
        if (s.add)
            gold().AddValue(s.value);
        else
            gold().MinusValue(s.value);
        EXPECT_EQ(gold().Gold(), s.balance) << s.what;
        EXPECT_TRUE(LocalSave::HasKey(GOLD_KEY)) << s.what;
        EXPECT_EQ(LocalSave::GetDouble(GOLD_KEY, -1), s.balance) << s.what;
        ASSERT_EQ(changes.Count(), 1u) << s.what;
        EXPECT_EQ(changes.Last(), (std::vector<MsgValue>{s.change, s.balance})) << s.what;
    }
}
