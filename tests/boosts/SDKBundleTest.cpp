// Custom events through the service bundle, and the analytics file they end up in.

#include "boosts/AdTest.h"
#include "engine/core/Log.h"

#include <fstream>

namespace {

using namespace gametest;

// The fixture adds the unparsed view of the analytics file. The tests send events through the
// bundle and read the file at once, so an event has to be on disk as soon as the call returns.
class SDKBundleTest : public AdTest {
protected:
    // The raw text also shows field order, spacing and number format, which parsing in Lines would
    // hide.
    std::vector<std::string> RawLines() const {
        std::vector<std::string> lines;
        std::ifstream in(data.Path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

// Compared with the logged text as it stands, including the two spaces before the 4.
constexpr const char* TOO_MANY = "Event Error: More than  4 events count, please use other methods!";

TEST_F(SDKBundleTest, CustomEventWithMoreThanFourArgumentsIsLoggedAndStillSent) {
    struct Case {
        nlohmann::json args;
        bool logged;
    };
    // Four arguments are the most that pass without a log line; five are the first to cause one.
    const Case cases[] = {
        {nlohmann::json::array(), false},
        {nlohmann::json::array({1}), false},
        {nlohmann::json::array({1, 2, 3, 4}), false},
        {nlohmann::json::array({1, 2, 3, 4, 5}), true},
        {nlohmann::json::array({"a", "b", "c", "d", "e", "f", "g"}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.dump());
        // A new capture for each case, so its counts start from zero.
        qs::LogCapture log;
        // The file keeps growing through the cases, so each one checks for exactly one line more
        // than before.
        size_t before = Lines().size();
        SDKBundle::TrackCustomEvent("UnlockNewCrane", c.args);
        EXPECT_EQ(log.Count(qs::LogLevel::Error, TOO_MANY), c.logged ? 1 : 0);
        EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u);
        std::vector<nlohmann::ordered_json> lines = Lines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back()["name"], "UnlockNewCrane");
        // The two sides are different JSON types, one keeping key order, so their text is
        // compared.
        EXPECT_EQ(lines.back()["args"].dump(), c.args.dump()) << "every argument is sent";
    }
}

TEST_F(SDKBundleTest, EachEventIsOneJsonLineOfTimeNameAndArguments) {
    // Ten frames of 0.25 s are exactly 2.5 s, which gives the time field a known text.
    Frames(10, 0.25f);
    SDKBundle::TrackCustomEvent("NewWorldUnlock", nlohmann::json::array({1}));
    // A design event takes no arguments, yet its line still carries an empty list.
    SDKBundle::TrackDesignEvent("ad_fly_Reward_BtnClick");
    SDKBundle::TrackCustomEvent("Mixed", nlohmann::json::array({2, "two", 2.5, true}));
    EXPECT_EQ(RawLines(), (std::vector<std::string>{
                              R"({"time":2.5,"name":"NewWorldUnlock","args":[1]})",
                              R"({"time":2.5,"name":"ad_fly_Reward_BtnClick","args":[]})",
                              R"({"time":2.5,"name":"Mixed","args":[2,"two",2.5,true]})",
                          }));
    EXPECT_EQ(qs::Analytics::Instance().EventCount(), 3);
}

TEST_F(SDKBundleTest, EventsAreAppendedToWhatEarlierRunsWrote) {
    SDKBundle::TrackDesignEvent("first");
    // Closing and starting again on the same folder plays the part of a second run; the first line
    // must survive it.
    qs::Analytics::Instance().Close();
    SDKBundle::Init(data.Path());
    SDKBundle::TrackDesignEvent("second");
    EXPECT_EQ(Events(), (std::vector<std::string>{"first", "second"}));
}

} // namespace
