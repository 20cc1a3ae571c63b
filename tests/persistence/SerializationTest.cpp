/*
 * Fixes the JSON text that Serialization writes and the text it accepts back. A list goes into an
 * object under target, a dictionary into two parallel arrays, keys and values. FromJson returns an
 * optional that is empty when the text does not fit, so the tests check it before they use the
 * result.
 */
#include "persistence/Serialization.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

TEST(Serialization, ListIsWrittenAsCompactTargetObject) {
    EXPECT_EQ(Serialization<int32_t>({3, 1, 0}).ToJson(), R"({"target":[3,1,0]})");
    EXPECT_EQ(Serialization<int32_t>().ToJson(), R"({"target":[]})");
    EXPECT_EQ(Serialization<std::string>({"a", "b\"c"}).ToJson(), R"({"target":["a","b\"c"]})");
    // A float is written in its short form, 0.1 rather than the longer digits of its value widened
    // to double, and a whole number keeps its .0.
    EXPECT_EQ(Serialization<float>({0.1f, 1.5f, -2.0f}).ToJson(), R"({"target":[0.1,1.5,-2.0]})");
    EXPECT_EQ(Serialization<bool>({true, false}).ToJson(), R"({"target":[true,false]})");
}

TEST(Serialization, ListReadsBackWhatItWrote) {
    const std::vector<int32_t> ints = {3, 1, 0, -7, INT32_MAX, INT32_MIN};
    auto i = Serialization<int32_t>::FromJson(Serialization<int32_t>(ints).ToJson());
    ASSERT_TRUE(i.has_value());
    EXPECT_EQ(i->ToList(), ints);
    // These values reach close to both ends of float's range; the exact comparison shows that the
    // text loses no digits.
    const std::vector<float> floats = {0.1f, 1e-30f, 3.4e38f};
    auto f = Serialization<float>::FromJson(Serialization<float>(floats).ToJson());
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->ToList(), floats);
    // Blanks between tokens and unknown fields beside target are accepted.
    auto spaced = Serialization<int32_t>::FromJson(" { \"target\" : [ 4 , 5 ], \"other\": 1 } ");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(spaced->ToList(), (std::vector<int32_t>{4, 5}));
}

TEST(Serialization, ListRejectsTextThatIsNotTheWrapper) {
    // One bad element rejects the whole list: 1.5 is not rounded, true is not read as 1, and
    // 3000000000 is above the int32_t limit of 2147483647. The field name is case-sensitive.
    for (const char* text :
         {"", "null", "[1,2]", "{}", R"({"target":3})", R"({"target":[1,"a"]})", R"({"target":[1.5]})",
          R"({"target":[3000000000]})", R"({"target":[true]})", R"({"target":[1,2])", R"({"Target":[1]})"}) {
        EXPECT_FALSE(Serialization<int32_t>::FromJson(text).has_value()) << text;
    }
    EXPECT_FALSE(Serialization<std::string>::FromJson(R"({"target":[1]})").has_value());
    EXPECT_FALSE(Serialization<float>::FromJson(R"({"target":["1"]})").has_value());
}

// JSON has no infinity: a number beyond the element's range would read as one and be written back as
// null, and the whole list would then fail to read.
TEST(Serialization, NumberBeyondTheElementsRangeDoesNotRead) {
    // Float ends at about 3.4028e38, so -3.5e38 is just outside while the 3.4e38 used below is
    // inside.
    for (const char* text : {R"({"target":[0.1,1e300]})", R"({"target":[-3.5e38]})"})
        EXPECT_FALSE(Serialization<float>::FromJson(text).has_value()) << text;
    EXPECT_FALSE(Serialization<double>::FromJson(R"({"target":[1e400]})").has_value());
    EXPECT_FALSE((Serialization<std::string, float>::FromJson(R"({"keys":["a"],"values":[1e39]})").has_value()));
    auto edge = Serialization<float>::FromJson(R"({"target":[3.4e38,-1e-30]})");
    ASSERT_TRUE(edge.has_value());
    auto again = Serialization<float>::FromJson(edge->ToJson());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->ToList(), edge->ToList());
}

TEST(Serialization, DictionaryWritesOnlyKeysAndValues) {
    // Keys are written in sorted order and the values move with them, whatever order they were
    // given in.
    Serialization<std::string, int32_t> d({{"b", 2}, {"a", 1}});
    EXPECT_EQ(d.ToJson(), R"({"keys":["a","b"],"values":[1,2]})");
    EXPECT_EQ((Serialization<std::string, int32_t>().ToJson()), R"({"keys":[],"values":[]})");
}

TEST(Serialization, DictionaryPairsTheShorterLengthOnRead) {
    // The third key has no partner and is dropped without an error. A missing array or an element
    // of the wrong type, as in the last two checks, does fail the read.
    auto d = Serialization<std::string, int32_t>::FromJson(R"({"keys":["a","b","c"],"values":[1,2]})");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->ToDictionary(), (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}}));
    auto fewerKeys = Serialization<int32_t, std::string>::FromJson(R"({"keys":[7],"values":["x","y"]})");
    ASSERT_TRUE(fewerKeys.has_value());
    EXPECT_EQ(fewerKeys->ToDictionary(), (std::map<int32_t, std::string>{{7, "x"}}));
    EXPECT_FALSE((Serialization<std::string, int32_t>::FromJson(R"({"keys":["a"]})").has_value()));
    EXPECT_FALSE((Serialization<std::string, int32_t>::FromJson(R"({"keys":[1],"values":[1]})").has_value()));
}

} // namespace

// Integer and boolean lists are written by hand into a reused buffer: the text must be the JSON
// library's, which reads them back and wrote every save so far.
TEST(Serialization, IntegerListsAreWrittenAsTheJsonLibraryWritesThem) {
    auto reference = [](const auto& list) {
        nlohmann::json j = nlohmann::json::object();
        j["target"] = list;
        return j.dump();
    };
    for (const std::vector<int32_t>& list :
         {std::vector<int32_t>{}, {0}, {8, 8, 8}, {-1, 10, -200}, {INT32_MAX, INT32_MIN}}) {
        // The old content shows that WriteJson replaces what is in the buffer and does not append
        // to it.
        std::string out = "left over";
        Serialization<int32_t>::WriteJson(list, out);
        EXPECT_EQ(out, reference(list));
    }
    // The extremes need the most room when written by hand: a sign and 19 digits for INT64_MIN, 20
    // digits for UINT64_MAX.
    const std::vector<int64_t> longs = {INT64_MIN, INT64_MAX};
    EXPECT_EQ(Serialization<int64_t>(longs).ToJson(), reference(longs));
    const std::vector<uint64_t> unsignedLongs = {0, UINT64_MAX};
    EXPECT_EQ(Serialization<uint64_t>(unsignedLongs).ToJson(), reference(unsignedLongs));
    const std::vector<bool> flags = {true, false, true};
    EXPECT_EQ(Serialization<bool>(flags).ToJson(), reference(flags));
}
