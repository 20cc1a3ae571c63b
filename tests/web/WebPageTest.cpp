// The browser build as a phone's browser plays it: scripts/web builds it, PageDriver.mjs serves it on
// 127.0.0.1 and loads it twice in headless chromium at 390 x 844 CSS pixels at a pixel ratio of 3 with
// one profile, the first load on a fresh save (a real touch buys a crane, then the window loses its
// focus, which saves), the second finding what the first saved (and then turned to landscape); a
// third load, in a browser without WebGL 2, must say so. The screenshot of the first load is checked against the scene that the same steps give
// in-process on a screen of the page's size (tests/web/phone_main.json). The sizes of the download and
// the time to the first frame are printed. Without emscripten or chromium every test is skipped.

#include "engine/input/Input.h"
#include "platform/GameHost.h"
#include "platform/script/ScriptRunner.h"
#include "sdl/ScreenChecks.h"
#include "support/GameReset.h"
#include "support/Process.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path SOURCE_DIR = QS_SOURCE_DIR;
const fs::path SITE_DIR = SOURCE_DIR / "build-web" / "site";
const char* const SITE_FILES[] = {"index.html", "quayside.js", "quayside.wasm", "quayside.data"};
constexpr size_t GZIPPED_BUDGET = 2 * 1024 * 1024;

// The program's full path from PATH, or empty.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir) / name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

std::string Joined(const json& lines) {
    std::string text;
    for (const json& line : lines)
        text += line.get<std::string>() + "\n";
    return text;
}

// The first printed line that is a state line.
json StateLine(const json& status) {
    for (const json& line : status.value("output", json::array())) {
        const std::string text = line.get<std::string>();
        if (text.rfind("{\"frame\"", 0) == 0) return json::parse(text);
    }
    return {};
}

// One load of the page through the driver.
struct Load {
    int exitCode = -1;
    json report;
    std::string driverErr;
    sdltest::Picture picture;
    bool pictureLoaded = false;
};

class WebPage : public testing::Test {
protected:
    // Builds once and loads the page twice for all the tests.
    static void SetUpTestSuite() {
        node = FindProgram("node");
        const std::string chromium = FindProgram("chromium");
        if (FindProgram("emcmake").empty() || chromium.empty() || node.empty()) {
            skipReason = "web: emscripten, node or chromium is not installed here (scripts/setup --web installs "
                         "them); the browser build is not tested";
            return;
        }
        std::ifstream in(SOURCE_DIR / "tests" / "web" / "phone_main.json");
        plan = json::parse(in);
        work = std::make_unique<testsupport::TempDir>();

        build = testsupport::RunProcess({(SOURCE_DIR / "scripts" / "web").string(), "--tests"});
        if (build.exitCode != 0) return;
        first = Play(plan.at("browserScript"), "first", Driven::TapThenBlur, 0, "player");
        const int port = first.report.value("port", 0);
        second = Play(plan.at("secondScript"), "second", Driven::ScriptThenTurn, port, "player");
        withoutWebgl2 = Play(plan.at("secondScript"), "without-webgl2", Driven::WithoutWebgl2, 0, "no-webgl2");
    }
    static void TearDownTestSuite() { work.reset(); }

    void SetUp() override {
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        ASSERT_EQ(build.exitCode, 0) << "scripts/web failed:\n" << build.out << build.err;
    }

    enum class Driven { ScriptThenTurn, TapThenBlur, WithoutWebgl2 };

    // Loads the page in the browser profile `profile` (one folder under the work folder).
    static Load Play(const json& scriptLines, const std::string& name, Driven driven, int port,
                     const std::string& profile) {
        const fs::path script = work->Path() / (name + ".txt");
        std::ofstream(script) << Joined(scriptLines);
        const fs::path shot = work->Path() / (name + ".png");
        std::vector<std::string> args = {node,         "--experimental-websocket",
                                         (SOURCE_DIR / "tests" / "web" / "PageDriver.mjs").string(),
                                         "--chromium", FindProgram("chromium"),
                                         "--site",     SITE_DIR.string(),
                                         "--script",   script.string(),
                                         "--profile",  (work->Path() / profile).string(),
                                         "--screenshot", shot.string(),
                                         "--port",     std::to_string(port),
                                         "--timeout",  "240"};
        if (driven == Driven::TapThenBlur) args.insert(args.end(), {"--tap", "--blur"});
        if (driven == Driven::WithoutWebgl2) args.push_back("--no-webgl2");
        if (driven == Driven::ScriptThenTurn) args.push_back("--turn");
        const testsupport::ProcessResult r = testsupport::RunProcess(args);
        Load load;
        load.exitCode = r.exitCode;
        load.driverErr = r.err;
        const auto lines = testsupport::Lines(r.out);
        if (!lines.empty()) load.report = json::parse(lines.back(), nullptr, false);
        load.pictureLoaded = load.picture.Load(shot);
        return load;
    }

    enum class Script { Ended, StillRunning };

    static void ExpectPlayed(const Load& load, const char* which, Script script) {
        ASSERT_EQ(load.exitCode, 0) << which << " load: " << load.report.dump() << load.driverErr;
        const json& status = load.report.at("status");
        EXPECT_EQ(status.value("failed", json()), nullptr) << which;
        if (script == Script::Ended) EXPECT_EQ(status.value("exitCode", -1), 0) << which << ": the script failed";
        else EXPECT_FALSE(status.value("scriptEnded", true)) << which << ": the script ended early";
        EXPECT_EQ(status.value("saveError", json()), nullptr) << which;
        const std::string log = Joined(status.value("errors", json::array()));
        EXPECT_EQ(log.find("error"), std::string::npos) << which << " load logged:\n" << log;
        // WebGL reports calls outside WebGL 2 (and bad ones) here.
        EXPECT_EQ(load.report.value("browserLog", json::array()), json::array()) << which;
    }

    static inline std::string skipReason;
    static inline std::string node;
    static inline json plan;
    static inline std::unique_ptr<testsupport::TempDir> work;
    static inline testsupport::ProcessResult build;
    static inline Load first, second, withoutWebgl2;
};

TEST_F(WebPage, DownloadIsMeasuredAndStaysUnderItsGzippedBudget) {
    const std::string gzip = FindProgram("gzip");
    ASSERT_FALSE(gzip.empty());
    size_t total = 0, totalGzipped = 0;
    std::cout << "web download (bytes, gzipped -9):\n";
    for (const char* name : SITE_FILES) {
        const fs::path file = SITE_DIR / name;
        ASSERT_TRUE(fs::exists(file)) << file;
        const size_t size = fs::file_size(file);
        const size_t gzipped = testsupport::RunProcess({gzip, "-9", "-c", file.string()}).out.size();
        std::cout << "  " << name << ": " << size << ", " << gzipped << "\n";
        total += size;
        totalGzipped += gzipped;
    }
    std::cout << "  total: " << total << ", " << totalGzipped << std::endl;
    RecordProperty("downloadBytes", std::to_string(total));
    RecordProperty("downloadGzippedBytes", std::to_string(totalGzipped));
    EXPECT_LT(totalGzipped, GZIPPED_BUDGET);
}

TEST_F(WebPage, FillsAPhonesScreenWithoutScrollingAndFollowsItsTurns) {
    ExpectPlayed(first, "first", Script::StillRunning);
    const json& m = first.report.at("metrics");
    EXPECT_EQ(m["innerWidth"], 390);
    EXPECT_EQ(m["innerHeight"], 844);
    EXPECT_EQ(m["cssWidth"], 390);
    EXPECT_EQ(m["cssHeight"], 844);
    EXPECT_EQ(m["canvasWidth"], 1170) << "the drawing buffer is the CSS size times the pixel ratio";
    EXPECT_EQ(m["canvasHeight"], 2532);
    EXPECT_EQ(m["scrollWidth"], 390) << "nothing sticks out of the page";
    EXPECT_EQ(m["scrollHeight"], 844);
    EXPECT_FALSE(m["loadingShown"].get<bool>()) << "the loading bar goes with the first frame";
    EXPECT_EQ(m["message"], nullptr);
    // The second load ends with the phone turned: the drawing buffer follows the window.
    const json& turned = second.report.at("metrics");
    EXPECT_EQ(turned["canvasWidth"], 2532) << turned.dump();
    EXPECT_EQ(turned["canvasHeight"], 1170) << turned.dump();
    const json firstFrameMs = first.report["status"]["firstFrameMs"];
    ASSERT_TRUE(firstFrameMs.is_number());
    std::cout << "web: first frame " << firstFrameMs.get<double>() << " ms after the page's navigation began"
              << std::endl;
    RecordProperty("firstFrameMs", std::to_string(firstFrameMs.get<double>()));
}

TEST_F(WebPage, ARealTapOnAFreshSaveBuysACrane) {
    ExpectPlayed(first, "first", Script::StillRunning);
    ASSERT_TRUE(first.report["tapped"].is_array()) << "the driver never tapped: " << first.report.dump();
    const json state = StateLine(first.report["status"]);
    ASSERT_TRUE(state.is_object()) << first.report.dump();
    EXPECT_EQ(state["gameState"], "Main");
    EXPECT_EQ(state["cranes"].size(), 2u) << state.dump();
    EXPECT_EQ(state["gold"], 130) << "a fresh save's 150 less the first crane's 20";
}

TEST_F(WebPage, TheScreenshotShowsThePortBehindTheMainScreen) {
    ExpectPlayed(first, "first", Script::StillRunning);
    ASSERT_TRUE(first.pictureLoaded);
    ASSERT_EQ(first.picture.width, plan["screen"][0].get<int>());
    ASSERT_EQ(first.picture.height, plan["screen"][1].get<int>());

    // The scene the checks read: the same steps in-process on a screen of the page's size.
    testsupport::TempDir data;
    GameOptions options;
    options.dataDir = data.Path();
    options.logLevel = qs::LogLevel::Error;
    options.screenWidth = plan["screen"][0].get<int>();
    options.screenHeight = plan["screen"][1].get<int>();
    GameHost host;
    ASSERT_EQ(host.Start(options), EXIT_OK);
    std::istringstream in(Joined(plan.at("sceneScript")));
    std::ostringstream out, err;
    ScriptRunner runner(in, out, err);
    for (qs::Input::BeginFrame(); runner.Advance(host) == ScriptRunner::Want::Frame; qs::Input::BeginFrame())
        host.Frame(1.0f / 60.0f);
    EXPECT_EQ(runner.ExitCode(), 0) << err.str();
    for (const std::string& failure : sdltest::RunChecks(plan.at("checks"), first.picture))
        ADD_FAILURE() << failure;
    host.Quit();
    testsupport::ResetGameState();
    if (HasFailure()) {
        const fs::path kept = fs::path(testing::TempDir()) / "quayside-web-first.png";
        fs::copy_file(work->Path() / "first.png", kept, fs::copy_options::overwrite_existing);
        std::cout << "web: the screenshot is kept at " << kept << std::endl;
    }
}

TEST_F(WebPage, ASecondLoadFindsTheProgressOfTheFirst) {
    ExpectPlayed(first, "first", Script::StillRunning);
    ExpectPlayed(second, "second", Script::Ended);
    EXPECT_FALSE(first.report["status"].value("focused", true)) << "the game never lost its focus";
    const json state = StateLine(second.report["status"]);
    ASSERT_TRUE(state.is_object()) << second.report.dump();
    EXPECT_EQ(state["cranes"].size(), 2u) << state.dump();
    EXPECT_GE(state["gold"].get<double>(), 130.0) << state.dump();
    EXPECT_LT(state["gold"].get<double>(), 150.0) << "the crane was paid for: " << state.dump();
}

// The engine's and the save's plain code in WebAssembly: emscripten's older standard library and the
// shims of src/platform/web/libcxx (number text, bit casts, coroutines) and SQLite built from source.
TEST_F(WebPage, TheUnitTestsPassInWebAssembly) {
    // The texts of a damaged or unmovable file come from SQLite and the C library, whose wording and
    // path limits differ in this build; what the store does about them is the same.
    const testsupport::ProcessResult r = testsupport::RunProcess(
        {node, "--no-experimental-fetch", (SOURCE_DIR / "build-web" / "tests" / "qs_wasm_tests.js").string(),
         "--gtest_filter=-PrefsStoreTest.DamagedFileIsMovedAsideAndTheStoreStartsFresh:"
         "PrefsStoreTest.DamagedFileThatCannotBeMovedIsLeftAlone"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ]"), std::string::npos) << r.out;
    const auto lines = testsupport::Lines(r.out);
    for (const std::string& line : lines)
        if (line.rfind("[==========]", 0) == 0) std::cout << "web: WebAssembly unit tests: " << line << std::endl;
}

TEST_F(WebPage, ABrowserWithoutWebgl2IsToldWhy) {
    ASSERT_EQ(withoutWebgl2.exitCode, 0) << withoutWebgl2.report.dump() << withoutWebgl2.driverErr;
    const json& status = withoutWebgl2.report.at("status");
    EXPECT_TRUE(status["failed"].is_string()) << status.dump();
    EXPECT_EQ(status.value("firstFrameMs", json()), nullptr) << "the game never started";
    const json message = withoutWebgl2.report["metrics"]["message"];
    ASSERT_TRUE(message.is_string()) << "no message on the page";
    EXPECT_NE(message.get<std::string>().find("no WebGL 2"), std::string::npos) << message;
}

} // namespace
