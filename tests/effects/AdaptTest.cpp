// Fitting an element to the screen's shape when it is made: tablets take their scale and offset,
// tall phones theirs, the phones between only their scale; the shape is read once.

#include "effects/Adapt.h"

#include "effects/GameSceneTest.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace gametest;

class AdaptTest : public GameSceneTest {
protected:
    // A panel with one adapted element, from content as the screens are made.
    // `adaptFirst` lists Adapt before the element's rectangle, so it wakes before the rectangle is placed.
    static qs::GameObject* MakeElement(const nlohmann::json& adapt, bool adaptFirst = false) {
        const nlohmann::json rect = {
            {"type", "RectTransform"}, {"anchoredPosition", {10, 20}}, {"sizeDelta", {100, 80}}};
        nlohmann::json box = {
            {"name", "Box"},
            {"scale", {2, 2, 2}},
            {"components", adaptFirst ? nlohmann::json{adapt, rect} : nlohmann::json{rect, adapt}}};
        nlohmann::json panel = {{"name", "Panel"},
                                {"components",
                                 {{{"type", "RectTransform"},
                                   {"anchorMin", {0, 1}},
                                   {"anchorMax", {0, 1}},
                                   {"sizeDelta", {400, 300}}}}},
                                {"children", {box}}};
        qs::TemplateLoad load = qs::ParseTemplate(panel, "test/Adapt");
        EXPECT_EQ(load.status, qs::TemplateStatus::Ok) << load.error;
        if (load.status != qs::TemplateStatus::Ok) return nullptr;
        return &qs::Instantiate(load.value, nullptr)->transform().Find("Box")->gameObject();
    }
};

const nlohmann::json ADAPT = {{"type", "Adapt"},
                              {"ipadScale", 0.7},
                              {"iphoneXScale", 0.8},
                              {"baseScale", 0.95},
                              {"iphoneXOffsetPos", {0, -30, 0}},
                              {"ipadOffsetPos", {5, 0, 4}}};

} // namespace

TEST_F(AdaptTest, EachScreenShapeTakesItsScaleAndOffset) {
    struct Case {
        int width, height;
        float scale;
        qs::Vec3 offset;
    };
    const Case cases[] = {
        {1080, 1920, 0.95f, {}},         // 0.5625: a phone, scale only
        {540, 960, 0.95f, {}},           // the same shape, smaller
        {700, 1000, 0.95f, {}},          // 0.7 itself is still a phone
        {1125, 2436, 0.8f, {0, -30, 0}}, // 0.46: a tall phone
        {1000, 2000, 0.8f, {0, -30, 0}}, // 0.5 itself is tall
        {1536, 2048, 0.7f, {5, 0, 4}},   // 0.75: a tablet
        {2048, 1536, 0.7f, {5, 0, 4}},   // a tablet on its side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        qs::Screen::width = c.width;
        qs::Screen::height = c.height;
        for (bool adaptFirst : {false, true}) {
            SCOPED_TRACE(adaptFirst ? "Adapt listed first" : "Adapt listed last");
            qs::GameObject* box = MakeElement(ADAPT, adaptFirst);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(Near(box->transform().localScale(), qs::Vec3::One() * c.scale))
                << "the scale replaces its own";
            // The offset adds to the content's anchored position, which is applied when it is first placed.
            auto* rt = qs::RectTransform::Of(*box);
            EXPECT_TRUE(Near(rt->anchoredPosition(), qs::Vec2{10 + c.offset.x, 20 + c.offset.y}));
            EXPECT_NEAR(box->transform().localPosition().z, c.offset.z, 1e-4f);
            // Only when it is made: a later change of screen leaves it as it is.
            qs::Screen::width = 1080;
            qs::Screen::height = 1920;
            Frames(2, 0.1f);
            EXPECT_TRUE(Near(box->transform().localScale(), qs::Vec3::One() * c.scale));
            EXPECT_TRUE(Near(rt->anchoredPosition(), qs::Vec2{10 + c.offset.x, 20 + c.offset.y}));
            qs::Screen::width = c.width;
            qs::Screen::height = c.height;
            qs::GameObject::Destroy(&box->transform().parent()->gameObject());
        }
    }
}

TEST_F(AdaptTest, AnElementMadeHiddenAdaptsWhenItFirstShows) {
    qs::Screen::width = 1125;
    qs::Screen::height = 2436;
    nlohmann::json adapt = ADAPT;
    qs::GameObject* box = MakeElement(adapt);
    ASSERT_NE(box, nullptr);
    qs::GameObject* hidden = qs::GameObject::Create("Hidden", &box->transform());
    hidden->SetActive(false);
    hidden->AddComponent<qs::RectTransform>();
    auto* late = hidden->AddComponent<Adapt>();
    qs::Screen::width = 1536;
    qs::Screen::height = 2048;
    hidden->SetActive(true);
    EXPECT_TRUE(Near(hidden->transform().localScale(), qs::Vec3::One() * 0.6f)) << "the screen when it wakes";
    EXPECT_TRUE(Near(late->rt.Get()->anchoredPosition(), qs::Vec2{}));
}

TEST_F(AdaptTest, ContentValuesAreChecked) {
    Adapt adapt;
    EXPECT_FLOAT_EQ(adapt.ipadScale, 0.6f);
    EXPECT_FLOAT_EQ(adapt.iphoneXScale, 0.9f);
    EXPECT_FLOAT_EQ(adapt.baseScale, 1);
    EXPECT_EQ(adapt.iphoneXOffsetPos, qs::Vec3{});
    EXPECT_EQ(adapt.ipadOffsetPos, qs::Vec3{});
    struct Bad {
        nlohmann::json fields;
        const char* named;
    };
    const Bad bad[] = {
        {{{"ipadScale", 0}}, "ipadScale"},
        {{{"iphoneXScale", -1}}, "iphoneXScale"},
        {{{"baseScale", 50}}, "baseScale"},
        {{{"ipadOffsetPos", {1, 2}}}, "ipadOffsetPos"},
        {{{"iphoneXOffset", {0, 1, 0}}}, "iphoneXOffset"},
    };
    for (const Bad& b : bad) {
        Adapt fresh;
        std::string error;
        EXPECT_FALSE(fresh.LoadFields(b.fields, error)) << b.named;
        EXPECT_NE(error.find(b.named), std::string::npos) << error;
        EXPECT_FLOAT_EQ(fresh.ipadScale, 0.6f) << "a bad value leaves the default";
    }
}
