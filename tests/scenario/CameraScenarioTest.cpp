// The camera through the headless runner's own gestures (drag, pinch) and its state line's `camera`
// {x, fov}: a drag along the quay, its limits, and the pinch's zoom limits, on a save whose tutorial
// is over.

#include "support/Process.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::Lines;
using testsupport::RunGame;
using testsupport::TempDir;

namespace {

class CameraScenario : public testing::Test {
protected:
    void SetUp() override {
        data = std::make_unique<TempDir>();
        auto r = RunGame({"prefs", "set", "Guide__GuideOver", "int", "1", "--data-dir", data->Str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    // The `camera` of every state line that `script` prints after the start-up (one second).
    std::vector<json> Cameras(const std::string& script) {
        auto r = RunGame({"--headless", "--data-dir", data->Str(), "--log-level", "warn", "--script", "-"},
                         "wait 1\nstate\n" + script);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
        std::vector<json> cameras;
        for (const std::string& line : Lines(r.out)) {
            json j = json::parse(line);
            if (j.contains("camera")) cameras.push_back(j["camera"]);
        }
        return cameras;
    }

    std::unique_ptr<TempDir> data;
};

TEST_F(CameraScenario, DragsMoveTheCameraAlongTheQuayWithinItsLimits) {
    // The runner's screen is 1080 x 1920: a full width of drag is 20 units of x, a full height 40.
    struct Step {
        const char* drag;
        float x; // where the camera has settled
    };
    const Step steps[] = {
        {"drag 200 1000 740 1000 0.5", -15},
        {"drag 540 1200 540 720 0.5", -10}, // a quarter of the height down: +10, held at the limit
        {"drag 540 1500 540 540 0.3", -10},
        {"drag 1000 1000 460 1000 0.5", -20}, // a drag from the limit leaves it at once
        {"drag 540 300 540 1740 0.5", -50},   // three quarters of the height up: -30
        {"drag 540 100 540 1900 0.5", -87.5f},
        {"drag 540 100 540 1900 0.5", -100},
    };
    std::string script;
    for (const Step& s : steps)
        script += std::string(s.drag) + "\nwait 1.5\nstate\n";
    std::vector<json> cameras = Cameras(script);
    ASSERT_EQ(cameras.size(), std::size(steps) + 1);
    EXPECT_FLOAT_EQ(cameras[0]["x"].get<float>(), -25) << "where the level puts it";
    EXPECT_FLOAT_EQ(cameras[0]["fov"].get<float>(), 60);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].drag);
        EXPECT_NEAR(cameras[i + 1]["x"].get<float>(), steps[i].x, 1e-3f);
        EXPECT_FLOAT_EQ(cameras[i + 1]["fov"].get<float>(), 60) << "a drag never zooms";
    }
}

TEST_F(CameraScenario, PinchesZoomWithinTheirLimits) {
    std::vector<json> cameras = Cameras("pinch 540 1000 400 380 0.05\nwait 1\nstate\n"
                                        "pinch 540 1000 400 300 1\nwait 1\nstate\n"
                                        "pinch 540 1000 200 700 1\nwait 1\nstate\n"
                                        "pinch 540 1000 300 300 0.5\nwait 1\nstate\n");
    ASSERT_EQ(cameras.size(), 5u);
    const float shortPinch = cameras[1]["fov"].get<float>();
    EXPECT_GE(shortPinch, 68) << "fingers closer widen the view, a step at least";
    EXPECT_LT(shortPinch, 80) << "a short pinch takes few steps";
    EXPECT_FLOAT_EQ(cameras[2]["fov"].get<float>(), 80) << "a long one goes to the limit and stops";
    EXPECT_FLOAT_EQ(cameras[3]["fov"].get<float>(), 50) << "fingers apart narrow it";
    EXPECT_FLOAT_EQ(cameras[4]["fov"].get<float>(), 50)
        << "fingers that stay as far apart as they began do nothing";
    for (const json& c : cameras)
        EXPECT_FLOAT_EQ(c["x"].get<float>(), -25) << "a pinch never drags";
}

} // namespace
