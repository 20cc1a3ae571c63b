/*
 * Checks the typed reads and writes that LocalSave lays over the process-wide PrefsStore. Most
 * tests put a raw value under a key, start a LogCapture and read the key through a typed getter,
 * then compare both the result and the exact error line. Together they fix one rule: a value that
 * can't be used gives the caller's default and one error, while a missing key gives a usable
 * default without one. The last test works on a folder instead of memory and follows values
 * through save, close and reopen.
 */
#include "persistence/LocalSave.h"

#include "engine/core/Log.h"
#include "persistence/SaveTestEnum.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace qs;
using testsupport::TempDir;

namespace {

class LocalSaveTest : public testing::Test {
protected:
    // The store is a singleton shared by the tests, so each one opens it in memory and closes it
    // afterwards. A test that needs a disk opens a folder over this.
    void SetUp() override { PrefsStore::Instance().OpenInMemory(); }
    void TearDown() override { PrefsStore::Instance().Close(); }
};

TEST_F(LocalSaveTest, BooleanIsOneOrZeroAndAnythingElseReadsAsTheDefaultWithAnError) {
    struct Case {
        int32_t stored;
        bool def;
        bool expected;
        int errors;
    };
    // The value 2 is tried with both defaults: it gives false with one and true with the other,
    // which shows that the result comes from the default and not from treating nonzero as true.
    const Case cases[] = {{1, false, true, 0},   {0, true, false, 0},         {2, false, false, 1},
                          {2, true, true, 1},    {-1, true, true, 1},         {INT32_MIN, false, false, 1}};
    for (const Case& c : cases) {
        LocalSave::SetInt("flag", c.stored);
        // The capture starts after the write and ends with the pass, so the count covers this one
        // read.
        LogCapture capture;
        EXPECT_EQ(LocalSave::GetBool("flag", c.def), c.expected) << c.stored;
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), c.errors) << c.stored;
        if (c.errors > 0) {
            // The default is printed in its stored form, 1 or 0, and not as true or false.
            EXPECT_EQ(capture.Lines()[0].text, "save: flag holds " + std::to_string(c.stored) +
                                                    ", not 0 or 1; using " + (c.def ? "1" : "0"));
        }
    }
    // Booleans are stored as plain ints. The reads use -1 as default, which neither write can
    // produce, so a value that was not stored would show.
    LocalSave::SetBool("flag", true);
    EXPECT_EQ(LocalSave::GetInt("flag", -1), 1);
    LocalSave::SetBool("flag", false);
    EXPECT_EQ(LocalSave::GetInt("flag", -1), 0);
    EXPECT_TRUE(LocalSave::GetBool("missing", true));
    EXPECT_FALSE(LocalSave::GetBool("missing", false));
}

// A value of another kind than its reader wants reads as the default, and says so naming the key.
TEST_F(LocalSaveTest, ValueOfAnotherKindReadsAsTheDefaultWithOneErrorLine) {
    // Each value would be easy to convert, such as the text "1" to true or 7 to 7.0, but the
    // getters go by the stored kind and do not convert.
    LocalSave::SetString("text", "1");
    LocalSave::SetInt("number", 7);
    LocalSave::SetFloat("ratio", 0.5f);
    LogCapture capture;
    EXPECT_FALSE(LocalSave::GetBool("text", false));
    EXPECT_EQ(LocalSave::GetInt("ratio", 3), 3);
    EXPECT_EQ(LocalSave::GetFloat("number", 2), 2);
    EXPECT_EQ(LocalSave::GetString("number", "none"), "none");
    // Doubles are kept as text, so this getter wants a string and its error line quotes the
    // default as text too.
    EXPECT_EQ(LocalSave::GetDouble("number", 150), 150);
    const std::vector<std::string> lines = {
        "save: text holds a value of kind string, not int; using 0",
        "save: ratio holds a value of kind float, not int; using 3",
        "save: number holds a value of kind int, not float; using 2",
        "save: number holds a value of kind int, not string; using \"none\"",
        "save: number holds a value of kind int, not string; using \"150\"",
    };
    // The sizes must agree before the loop indexes the captured lines.
    ASSERT_EQ(capture.Lines().size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(capture.Lines()[i].text, lines[i]);
}

// Stored numbers outside what play can reach (a negative level, NaN gold) read as the default.
TEST_F(LocalSaveTest, NumbersOutsideTheirRangeReadAsTheDefaultWithTheRangeShown) {
    // As an upper limit, infinity means there is none, and the error then says "at least 0"
    // instead of naming a range. A stored Infinity is still refused, because the value itself must
    // be finite.
    const double inf = std::numeric_limits<double>::infinity();
    struct IntCase {
        int32_t stored;
        int32_t expected;
        const char* error;
    };
    // Both ends of the range are allowed: 1 and 300 pass without an error, while 301 falls back to
    // 1 and is not clamped to 300.
    const IntCase ints[] = {
        {1, 1, nullptr},
        {300, 300, nullptr},
        {-100, 1, "save: level holds -100, outside 1 to 300; using 1"},
        {INT32_MIN, 1, "save: level holds -2147483648, outside 1 to 300; using 1"},
        {301, 1, "save: level holds 301, outside 1 to 300; using 1"},
    };
    for (const IntCase& c : ints) {
        LocalSave::SetInt("level", c.stored);
        LogCapture capture;
        EXPECT_EQ(LocalSave::GetInt("level", 1, 1, 300), c.expected) << c.stored;
        // With no error expected the capture may be empty, so the count is asserted before the
        // first line is read.
        ASSERT_EQ(capture.CountLevel(LogLevel::Error), c.error ? 1 : 0) << c.stored;
        if (c.error) {
            EXPECT_EQ(capture.Lines()[0].text, c.error);
        }
    }
    struct DoubleCase {
        const char* stored;
        double expected;
        const char* error;
    };
    // Negative gold and NaN parse as doubles, so they are turned away by the range check and not
    // by the parser. Their error shows the stored text without quotes, unlike the one for text
    // that is no number.
    const DoubleCase doubles[] = {
        {"0", 0, nullptr},
        {"1E+300", 1e300, nullptr},
        {"-5", 150, "save: gold holds -5, not a finite number at least 0; using 150"},
        {"NaN", 150, "save: gold holds NaN, not a finite number at least 0; using 150"},
        {"Infinity", 150, "save: gold holds Infinity, not a finite number at least 0; using 150"},
    };
    for (const DoubleCase& c : doubles) {
        LocalSave::SetString("gold", c.stored);
        LogCapture capture;
        EXPECT_EQ(LocalSave::GetDouble("gold", 150, 0, inf), c.expected) << c.stored;
        ASSERT_EQ(capture.CountLevel(LogLevel::Error), c.error ? 1 : 0) << c.stored;
        if (c.error) {
            EXPECT_EQ(capture.Lines()[0].text, c.error);
        }
    }
    // With a finite upper limit the error names both ends. The stored 2 parses but lies above 1,
    // so the default 0.5 comes back.
    LocalSave::SetString("share", "2");
    LogCapture capture;
    EXPECT_EQ(LocalSave::GetDouble("share", 0.5, 0, 1), 0.5);
    EXPECT_EQ(capture.Count(LogLevel::Error, "save: share holds 2, not a finite number 0 to 1; using 0.5"), 1);
}

TEST_F(LocalSaveTest, DoubleIsStoredAsFifteenDigitText) {
    LocalSave::SetDouble("gold", 150.25);
    EXPECT_EQ(LocalSave::GetString("gold", ""), "150.25");
    EXPECT_EQ(LocalSave::GetDouble("gold", 0), 150.25);
    LocalSave::SetDouble("gold", 1e20);
    EXPECT_EQ(LocalSave::GetString("gold", ""), "1E+20");
    // The sum is 0.30000000000000004 as a double. Fifteen digits cut it to the text 0.3, so the
    // read gives exactly 0.3 and not the sum that was passed in.
    LocalSave::SetDouble("gold", 0.1 + 0.2);
    EXPECT_EQ(LocalSave::GetDouble("gold", 0), 0.3);
    // A missing key gives the default as if it had been stored.
    EXPECT_EQ(LocalSave::GetDouble("missing", 0.1 + 0.2), 0.3);
    // Giving a default does not write it to the store.
    EXPECT_FALSE(LocalSave::HasKey("missing"));
}

TEST_F(LocalSaveTest, EnumerationValueKeysByItsName) {
    // Here the enumeration value is the key, so the int lies under "Merge" and can be read by
    // either form. Sell was not written, so its read gives the default 9.
    LocalSave::SetInt(TestGuide::Merge, 4);
    EXPECT_EQ(LocalSave::GetInt("Merge", 0), 4);
    EXPECT_EQ(LocalSave::GetInt(TestGuide::Merge, 0), 4);
    EXPECT_EQ(LocalSave::GetInt(TestGuide::Sell, 9), 9);
    // Here the enumeration value is what gets stored, as its name. The getter takes its default as
    // a name too, so it has to look that up as well.
    LocalSave::SetEnum("step", TestGuide::AddCrane);
    EXPECT_EQ(LocalSave::GetString("step", ""), "AddCrane");
    EXPECT_EQ(LocalSave::GetEnum<TestGuide>("step", "None"), TestGuide::AddCrane);
    EXPECT_EQ(LocalSave::GetEnum<TestGuide>("missing", "Sell"), TestGuide::Sell);
}

TEST_F(LocalSaveTest, ListIsStoredAsWrapperJson) {
    LocalSave::SetList<int32_t>("cranes", {3, 1, 0});
    // The list sits in an object under "target" and keeps its order. A list without elements is
    // still written as a full wrapper, so stored text that lacks the wrapper is not something
    // SetList produces.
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
    // The read neither removes the key nor changes its kind, and the missing key below is not
    // created.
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
    // Each reader reports whether its own default came back: 150, Sell or an empty list. No stored
    // text below would decode to that default, so a true result means that decoding failed.
    auto doubleRead = [](const std::string& key) { return LocalSave::GetDouble(key, 150) == 150; };
    auto enumRead = [](const std::string& key) {
        return LocalSave::GetEnum<TestGuide>(key, "Sell") == TestGuide::Sell;
    };
    auto listRead = [](const std::string& key) { return LocalSave::GetList<int32_t>(key).empty(); };
    // This text is 102 characters long. The error quotes the first 80, the bracket and 79 ones,
    // and then adds three dots, so a large broken save can't flood the log.
    const std::string longList = "[" + std::string(100, '1') + "]";
    // Names are matched by case, so "merge" is refused although Merge exists. The list with "a" is
    // valid JSON in the right wrapper and fails on its element type alone.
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

// A default that is no name can't be returned, so the error names it and the read falls back to
// None.
TEST_F(LocalSaveTest, DefaultThatIsNotANameGivesTheFirstValue) {
    LogCapture capture;
    EXPECT_EQ(LocalSave::GetEnum<TestGuide>("missing", "Nope"), TestGuide::None);
    EXPECT_EQ(capture.Count(LogLevel::Error,
                            R"(save: the default "Nope" for missing is not a name of TestGuide; using None)"),
              1);
}

TEST_F(LocalSaveTest, SaveAllFlushesTheGameStore) {
    TempDir folder;
    PrefsStore& store = PrefsStore::Instance();
    // Opening a folder moves the same singleton from memory to disk for the rest of this test.
    ASSERT_TRUE(store.Open(folder.Path()));
    LocalSave::SetDouble("Currency__Gold", 150.25);
    LocalSave::SetBool("World0__Unlock", true);
    LocalSave::SetList<int32_t>("Crane_World0__CraneData", {2, 0});
    ASSERT_TRUE(LocalSave::SaveAll());
    // Written after the save and before the close. It must be gone after reopening, which shows
    // that closing does not flush.
    LocalSave::SetInt("unsaved", 1);
    store.Close();
    ASSERT_TRUE(store.Open(folder.Path()));
    EXPECT_EQ(LocalSave::GetDouble("Currency__Gold", 0), 150.25);
    EXPECT_TRUE(LocalSave::GetBool("World0__Unlock", false));
    EXPECT_EQ(LocalSave::GetList<int32_t>("Crane_World0__CraneData"), (std::vector<int32_t>{2, 0}));
    EXPECT_FALSE(LocalSave::HasKey("unsaved"));

    // Deleting needs its own SaveAll before the store is closed. Reopening then proves that the
    // removal reached the folder and not just memory.
    LocalSave::DeleteAll();
    ASSERT_TRUE(LocalSave::SaveAll());
    store.Close();
    ASSERT_TRUE(store.Open(folder.Path()));
    EXPECT_FALSE(LocalSave::HasKey("Currency__Gold"));
}

} // namespace
