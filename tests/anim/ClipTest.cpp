/*
 * Checks how a clip is read from JSON and how events are added to it afterwards. CraneGet supplies
 * a valid clip which one test reads field by field and another breaks one patch at a time,
 * comparing the exact error. The two ways in treat an event outside the clip differently:
 * ParseClip refuses it, while AddEvent moves it to the nearer end and warns. Both leave the events
 * sorted by time.
 */
#include "engine/anim/Clip.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace qs;
using nlohmann::json;

namespace {

// The events are out of order, and the last curve leaves out its path and interpolation, so that
// sorting and default values are exercised as well.
json CraneGet() {
    return json::parse(R"({
        "name": "crane_01_Get", "length": 2, "loop": true,
        "curves": [
            {"path": "Jib/Hook", "property": "position", "interpolation": "smooth",
             "keys": [{"time": 0, "value": [0, 5, 0]}, {"time": 1, "value": [0, 2, 0]}]},
            {"path": "Jib/Hook/Box", "property": "active",
             "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
            {"property": "rotation", "keys": [{"time": 0, "value": [0, 90, 0]}]}
        ],
        "events": [
            {"time": 1.5, "function": "OnPut", "string": "hold"},
            {"time": 0.5, "function": "OnGet", "float": 2.5, "int": 3}
        ]
    })");
}

// Gives the function names in the clip's own event order, so one comparison checks both content
// and order.
std::vector<std::string> Names(const Clip& clip) {
    std::vector<std::string> names;
    for (const auto& e : clip.Events())
        names.push_back(e.functionName);
    return names;
}

} // namespace

TEST(AnimClip, ParsesEveryField) {
    Clip clip;
    std::string error;
    // The checks below index into curves and events, so a failed parse has to end the test here.
    ASSERT_TRUE(ParseClip(CraneGet(), clip, error)) << error;
    EXPECT_EQ(clip.name, "crane_01_Get");
    EXPECT_FLOAT_EQ(clip.length, 2.0f);
    EXPECT_TRUE(clip.loop);
    ASSERT_EQ(clip.curves.size(), 3u);
    EXPECT_EQ(clip.curves[0].path, "Jib/Hook");
    EXPECT_EQ(clip.curves[0].interpolation, Interpolation::Smooth);
    EXPECT_EQ(clip.curves[0].keys[1].value, (Vec3{0, 2, 0}));
    EXPECT_EQ(clip.curves[1].property, CurveProperty::Active);
    // The file names no interpolation for this curve: an active curve is stepped by itself,
    // whereas the rotation curve below falls back to linear.
    EXPECT_EQ(clip.curves[1].interpolation, Interpolation::Step);
    // An active key keeps its flag in x, with true stored as 1.
    EXPECT_FLOAT_EQ(clip.curves[1].keys[1].value.x, 1.0f);
    EXPECT_EQ(clip.curves[2].path, "");
    EXPECT_EQ(clip.curves[2].interpolation, Interpolation::Linear);
    // Loaded curves come with their slopes worked out, so sampling them does not.
    for (const Curve& curve : clip.curves)
        EXPECT_EQ(curve.slopes.size(), curve.keys.size()) << curve.path;
    // Events come sorted by time, whatever the order in the file.
    ASSERT_EQ(Names(clip), (std::vector<std::string>{"OnGet", "OnPut"}));
    const AnimationEvent& get = clip.Events()[0];
    EXPECT_FLOAT_EQ(get.floatParameter, 2.5f);
    EXPECT_EQ(get.intParameter, 3);
    EXPECT_EQ(clip.Events()[1].stringParameter, "hold");
}

TEST(AnimClip, RejectsMalformedContentNamingTheField) {
    struct Case {
        const char* patch; // merged into a valid clip
        const char* error;
    };
    // In a merge patch null removes a member, hence "missing" for the name instead of a wrong
    // type. An array replaces the whole old array, so the indexes in the messages count the
    // patch's own entries. The valid clip lasts 2 s, which puts a key at 3 and an event at 2.5
    // outside it.
    const Case cases[] = {
        {R"({"name": null})", R"("name" is missing)"},
        {R"({"name": 4})", R"("name" must be a string)"},
        {R"({"length": -1})", R"("length" must be zero or more seconds)"},
        {R"({"loop": "yes"})", R"("loop" must be true or false)"},
        {R"({"curves": {}})", R"("curves" must be an array)"},
        {R"({"curves": [{"property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
         R"(curves[0]: "property" must be "position", "rotation", "scale" or "active")"},
        {R"({"curves": [{"property": "scale", "interpolation": "cubic",)"
         R"("keys": [{"time": 0, "value": [1, 1, 1]}]}]})",
         R"(curves[0]: "interpolation" must be "linear", "smooth" or "step")"},
        {R"({"curves": [{"property": "active", "interpolation": "smooth",)"
         R"("keys": [{"time": 0, "value": true}]}]})",
         R"(curves[0]: an "active" curve has step keys only)"},
        {R"({"curves": [{"property": "position", "keys": []}]})",
         R"(curves[0]: "keys" must hold at least one key)"},
        {R"({"curves": [{"property": "position", "keys": [{"time": 1, "value": [0, 0, 0]},
                                                          {"time": 1, "value": [1, 0, 0]}]}]})",
         "curves[0].keys[1]: keys must be in increasing time order"},
        {R"({"curves": [{"property": "position", "keys": [{"time": 3, "value": [0, 0, 0]}]}]})",
         R"(curves[0].keys[0]: "time" must lie within the clip)"},
        {R"({"curves": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}]}]})",
         R"(curves[0].keys[0]: "value" must be an array of three numbers)"},
        {R"({"curves": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})",
         R"(curves[0].keys[0]: "value" of an "active" key must be true or false)"},
        {R"({"events": [{"time": 2.5, "function": "OnPut"}]})",
         R"(events[0]: "time" must lie within the clip)"},
        {R"({"events": [{"time": 1}]})", R"(events[0]: "function" is missing)"},
        {R"({"events": [{"time": 1, "function": ""}]})", R"(events[0]: "function" must not be empty)"},
        {R"({"events": [{"time": 1, "function": "OnPut", "int": 1.5}]})",
         R"(events[0]: "int" must be an integer)"},
    };
    for (const Case& c : cases) {
        // Starts from a fresh valid clip each time, so the patch is the only thing wrong with it.
        json j = CraneGet();
        j.merge_patch(json::parse(c.patch));
        Clip clip;
        // A marker that shows whether a failed parse wrote to the clip: the caller's object has to
        // stay as it was.
        clip.name = "untouched";
        std::string error;
        EXPECT_FALSE(ParseClip(j, clip, error)) << c.patch;
        EXPECT_EQ(error, c.error) << c.patch;
        EXPECT_EQ(clip.name, "untouched") << c.patch;
    }
    Clip clip;
    std::string error;
    EXPECT_FALSE(ParseClip(json::array(), clip, error));
    EXPECT_EQ(error, "a clip must be a JSON object");
}

TEST(AnimClip, AddedEventsKeepTimeOrderAndEqualTimesKeepTheirOrder) {
    Clip clip;
    std::string error;
    ASSERT_TRUE(ParseClip(CraneGet(), clip, error)) << error;
    // OnPut is already at 1.5, and a new event goes behind those with an equal time. Second
    // therefore follows OnPut, and Third follows Second although First was added between them.
    clip.AddEvent(1.5f, "Second");
    clip.AddEvent(0.0f, "First");
    clip.AddEvent(1.5f, "Third");
    // Passing a whole event keeps its arguments; the check on index 2 below finds the 9 again
    // after sorting.
    AnimationEvent withArgs;
    withArgs.time = 0.5f;
    withArgs.functionName = "Args";
    withArgs.intParameter = 9;
    clip.AddEvent(withArgs);
    EXPECT_EQ(clip.EventCount(), 6u);
    EXPECT_EQ(Names(clip), (std::vector<std::string>{"First", "OnGet", "Args", "OnPut", "Second", "Third"}));
    EXPECT_EQ(clip.Events()[2].intParameter, 9);
    EXPECT_TRUE(clip.HasEvent("Third"));
    EXPECT_FALSE(clip.HasEvent("Fourth"));
}

TEST(AnimClip, AnEventOutsideTheClipMovesToItsNearerEnd) {
    Clip clip;
    clip.name = "Get";
    clip.length = 2;
    // The capture has to exist before the events are added, since AddEvent itself gives the
    // warnings.
    LogCapture log;
    clip.AddEvent(5.0f, "Late");
    clip.AddEvent(-1.0f, "Early");
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "clip 'Get': event 'Late' at 5s is outside the clip; it fires at 2s"),
        1);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "clip 'Get': event 'Early' at -1s is outside the clip; it fires at 0s"),
        1);
    // Late was added first but comes second: the order follows the corrected times, 0 and 2.
    ASSERT_EQ(Names(clip), (std::vector<std::string>{"Early", "Late"}));
    // The corrected time is what the event stores, not just what the warning says.
    EXPECT_FLOAT_EQ(clip.Events()[1].time, 2.0f);
}
