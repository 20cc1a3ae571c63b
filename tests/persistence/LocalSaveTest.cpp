#include "persistence/LocalSave.h"

#include "engine/core/Log.h"
#include "persistence/SaveTestEnum.h"
#include "prefs/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qs;

namespace {

class LocalSaveTest : public testing::Test {
protected:
    void SetUp() override { PrefsStore::Instance().OpenInMemory(); }
    void TearDown() override { PrefsStore::Instance().Close(); }
};

TEST_F(LocalSaveTest, BooleanReadsTrueOnlyForAStoredOne) {
    const std::pair<int32_t, bool> stored[] = {
        {1, true}, {0, false}, {2, false}, {-1, false}, {INT32_MIN, false}};
    for (const auto& [value, expected] : stored) {
        LocalSave::SetInt("flag", value);
        EXPECT_EQ(LocalSave::GetBool("flag", true), expected) << value;
    }
    LocalSave::SetBool("flag", true);
    EXPECT_EQ(LocalSave::GetInt("flag", -1), 1);
    LocalSave::SetBool("flag", false);
    EXPECT_EQ(LocalSave::GetInt("flag", -1), 0);
    EXPECT_TRUE(LocalSave::GetBool("missing", true));
    EXPECT_FALSE(LocalSave::GetBool("missing", false));
    // Stored as another kind, the default decides.
    LocalSave::SetString("text", "1");
    EXPECT_FALSE(LocalSave::GetBool("text", false));
}

TEST_F(LocalSaveTest, DoubleIsStoredAsFifteenDigitText) {
    LocalSave::SetDouble("gold", 150.25);
    EXPECT_EQ(LocalSave::GetString("gold", ""), "150.25");
    EXPECT_EQ(LocalSave::GetDouble("gold", 0), 150.25);
    LocalSave::SetDouble("gold", 1e20);
    EXPECT_EQ(LocalSave::GetString("gold", ""), "1E+20");
    LocalSave::SetDouble("gold", 0.1 + 0.2);
    EXPECT_EQ(LocalSave::GetDouble("gold", 0), 0.3);
    // A missing key gives the default as if it had been stored.
    EXPECT_EQ(LocalSave::GetDouble("missing", 0.1 + 0.2), 0.3);
    EXPECT_FALSE(LocalSave::HasKey("missing"));
}

TEST_F(LocalSaveTest, EnumerationValueKeysByItsName) {
    LocalSave::SetInt(TestGuide::Merge, 4);
    EXPECT_EQ(LocalSave::GetInt("Merge", 0), 4);
    EXPECT_EQ(LocalSave::GetInt(TestGuide::Merge, 0), 4);
    EXPECT_EQ(LocalSave::GetInt(TestGuide::Sell, 9), 9);
    LocalSave::SetEnum("step", TestGuide::AddCrane);
    EXPECT_EQ(LocalSave::GetString("step", ""), "AddCrane");
    EXPECT_EQ(LocalSave::GetEnum<TestGuide>("step", "None"), TestGuide::AddCrane);
    EXPECT_EQ(LocalSave::GetEnum<TestGuide>("missing", "Sell"), TestGuide::Sell);
}

TEST_F(LocalSaveTest, ListIsStoredAsWrapperJson) {
    LocalSave::SetList<int32_t>("cranes", {3, 1, 0});
    EXPECT_EQ(LocalSave::GetString("cranes", ""), R"({"target":[3,1,0]})");
    EXPECT_EQ(LocalSave::GetList<int32_t>("cranes"), (std::vector<int32_t>{3, 1, 0}));
    LocalSave::SetList<int32_t>("cranes", {});
    EXPECT_EQ(LocalSave::GetString("cranes", ""), R"({"target":[]})");
    EXPECT_TRUE(LocalSave::GetList<int32_t>("cranes").empty());
}

TEST_F(LocalSaveTest, EmptyOrMissingListTextGivesAnEmptyListAndLeavesTheKey) {
    LogCapture capture;
    LocalSave::SetString("cranes", "");
    EXPECT_TRUE(LocalSave::GetList<int32_t>("cranes").empty());
    EXPECT_TRUE(LocalSave::HasKey("cranes"));
    EXPECT_EQ(PrefsStore::Instance().KindOf("cranes"), PrefKind::String);
    EXPECT_TRUE(LocalSave::GetList<int32_t>("missing").empty());
    EXPECT_FALSE(LocalSave::HasKey("missing"));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LocalSaveTest, UndecodableTextReadsAsTheDefaultWithOneErrorLine) {
    struct Case {
        std::string key;
        std::string stored;
        // Reads the key and tells whether the default came back.
        std::function<bool(const std::string&)> readsDefault;
        std::string line;
    };
    auto doubleRead = [](const std::string& key) { return LocalSave::GetDouble(key, 150) == 150; };
    auto enumRead = [](const std::string& key) {
        return LocalSave::GetEnum<TestGuide>(key, "Sell") == TestGuide::Sell;
    };
    auto listRead = [](const std::string& key) { return LocalSave::GetList<int32_t>(key).empty(); };
    const std::string longList = "[" + std::string(100, '1') + "]";
    const Case cases[] = {
        {"Currency__Gold", "abc", doubleRead, R"(save: Currency__Gold holds "abc", not a number; using 150)"},
        {"Currency__Gold", "1,5", doubleRead, R"(save: Currency__Gold holds "1,5", not a number; using 150)"},
        {"Currency__Gold", "", doubleRead, R"(save: Currency__Gold holds "", not a number; using 150)"},
        {"Guide__Step", "Bogus", enumRead,
         R"(save: Guide__Step holds "Bogus", not a name of TestGuide; using Sell)"},
        {"Guide__Step", "merge", enumRead,
         R"(save: Guide__Step holds "merge", not a name of TestGuide; using Sell)"},
        {"Crane_World0__CraneData", "not json", listRead,
         R"(save: Crane_World0__CraneData holds "not json", not a list of int; using an empty list)"},
        {"Crane_World0__CraneData", R"({"target":["a"]})", listRead,
         R"(save: Crane_World0__CraneData holds "{"target":["a"]}", not a list of int; using an empty list)"},
        {"Crane_World0__CraneData", longList, listRead,
         "save: Crane_World0__CraneData holds \"[" + std::string(79, '1') +
             "...\", not a list of int; using an empty list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LocalSave::SetString(c.key, c.stored);
        LogCapture capture;
        EXPECT_TRUE(c.readsDefault(c.key));
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
        EXPECT_EQ(capture.Count(LogLevel::Error, c.line), 1) << capture.Lines()[0].text;
        // Reading does not repair the key.
        EXPECT_EQ(LocalSave::GetString(c.key, "-"), c.stored);
    }
}

TEST_F(LocalSaveTest, DefaultThatIsNotANameGivesTheFirstValue) {
    LogCapture capture;
    EXPECT_EQ(LocalSave::GetEnum<TestGuide>("missing", "Nope"), TestGuide::None);
    EXPECT_EQ(capture.Count(LogLevel::Error,
                            R"(save: the default "Nope" for missing is not a name of TestGuide; using None)"),
              1);
}

TEST_F(LocalSaveTest, SaveAllFlushesTheGameStore) {
    TempFolder folder;
    PrefsStore& store = PrefsStore::Instance();
    ASSERT_TRUE(store.Open(folder.Path()));
    LocalSave::SetDouble("Currency__Gold", 150.25);
    LocalSave::SetBool("World0__Unlock", true);
    LocalSave::SetList<int32_t>("Crane_World0__CraneData", {2, 0});
    ASSERT_TRUE(LocalSave::SaveAll());
    LocalSave::SetInt("unsaved", 1);
    store.Close();
    ASSERT_TRUE(store.Open(folder.Path()));
    EXPECT_EQ(LocalSave::GetDouble("Currency__Gold", 0), 150.25);
    EXPECT_TRUE(LocalSave::GetBool("World0__Unlock", false));
    EXPECT_EQ(LocalSave::GetList<int32_t>("Crane_World0__CraneData"), (std::vector<int32_t>{2, 0}));
    EXPECT_FALSE(LocalSave::HasKey("unsaved"));

    LocalSave::DeleteAll();
    ASSERT_TRUE(LocalSave::SaveAll());
    store.Close();
    ASSERT_TRUE(store.Open(folder.Path()));
    EXPECT_FALSE(LocalSave::HasKey("Currency__Gold"));
}

} // namespace
