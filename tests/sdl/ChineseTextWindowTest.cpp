// The window's first Chinese text: the fallback face is baked in the middle of a frame and the atlas
// grows under the texts laid out before it, yet that frame shows every text as the next one does.

#include "engine/ui/Text.h"
#include "platform/render/Gl.h"
#include "platform/script/ScriptUi.h"
#include "sdl/WindowTestKit.h"

#include <cstdint>
#include <vector>

namespace {

class ChineseTextWindow : public WindowTest {
protected:
    std::vector<uint8_t> Draw() {
        const int w = app.surface().pixelWidth, h = app.surface().pixelHeight;
        app.renderer().Draw(w, h);
        app.renderer().Present();
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(ChineseTextWindow, TheFrameThatBakesTheFallbackShowsWhatTheNextOneShows) {
    Open();
    ASSERT_EQ(Run("wait 1\n"), 0) << err.str();
    const std::vector<uint8_t> english = Draw();
    // A label low on the screen, drawn after the gold counter and the other Latin texts.
    ElementLookup label = FindElement("MainWindow", "Root/Bottom/AddIncome/btn/lbl");
    ASSERT_NE(label.element, nullptr) << label.error;
    qs::Text* text = label.element->GetComponent<qs::Text>();
    ASSERT_NE(text, nullptr);
    text->SetText("收入");

    const std::vector<uint8_t> first = Draw();
    const std::vector<uint8_t> second = Draw();
    ASSERT_EQ(first.size(), second.size());
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); i += 4)
        differing += first[i] != second[i] || first[i + 1] != second[i + 1] || first[i + 2] != second[i + 2];
    EXPECT_EQ(differing, 0u) << "pixels of the baking frame unlike the next";
    EXPECT_NE(first, english) << "the label changed";
}

} // namespace
