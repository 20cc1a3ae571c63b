// A counting text is a text to everything outside the game that looks for texts: the window's
// renderer draws its letters, the screenshot checks find it as a text, and the scripts' `ui` command
// reports what it shows.

#include "economy/AcNumMgr.h"
#include "effects/AnimText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "platform/script/ScriptUi.h"
#include "sdl/ScreenChecks.h"
#include "sdl/WindowTestKit.h"

#include <nlohmann/json.hpp>
#include <string>

namespace {

class AnimTextWindow : public WindowTest {};

constexpr const char* WINDOW = "SettingWindow";
// The last part must match the name of the object that the count command creates under Root/BG,
// because both the picture check and the ui command look it up by this path.
constexpr const char* PATH = "Root/BG/Counter";

TEST_F(AnimTextWindow, ACountingTextIsDrawnCheckedAndDescribedAsAText) {
    Open();
    AnimText* counter = nullptr;
    int shots = 0;
    // The order matters: the window is open before count looks for its panel, the 0.8 second wait
    // lets the count finish before the picture is taken, and ui comes last because the test reads
    // its answer from the last line of output.
    const std::string script = std::string("wait 1\nopen ") + WINDOW +
                               "\nwait 0.5\ncount\nwait 0.8\nshot\nui " + WINDOW + " " + PATH + "\n";
    const int status = Run(script, [&](ScriptRunner& runner) {
        // A command returns an empty string on success and an error text otherwise. The lambdas
        // capture locals by reference, which works because those locals outlive Run.
        runner.AddCommand("count", 0, [&](std::span<const std::string_view>) {
            ElementLookup panel = FindElement(WINDOW, "Root/BG");
            if (panel.element == nullptr) return panel.error;
            qs::GameObject* go = qs::GameObject::Create("Counter", &panel.element->transform());
            qs::RectTransform& rt = qs::RectTransform::Require(*go);
            rt.SetSizeDelta({420, 130});
            rt.SetAnchoredPosition({0, 0});
            counter = go->AddComponent<AnimText>();
            counter->fontSize = 110;
            counter->alignment = qs::TextAnchor::MiddleCenter;
            // Full red and blue with no green is the colour that must come back as #FF00FF in the
            // ui answer.
            counter->color = qs::Color{1, 0, 1, 1};
            counter->SetStartValue(0);
            counter->SetTarget(1500);
            return std::string();
        });
        runner.AddCommand("shot", 0, [&](std::span<const std::string_view>) {
            const auto file = data.Path() / "counter.png";
            std::string error;
            if (!app.Screenshot(file, error)) return error;
            sdltest::Picture picture;
            if (!picture.Load(file)) return "cannot read " + file.string();
            const nlohmann::json checks = nlohmann::json::array({{{"name", "counter"},
                                                                  {"kind", "text"},
                                                                  {"window", WINDOW},
                                                                  {"path", PATH},
                                                                  {"minFraction", 0.05}}});
            // Failed checks are recorded without ending the command, so the script still goes on
            // to its ui line.
            for (const std::string& failure : sdltest::RunChecks(checks, picture))
                ADD_FAILURE() << failure;
            ++shots;
            return std::string();
        });
    });
    ASSERT_EQ(status, 0) << err.str();
    // The picture checks run inside the command, so without this count a shot that was not reached
    // would go unnoticed.
    EXPECT_EQ(shots, 1);
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->isStart) << "the count is over";
    // The expected text comes from the number formatter, so the test does not depend on how 1500
    // is written.
    const std::string shown = AcNumMgr::ACNum(1500);
    EXPECT_EQ(counter->text(), shown);
    // The last line on stdout is the `ui` line.
    std::string lines = out.str(), last;
    for (size_t start = 0; start < lines.size();) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        // Empty lines are skipped, so the newline at the end of the output does not replace the ui
        // line with an empty string.
        if (end > start) last = lines.substr(start, end - start);
        start = end + 1;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object
    // check below and prints the whole output.
    const nlohmann::json ui = nlohmann::json::parse(last, nullptr, false);
    ASSERT_TRUE(ui.is_object()) << lines;
    EXPECT_EQ(ui.value("found", false), true);
    EXPECT_EQ(ui["text"], shown);
    EXPECT_EQ(ui["color"], "#FF00FF");
}

} // namespace
