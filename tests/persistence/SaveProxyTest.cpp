/*
 * Checks how SaveProxy turns its key parts and a value's name into one flat key, and in what form
 * it stores the value there. The tests write through the proxy and read the same key through
 * LocalSave, so the stored form is fixed as well as the round trip. Both work on the PrefsStore
 * singleton, which the fixture opens in memory before each test and closes after it.
 */
#include "persistence/SaveProxy.h"

#include "persistence/SaveTestEnum.h"

#include <gtest/gtest.h>

using namespace qs;

namespace {

class SaveProxyTest : public testing::Test {
protected:
    void SetUp() override { PrefsStore::Instance().OpenInMemory(); }
    void TearDown() override { PrefsStore::Instance().Close(); }
};

TEST_F(SaveProxyTest, FullKeyDoublesTheSeparatorBeforeTheName) {
    struct Case {
        std::vector<std::string> parts;
        const char* name;
        const char* key;
    };
    // The keys come out as if each part were followed by one underscore and the name preceded by
    // another. With no parts only the name's own underscore is left, as in _Bare.
    const Case cases[] = {
        {{"Currency"}, "Gold", "Currency__Gold"},
        {{"Guide"}, "Sell", "Guide__Sell"},
        {{"World1"}, "Unlock", "World1__Unlock"},
        {{"Crane", "World0"}, "CraneData", "Crane_World0__CraneData"},
        {{"Upgrade", "AddCrane", "World0"}, "Level", "Upgrade_AddCrane_World0__Level"},
        {{}, "Bare", "_Bare"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveProxy(c.parts).GetSaveKey(c.name), c.key);
}

TEST_F(SaveProxyTest, FreshStoreGivesTheDefaults) {
    EXPECT_EQ(SaveProxy({"Currency"}).GetDouble("Gold", 150), 150);
    EXPECT_FALSE(SaveProxy({"World0"}).GetBool("Unlock", false));
    EXPECT_TRUE(SaveProxy({"Crane", "World0"}).GetList<int32_t>("CraneData").empty());
    EXPECT_EQ(SaveProxy({"Upgrade", "Merge", "World1"}).GetInt("Level", 1), 1);
    // A getter must not write its default back, or the reads above would leave entries in the
    // store.
    EXPECT_TRUE(PrefsStore::Instance().Entries().empty());
}

TEST_F(SaveProxyTest, EveryTypeIsWrittenUnderTheFullKey) {
    SaveProxy gold({"Currency"});
    gold.SetDouble("Gold", 150.25);
    EXPECT_EQ(LocalSave::GetString("Currency__Gold", ""), "150.25");
    EXPECT_EQ(gold.GetDouble("Gold", 0), 150.25);
    // A large double is stored in exponent form with a capital E and a plus sign.
    gold.SetDouble("Gold", 1e20);
    EXPECT_EQ(LocalSave::GetString("Currency__Gold", ""), "1E+20");

    SaveProxy world({"World0"});
    world.SetBool("Unlock", true);
    // A bool is kept as an integer; the default of -1 shows that the key was really written.
    EXPECT_EQ(LocalSave::GetInt("World0__Unlock", -1), 1);
    EXPECT_TRUE(world.GetBool("Unlock", false));

    SaveProxy upgrade({"Upgrade", "AddCrane", "World0"});
    upgrade.SetInt("Level", 3);
    EXPECT_EQ(LocalSave::GetInt("Upgrade_AddCrane_World0__Level", 0), 3);
    upgrade.SetFloat("Rate", 0.5f);
    EXPECT_EQ(LocalSave::GetFloat("Upgrade_AddCrane_World0__Rate", 0), 0.5f);
    EXPECT_EQ(upgrade.GetFloat("Rate", 0), 0.5f);
    upgrade.SetString("Note", "hi");
    EXPECT_EQ(upgrade.GetString("Note", ""), "hi");
    EXPECT_EQ(LocalSave::GetString("Upgrade_AddCrane_World0__Note", ""), "hi");

    SaveProxy guide({"Guide"});
    // An enum is stored by the name of its entry, so its number can change without spoiling a
    // save.
    guide.SetEnum("Current", TestGuide::Merge);
    EXPECT_EQ(LocalSave::GetString("Guide__Current", ""), "Merge");
    EXPECT_EQ(guide.GetEnum<TestGuide>("Current", "None"), TestGuide::Merge);

    SaveProxy cranes({"Crane", "World0"});
    cranes.SetList<int32_t>("CraneData", {3, 1, 0});
    EXPECT_EQ(LocalSave::GetString("Crane_World0__CraneData", ""), R"({"target":[3,1,0]})");
    EXPECT_EQ(cranes.GetList<int32_t>("CraneData"), (std::vector<int32_t>{3, 1, 0}));
}

} // namespace
