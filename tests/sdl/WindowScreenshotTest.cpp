// The window plays a fresh save for a few seconds and its screenshots are checked against the scene,
// as tests/sdl/checks/*.json describe: each file names its content, its window size and a script
// whose "expect SHOT" lines take a screenshot and run that shot's checks at once, while the scene is
// as the picture shows it. "activate PATH" activates an object of the scene by its "/" path (test
// content that waits inactive for its own check file). An optional "prefs" member, [[KEY, TYPE, VALUE],
// ...], seeds the save through the prefs tool before the window starts, as a player's save would hold
// them; an optional "lang" ("en", the default, or "zh") is the screens' language.

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/PrefsTool.h"
#include "sdl/ScreenChecks.h"
#include "sdl/WindowTestKit.h"
#include "template/LangMgr.h"

#include <fstream>

namespace {

std::vector<std::string> CheckFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(QS_SDL_CHECKS_DIR))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class WindowScreenshot : public WindowTest, public testing::WithParamInterface<std::string> {};

TEST_P(WindowScreenshot, ShowsWhatTheScenePlaces) {
    std::ifstream in(std::filesystem::path(QS_SDL_CHECKS_DIR) / GetParam());
    const nlohmann::json plan = nlohmann::json::parse(in);
    const std::string content = plan.at("content").get<std::string>();
    ASSERT_TRUE(content == "game" || content == "test") << "content must be game or test";
    for (const auto& pref : plan.value("prefs", nlohmann::json::array())) {
        ASSERT_TRUE(pref.is_array() && pref.size() == 3) << "a pref is [KEY, TYPE, VALUE]: " << pref.dump();
        std::vector<std::string> args = {"--data-dir", data.Path().string(), "set"};
        for (const auto& word : pref)
            args.push_back(word.get<std::string>());
        ASSERT_EQ(RunPrefsTool(args, out, err), PREFS_OK) << err.str();
    }
    const std::string lang = plan.value("lang", std::string("en"));
    ASSERT_TRUE(LangMgr::Parse(lang)) << "lang must be en or zh";
    Open(content == "test" ? std::filesystem::path(QS_SDL_TEST_CONTENT) : std::filesystem::path(),
         plan.at("window")[0].get<int>(), plan.at("window")[1].get<int>(), *LangMgr::Parse(lang));
    std::string script;
    for (const auto& line : plan.at("script"))
        script += line.get<std::string>() + "\n";

    int shots = 0;
    const int status = Run(script, [&](ScriptRunner& runner) {
        runner.AddCommand("activate", 1, [](std::span<const std::string_view> args) {
            qs::GameObject* go = qs::Scene::Current().Find(args[0]);
            if (go == nullptr) return "the scene has no " + std::string(args[0]);
            go->SetActive(true);
            return std::string();
        });
        runner.AddCommand("expect", 1, [&](std::span<const std::string_view> args) {
            const std::string shot(args[0]);
            if (!plan.at("shots").contains(shot)) return "no checks for the shot " + shot;
            const auto file = data.Path() / (shot + ".png");
            std::string error;
            if (!app.Screenshot(file, error)) return error;
            sdltest::Picture picture;
            if (!picture.Load(file)) return "cannot read " + file.string();
            EXPECT_EQ(picture.width, app.surface().pixelWidth);
            for (const std::string& failure : sdltest::RunChecks(plan["shots"][shot], picture))
                ADD_FAILURE() << GetParam() << ", shot " << shot << ": " << failure;
            // Kept for a look when a check fails.
            if (HasFailure()) {
                const auto kept = std::filesystem::path(testing::TempDir()) / "quayside-window-checks";
                std::filesystem::create_directories(kept);
                std::filesystem::copy_file(file, kept / (GetParam() + "-" + shot + ".png"),
                                           std::filesystem::copy_options::overwrite_existing);
            }
            ++shots;
            return std::string();
        });
    });
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(shots, static_cast<int>(plan.at("shots").size())) << "every shot is taken once";
}

INSTANTIATE_TEST_SUITE_P(Checks, WindowScreenshot, testing::ValuesIn(CheckFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

} // namespace
