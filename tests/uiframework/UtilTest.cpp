// The screens' helpers: finding elements by path, sprites by name, formatted texts and the one-field
// setters.

#include "ui/framework/Util.h"

#include "content/TempContentRoot.h"
#include "effects/GameSceneTest.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace gametest;

// Each test gets a fresh tree: Win_Main/Root, with btnSell (image and button) and txtGold (text)
// below Root. The tests address these by path from `window`, so renaming a node or dropping a
// component changes what they find.
class UtilTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        qs::GameObject* canvas = qs::GameObject::Create("Canvas");
        canvas->AddComponent<qs::Canvas>();
        window = UiElement("Win_Main", &canvas->transform());
        window->AddComponent<qs::Image>();
        qs::GameObject* root = UiElement("Root", &window->transform());
        qs::GameObject* sell = UiElement("btnSell", &root->transform());
        sell->AddComponent<qs::Image>();
        sell->AddComponent<qs::Button>();
        UiElement("txtGold", &root->transform())->AddComponent<qs::Text>();
    }

    static qs::GameObject* UiElement(const char* name, qs::Transform* parent) {
        qs::GameObject* go = qs::GameObject::Create(name, parent);
        go->AddComponent<qs::RectTransform>()->SetSizeDelta({100, 100});
        return go;
    }
    // The result of the lookup is dereferenced unchecked, so this takes only paths that exist; the
    // missing ones go through Util::GetChildControl.
    qs::GameObject* Find(const char* path) const { return &window->transform().Find(path)->gameObject(); }

    // A sprite file of `width` x `height` pixels at Atlas/{atlas}/{name}; only its header is ever read.
    static void WriteSprite(const TempContentRoot& content, const std::string& path, uint32_t width,
                            uint32_t height) {
        std::string png = "\x89PNG\r\n\x1a\n";
        // The length is given because the text starts with zero bytes, at which a plain C string
        // would end.
        png += std::string("\0\0\0\x0d", 4) + "IHDR";
        // Width and height go out with the highest byte first: 7 becomes 0, 0, 0, 7.
        for (uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                png += static_cast<char>((v >> shift) & 0xff);
        png += std::string("\x08\x06\0\0\0", 5);
        // Zeros take the place of the chunk's checksum and no pixel data follows, so the file
        // serves only a reader that stops at the header.
        png += std::string(4, '\0');
        content.Write(path + ".png", png);
    }

    qs::GameObject* window = nullptr;
};

TEST_F(UtilTest, GetChildControlFindsTheComponentAtAPathBelowTheObject) {
    qs::Button* sell = Find("Root/btnSell")->GetComponent<qs::Button>();
    EXPECT_EQ(Util::GetChildControl<qs::Button>(window, "Root/btnSell"), sell);
    EXPECT_EQ(Util::GetChildControl<qs::Text>(window, "Root/txtGold"),
              Find("Root/txtGold")->GetComponent<qs::Text>());
    EXPECT_EQ(Util::GetChildControl<qs::Image>(window, ""), window->GetComponent<qs::Image>())
        << "the object itself";
    EXPECT_EQ(Util::GetChildControl<qs::Button>(Find("Root"), "btnSell"), sell)
        << "relative to the object given";

    struct Missing {
        const char* path;
        const char* why;
    };
    // Three of these fail on the way down the tree; Root/txtGold is found and fails only for want
    // of a Button.
    const Missing missing[] = {
        {"Root/btnBuy", "no such child"},
        {"btnSell", "not a direct child"},
        {"Root/txtGold", "no button there"},
        {"Root/btnSell/icon", "a path past the end"},
    };
    for (const Missing& m : missing)
        EXPECT_EQ(Util::GetChildControl<qs::Button>(window, m.path), nullptr) << m.path << ": " << m.why;
    EXPECT_EQ(Util::GetChildControl<qs::Button>(nullptr, "Root/btnSell"), nullptr);
}

TEST_F(UtilTest, SetSpriteGivesTheImageTheSpriteAndOptionallyItsSize) {
    TempContentRoot content;
    // 7 x 5 differs from the element's 100 x 100 and is not square, so a size left alone or with
    // its sides swapped would show.
    WriteSprite(content, "Atlas/UI/coin_02", 7, 5);
    auto* image = Find("Root/btnSell")->GetComponent<qs::Image>();
    auto* rt = qs::RectTransform::Of(image->gameObject());

    qs::LogCapture log;
    Util::SetSprite(image, "coin_02", "UI", false);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->width, 7);
    EXPECT_TRUE(Near(rt->size(), {100, 100})) << "its own size only when asked";
    Util::SetSprite(image, "coin_02", "UI", true);
    EXPECT_TRUE(Near(rt->size(), {7, 5}));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(UtilTest, SetSpriteWithAMissingSpriteLogsAndClearsTheSprite) {
    TempContentRoot content;
    WriteSprite(content, "Atlas/UI/coin_02", 7, 5);
    auto* image = Find("Root/btnSell")->GetComponent<qs::Image>();
    // A sprite has to be there first; otherwise the null after the failed call would prove
    // nothing.
    Util::SetSprite(image, "coin_02", "UI", false);
    ASSERT_NE(image->sprite, nullptr);

    qs::LogCapture log;
    Util::SetSprite(image, "nope", "UI", true);
    EXPECT_EQ(log.Count(qs::LogLevel::Error, "Sprite is null UI/nope"), 1);
    EXPECT_EQ(image->sprite, nullptr);
    // The sprite's size was asked for, but with no sprite to take it from the element keeps its
    // own.
    EXPECT_TRUE(Near(qs::RectTransform::Of(image->gameObject())->size(), {100, 100}));

    // Cleared, so the count below covers only the call without an image.
    log.Clear();
    Util::SetSprite(nullptr, "nope", "UI", true);
    EXPECT_EQ(log.Lines().size(), 0u) << "without an image nothing is loaded";
}

TEST_F(UtilTest, SetTextFormatFillsTheFormat) {
    auto* text = Find("Root/txtGold")->GetComponent<qs::Text>();
    Util::SetTextFormat(text, "{} of {}", 3, 10);
    EXPECT_EQ(text->text(), "3 of 10");
    Util::SetTextFormat(text, "Lv.{}", "max");
    EXPECT_EQ(text->text(), "Lv.max");
    // The cast gives the null argument its Text pointer type; the call has only to return.
    Util::SetTextFormat(static_cast<qs::Text*>(nullptr), "{}", 1);
}

TEST_F(UtilTest, EachSetterChangesOneComponentAndKeepsTheOthers) {
    // Under a parent at (10, 20, 30), so that world and local positions differ.
    qs::GameObject* parent = qs::GameObject::Create("Parent");
    parent->transform().SetPosition({10, 20, 30});
    struct Case {
        const char* name;
        std::function<void(qs::GameObject*)> set;
        qs::Vec3 local;
        qs::Vec3 scale;
    };
    // The world setters are converted by the parent's position: x becomes 5 - 10 = -5 and y 5 - 20
    // = -15 locally. The local setters store 5 as it is. The other values stay at the position (1,
    // 2, 3) and scale (2, 3, 4) given in the loop.
    const Case cases[] = {
        {"SetPosX", [](qs::GameObject* go) { Util::SetPosX(go, 5); }, {-5, 2, 3}, {2, 3, 4}},
        {"SetPosY", [](qs::GameObject* go) { Util::SetPosY(go, 5); }, {1, -15, 3}, {2, 3, 4}},
        {"SetLocalPosX", [](qs::GameObject* go) { Util::SetLocalPosX(go, 5); }, {5, 2, 3}, {2, 3, 4}},
        {"SetLocalPosY", [](qs::GameObject* go) { Util::SetLocalPosY(go, 5); }, {1, 5, 3}, {2, 3, 4}},
        {"SetScale", [](qs::GameObject* go) { Util::SetScale(go, 0.5f); }, {1, 2, 3}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        // A new item for each case, so no earlier setter shows in its values. Its three axes all
        // differ, so a write to the wrong one is seen.
        qs::GameObject* go = qs::GameObject::Create("Item", &parent->transform());
        go->transform().SetLocalPosition({1, 2, 3});
        go->transform().SetLocalScale({2, 3, 4});
        c.set(go);
        EXPECT_TRUE(Near(go->transform().localPosition(), c.local)) << c.name;
        EXPECT_TRUE(Near(go->transform().localScale(), c.scale)) << c.name;
        c.set(nullptr);
    }
}

TEST_F(UtilTest, SetRectPosXKeepsTheAnchoredY) {
    qs::GameObject* go = Find("Root/btnSell");
    auto* rt = qs::RectTransform::Of(*go);
    rt->SetAnchoredPosition({30, -40});
    Util::SetRectPosX(go, 12);
    EXPECT_TRUE(Near(rt->anchoredPosition(), {12, -40}));
    // An object without a RectTransform and a null one are both accepted; these calls have only to
    // return.
    Util::SetRectPosX(qs::GameObject::Create("NoRect"), 12);
    Util::SetRectPosX(nullptr, 12);
}

TEST_F(UtilTest, SetAlphaKeepsTheColour) {
    auto* image = Find("Root/btnSell")->GetComponent<qs::Image>();
    image->color = qs::Color{0.2f, 0.4f, 0.6f, 1};
    Util::SetAlpha(image, 0.25f);
    EXPECT_EQ(image->color, (qs::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    Util::SetAlpha(nullptr, 0.25f);
}

} // namespace

TEST_F(UtilTest, HexToColorParsesScreenColoursAndNamesTheTextThatDoesNot) {
    qs::LogCapture log;
    // Each pair of hex digits is one channel out of 255, so F3 gives 243 / 255; without alpha
    // digits the alpha is 1.
    EXPECT_EQ(Util::HexToColor("#F35FF2"), (qs::Color{0xF3 / 255.0f, 0x5F / 255.0f, 0xF2 / 255.0f, 1}));
    // Checked before the next text is parsed, as that one logs an error.
    EXPECT_EQ(log.CountLevel(qs::LogLevel::Error), 0);
    // Without the leading # the text is refused: the result is white, and the log names the text
    // as it was given.
    EXPECT_EQ(Util::HexToColor("F35FF2"), qs::Color::White());
    EXPECT_EQ(log.Count(qs::LogLevel::Error, "Hex F35FF2 To Color Failed!"), 1);
}
