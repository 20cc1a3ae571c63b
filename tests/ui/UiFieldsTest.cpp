/*
 * Feeds JSON to UI components in two ways. A table of malformed fields goes straight to single
 * components made by type name, and the exact error text is compared. Whole templates go through
 * the parser: one is then instantiated, laid out and read back against numbers worked out by hand,
 * while the other stops at parsing with an error that says where the fault is. The component types
 * must be registered before any of this, on top of the clean scene and 1080 x 1920 screen of the
 * base fixture.
 */
#include "UiFixture.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

#include <string>

using namespace qs;

namespace {

class UiFieldsTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Components are looked up by type name below, directly or from a template, so the names
        // must be known before a test body runs.
        RegisterUiComponents();
    }
};

// One malformed input: the registered type name, the fields as JSON text without a "type" key, and
// the whole message expected, not just a part of it.
struct FieldCase {
    const char* type;
    const char* json;
    const char* error;
};

} // namespace

TEST_F(UiFieldsTest, MalformedFieldsAreRefusedWithAClearError) {
    // Every row is valid JSON with a single fault, so the message can only come from that fault.
    // Some values show where a limit lies: fontSize 0 is one below its range, and sortingOrder 1.5
    // is a number but no integer. For planeDistance, a value out of range and one of the wrong
    // kind give the same text.
    const FieldCase cases[] = {
        {"RectTransform", R"({"anchorMin": [0]})", R"("anchorMin" must be an array of two numbers)"},
        {"RectTransform", R"({"anchorMn": [0, 0]})", R"(unknown field "anchorMn")"},
        {"RectTransform", R"({"enabled": "no"})", R"("enabled" must be true or false)"},
        {"Image", R"({"alpha": 2})", R"("alpha" must be a number from 0 to 1)"},
        {"Image", R"({"color": "red"})", R"("color" must be a colour "#RRGGBB" or "#RRGGBBAA")"},
        {"Image", R"({"cornerRadius": -4})", R"("cornerRadius" must be a number of at least 0)"},
        {"Image", R"({"sprite": 7})", R"("sprite" must be a string)"},
        {"Text", R"({"fontSize": 0})", R"("fontSize" must be an integer from 1 to 1000)"},
        {"Text", R"({"alignment": "Middle"})",
         R"("alignment" must be one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, )"
         R"(MiddleRight, LowerLeft, LowerCenter, LowerRight)"},
        {"Canvas", R"({"sortingOrder": 1.5})", R"("sortingOrder" must be an integer)"},
        {"Canvas", R"({"renderMode": "WorldSpace"})",
         R"("renderMode" must be one of ScreenSpaceOverlay, ScreenSpaceCamera)"},
        {"Canvas", R"({"planeDistance": 2000})", R"("planeDistance" must be a number from 0.3 to 1000)"},
        {"Canvas", R"({"planeDistance": "far"})", R"("planeDistance" must be a number from 0.3 to 1000)"},
        {"CanvasScaler", R"({"matchWidthOrHeight": 1.5})",
         R"("matchWidthOrHeight" must be a number from 0 to 1)"},
        {"CanvasScaler", R"({"referenceResolution": [0, 1920]})",
         R"("referenceResolution" must be two numbers above 0)"},
        {"CanvasScaler", R"({"uiScaleMode": "Stretch"})",
         R"("uiScaleMode" must be one of ConstantPixelSize, ScaleWithScreenSize)"},
        {"GridLayoutGroup", R"({"padding": [1, 2, 3]})",
         R"("padding" must be an array of four numbers: left, right, top, bottom)"},
        {"GridLayoutGroup", R"({"constraintCount": 0})",
         R"("constraintCount" must be an integer of at least 1)"},
        {"Button", R"({"interactable": "yes"})", R"("interactable" must be true or false)"},
        {"CanvasGroup", R"({"alpha": -1})", R"("alpha" must be a number from 0 to 1)"},
        {"Mask", R"({"showMaskGraphic": 1})", R"("showMaskGraphic" must be true or false)"},
        {"Shadow", R"({"effectDistance": "far"})", R"("effectDistance" must be an array of two numbers)"},
        {"EventTrigger", R"({"entries": []})", R"(unknown field "entries")"},
        {"RectMask2D", R"([1])", R"(fields must be an object)"},
    };
    for (const FieldCase& c : cases) {
        // A new component and an empty error text for each row keep one failure from showing up in
        // the next.
        auto component = ComponentRegistry::Create(c.type);
        ASSERT_NE(component, nullptr) << c.type;
        std::string error;
        EXPECT_FALSE(component->LoadFields(nlohmann::json::parse(c.json), error)) << c.type << " " << c.json;
        EXPECT_EQ(error, c.error) << c.type << " " << c.json;
    }
}

TEST_F(UiFieldsTest, TemplateBuildsAWorkingWindow) {
    auto json = nlohmann::json::parse(R"({
      "name": "Window",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Canvas", "sortingOrder": 2},
        {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 1}
      ],
      "children": [
        {"name": "Panel", "position": [0, 0, 3],
         "components": [
           {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
            "anchoredPosition": [-10, -20], "sizeDelta": [300, 200]},
           {"type": "Image", "atlas": "Atlas/UI", "sprite": "panel_bg", "color": "#336699", "alpha": 0.5,
            "cornerRadius": 12},
           {"type": "Shadow", "effectColor": "#00000080", "effectDistance": [2, -2]},
           {"type": "Button", "interactable": false}
         ],
         "children": [
           {"name": "Label", "components": [
             {"type": "RectTransform"},
             {"type": "Text", "text": "<color=#FFCC00>12</color>K", "fontSize": 40,
              "alignment": "MiddleCenter", "raycastTarget": false}
           ]},
           {"name": "Grid", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "GridLayoutGroup", "cellSize": [90, 90], "spacing": [10, 10], "padding": [5, 5, 5, 5],
              "constraint": "FixedColumnCount", "constraintCount": 3}
           ], "children": [{"name": "G0", "components": [{"type": "RectTransform"}]},
                           {"name": "G1", "components": [{"type": "RectTransform"}]}]}
         ]}
      ]
    })");
    TemplateLoad load = ParseTemplate(json, "ui/Test");
    ASSERT_EQ(load.status, TemplateStatus::Ok) << load.error;
    GameObject* window = Instantiate(load.value, nullptr);
    // No frame runs in this test, so the layout pass is called by hand; the scale factor and
    // positions below are read after it.
    UiLayout::Run();

    auto* canvas = window->GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingOrder(), 2);
    // matchWidthOrHeight 1 goes by height: 1920 / 960 = 2, and by width 1080 / 540 gives 2 as
    // well. The canvas is therefore 540 x 960 units for the elements under it.
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-6f);
    GameObject* panel =
        window->transform().Find("Panel") ? &window->transform().Find("Panel")->gameObject() : nullptr;
    ASSERT_NE(panel, nullptr);
    // Anchor and pivot are both the upper right corner, which lies at (270, 480) from the centre
    // of a 540 x 960 parent. Adding (-10, -20) gives the local (260, 460).
    auto* rt = RectTransform::Of(*panel);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{-10, -20}));
    // The node's own z stays; x and y come from the anchored position under a 540 x 960 canvas.
    EXPECT_EQ(panel->transform().localPosition(), (Vec3{260, 460, 3}));
    auto* image = panel->GetComponent<Image>();
    EXPECT_EQ(image->spriteAtlas, "Atlas/UI");
    EXPECT_EQ(image->spriteName, "panel_bg");
    EXPECT_FLOAT_EQ(image->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(image->cornerRadius, 12);
    // The last two digits of #00000080 are the alpha: 0x80 is 128 of 255.
    EXPECT_FLOAT_EQ(panel->GetComponent<Shadow>()->effectColor.a, 128.0f / 255.0f);
    EXPECT_FALSE(panel->GetComponent<Button>()->interactable);
    auto* text = window->transform().Find("Panel/Label")->gameObject().GetComponent<Text>();
    EXPECT_EQ(text->shownText(), "12K");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(text->raycastTarget);
    // G1 is the second cell of the first row. From the grid's upper left corner its centre lies at
    // x = 5 padding + 100 for one cell and its spacing + 45 for half a cell = 150, and y = -(5 +
    // 45) = -50. Its template gives no size, so the 90 x 90 comes from the grid.
    auto* g1 = RectTransform::Of(window->transform().Find("Panel/Grid/G1")->gameObject());
    EXPECT_EQ(g1->rect().size(), (Vec2{90, 90}));
    EXPECT_EQ(g1->anchoredPosition(), (Vec2{5 + 100 + 45, -(5 + 45)}));
}

TEST_F(UiFieldsTest, TemplateNamesTheNodeOfAMalformedField) {
    auto json = nlohmann::json::parse(R"({"name": "Root", "children": [
        {"name": "Icon", "components": [{"type": "Image", "alpha": 3}]}]})");
    TemplateLoad load = ParseTemplate(json, "ui/Broken");
    // The bad value is refused while parsing, before anything is instantiated. The message is the
    // node's path from the root, the component type, then the same field text as in the table
    // above.
    EXPECT_EQ(load.status, TemplateStatus::Malformed);
    EXPECT_EQ(load.error, R"(Root/Icon: Image: "alpha" must be a number from 0 to 1)");
}
