// Where the screens fit themselves to the screen's shape: the layouts carry Adapt on the panels that
// want it and never on an element the code moves or scales; made on a phone, a tall phone and a tablet,
// each adapted element takes its shape's scale, and its buttons stay on screen, clear of the notch and
// home bands, apart, and at least 44 points wide on that device.

#include "effects/Adapt.h"
#include "effects/GameSceneTest.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using qs::GameObject;

// The adapted elements of each layout, by path below the window.
const std::map<std::string, std::set<std::string>> ADAPTED = {
    {"MainWindow", {"Root/Top/bg"}},
    {"MapWindow", {"Root/BG"}},
    {"MergeWindow", {"bg/fish"}},
    {"SettingWindow", {"Root/BG"}},
    {"GameOverWindow", {"Root/win", "Root/lose"}},
    {"RateWindow", {"Root/BG"}},
};

// What the code moves or scales: a window's root (its open and close), the main screen's sliding parts
// and advert badges, the reward window's panel (it scales it in).
bool MovedByCode(const std::string& window, const std::string& path) {
    if (path == "Root") return true;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name == "ad" || name == "AD" || name == "btnAd") return true;
    // A path matches if it is the moved element or lies below it. The added slash keeps
    // "Root/Right" from also matching a sibling such as "Root/RightBar".
    for (const char* moved : {"Root/Bottom", "Root/btnSell", "Root/Right", "Root/AD", "Root/FlyReward"})
        if (window == "MainWindow" && (path == moved || path.rfind(std::string(moved) + "/", 0) == 0))
            return true;
    return window == "FlyRewardWindow" && path == "Root/BG";
}

// The layout's own node has the empty path and its name is left out, so the results read
// "Root/BG", the same form that Transform::Find takes below the window. Siblings that share a name
// fall together into one entry of the set.
void CollectAdapted(const nlohmann::json& node, const std::string& path, std::set<std::string>& out) {
    for (const nlohmann::json& c : node.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Adapt") out.insert(path);
    for (const nlohmann::json& child : node.value("children", nlohmann::json::array())) {
        const std::string name = child.value("name", "");
        CollectAdapted(child, path.empty() ? name : path + "/" + name, out);
    }
}

struct Device {
    int width, height;
    float pixelsPerPoint;
};
// The aspects are 0.5625, about 0.462 and 0.75, one in each of the three ranges that choose a
// scale in the test below.
const Device DEVICES[] = {{1080, 1920, 3}, {1125, 2436, 3}, {1536, 2048, 2}};

// The bands and the gap are in canvas units, the gap for a panel at scale 1. MIN_POINTS is in
// device points and needs pointsPerUnit to be compared.
constexpr float NOTCH_BAND = 132, HOME_BAND = 102, TARGET_GAP = 24, MIN_POINTS = 44;

struct Box {
    // The box starts inside out, so the first corner taken in by min and max sets all four sides.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // The larger of the distances along x and y, or 0 if the boxes touch or overlap. Boxes 30
    // apart in x and 10 apart in y have a gap of 30: being clear along one axis is enough.
    float Gap(const Box& o) const { return std::max({0.0f, o.x0 - x1, x0 - o.x1, o.y0 - y1, y0 - o.y1}); }
};

class AdaptContent : public gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        layers = MakeLayerRoot();
        // A fatal failure in SetUp skips the test body, so Make may use layers without a check.
        ASSERT_NE(layers, nullptr);
    }

    static nlohmann::json LoadLayout(const std::string& window) {
        nlohmann::json json;
        std::string error;
        EXPECT_EQ(qs::Content::LoadJson("ui/Win_" + window, json, error), qs::Content::JsonStatus::Ok)
            << error;
        return json;
    }

    // The window's layout without its behaviour (which needs the whole game), under its layer's panel.
    GameObject* Make(const std::string& window) {
        nlohmann::json json = LoadLayout(window);
        // The component named like the window is taken out at every depth, and everything else,
        // Adapt included, stays. The lambda is held in a std::function so that it can call itself
        // for the children.
        std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& node) {
            if (node.contains("components")) {
                nlohmann::json& comps = node["components"];
                comps.erase(
                    std::remove_if(comps.begin(), comps.end(),
                                   [&](const nlohmann::json& c) { return c.value("type", "") == window; }),
                    comps.end());
            }
            if (node.contains("children"))
                for (nlohmann::json& child : node["children"])
                    strip(child);
        };
        strip(json);
        qs::TemplateLoad load = qs::ParseTemplate(json, "test/" + window);
        EXPECT_EQ(load.status, qs::TemplateStatus::Ok) << load.error;
        // ASSERT macros can't be used in a function that returns a value, so a failed parse is
        // reported by the EXPECT above and null is left for the caller to assert on.
        if (load.status != qs::TemplateStatus::Ok) return nullptr;
        return qs::Instantiate(load.value, layers->Panel(WindowType::Modal));
    }

    // The element's rectangle in the space of its root canvas, from the canvas's lower left.
    static Box InCanvas(const GameObject& go) {
        const qs::Canvas* root = qs::Canvas::RootOf(go.transform());
        const qs::Vec2 size = root->rectTransform().size();
        qs::Vec3 corners[4];
        qs::RectTransform::Of(go)->GetWorldCorners(corners);
        Box b;
        // The corners are taken into the root canvas's own space, whose origin is its centre, and
        // half the size moves them to the lower left: on a canvas 1080 wide, x = -540 becomes 0.
        // Min and max over all four corners also give a turned element its enclosing box.
        for (qs::Vec3 c : corners) {
            const qs::Vec3 p = root->transform().InverseTransformPoint(c);
            b.x0 = std::min(b.x0, p.x + size.x / 2), b.x1 = std::max(b.x1, p.x + size.x / 2);
            b.y0 = std::min(b.y0, p.y + size.y / 2), b.y1 = std::max(b.y1, p.y + size.y / 2);
        }
        return b;
    }

    UIRootTwoD* layers = nullptr;
};

} // namespace

TEST_F(AdaptContent, LayoutsAdaptTheirPanelsAndNothingTheCodeMoves) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QS_CONTENT_DIR) / "ui")) {
        const std::string file = entry.path().stem().string();
        // Only the window layouts directly in the folder count; the iterator doesn't go into
        // subfolders such as the one with the prefabs.
        if (entry.path().extension() != ".json" || file.rfind("Win_", 0) != 0) continue;
        const std::string window = file.substr(4);
        SCOPED_TRACE(window);
        std::set<std::string> found;
        CollectAdapted(LoadLayout(window), "", found);
        auto expected = ADAPTED.find(window);
        // A window that ADAPTED doesn't list must carry no Adapt at all, so putting one on a new
        // panel means adding its path to the table as well.
        EXPECT_EQ(found, expected == ADAPTED.end() ? std::set<std::string>{} : expected->second);
        // This guards the table too: a moved element listed in ADAPTED would pass the comparison
        // above but fails here.
        for (const std::string& path : found)
            EXPECT_FALSE(MovedByCode(window, path)) << path << " is moved or scaled by the code";
    }
}

TEST_F(AdaptContent, AdaptedPanelsKeepTheirButtonsOnScreenAndWithinReachOnEveryShape) {
    for (const Device& d : DEVICES) {
        qs::Screen::width = d.width;
        qs::Screen::height = d.height;
        Frames(1, 1.0f / 60); // the canvases fit the new screen
        const float aspect = static_cast<float>(d.width) / static_cast<float>(d.height);
        for (const auto& [window, paths] : ADAPTED) {
            SCOPED_TRACE(testing::Message() << d.width << "x" << d.height << " " << window);
            // Each window is made anew for each device, after the screen has its size, so no scale
            // is carried over from another shape.
            GameObject* win = Make(window);
            ASSERT_NE(win, nullptr);
            Frames(1, 1.0f / 60);
            const qs::Vec2 canvas = qs::Canvas::RootOf(win->transform())->rectTransform().size();
            // Points per canvas unit: 1125 pixels over a canvas 1080 units wide at 3 pixels per
            // point give about 0.347, so 44 points take about 127 units there.
            const float pointsPerUnit = static_cast<float>(d.width) / canvas.x / d.pixelsPerPoint;
            for (const std::string& path : paths) {
                qs::Transform* t = win->transform().Find(path);
                ASSERT_NE(t, nullptr) << path;
                auto* adapt = t->gameObject().GetComponent<Adapt>();
                ASSERT_NE(adapt, nullptr) << path;
                // Both limits are exclusive: 0.75 takes ipadScale, 0.5625 baseScale and 0.462
                // iphoneXScale. The test repeats the choice by itself, so a change to the limits
                // in Adapt has to be made here as well.
                const float want = aspect > 0.7f   ? adapt->ipadScale
                                   : aspect > 0.5f ? adapt->baseScale
                                                   : adapt->iphoneXScale;
                EXPECT_NEAR(t->localScale().x, want, 1e-5f) << path;

                std::vector<qs::Button*> buttons;
                t->gameObject().GetComponentsInChildren(buttons);
                std::vector<std::pair<qs::Button*, Box>> placed;
                for (qs::Button* b : buttons) {
                    const Box r = InCanvas(b->gameObject());
                    const std::string name = b->gameObject().name();
                    EXPECT_GE(r.x0, 0) << name;
                    EXPECT_LE(r.x1, canvas.x) << name;
                    // y runs up from the canvas's lower edge, so the home band is at the small
                    // values and the notch band at the large ones. On a canvas 1920 high a button
                    // must lie between 102 and 1788, on every device alike.
                    EXPECT_GE(r.y0, HOME_BAND) << name;
                    EXPECT_LE(r.y1, canvas.y - NOTCH_BAND) << name;
                    // The shorter side decides, so a wide but flat button doesn't pass on its
                    // width.
                    EXPECT_GE(std::min(r.x1 - r.x0, r.y1 - r.y0) * pointsPerUnit, MIN_POINTS) << name;
                    // Each button is compared with those placed before it, so each pair is checked
                    // once. The gap shrinks with the panel: at a scale of 0.9 it would be 21.6
                    // units, less 0.01 for rounding. The list is new for each adapted path, so
                    // buttons of "Root/win" and "Root/lose" are never held against each other.
                    for (const auto& [other, box] : placed)
                        EXPECT_GE(r.Gap(box), TARGET_GAP * want - 0.01f)
                            << name << " and " << other->gameObject().name();
                    placed.push_back({b, r});
                }
                std::vector<qs::Graphic*> graphics;
                t->gameObject().GetComponentsInChildren(graphics);
                // Pictures and texts may reach into the notch and home bands, unlike the buttons,
                // but not past the canvas's edge by more than half a unit.
                for (qs::Graphic* g : graphics) {
                    const Box r = InCanvas(g->gameObject());
                    EXPECT_TRUE(r.x0 >= -0.5f && r.x1 <= canvas.x + 0.5f && r.y0 >= -0.5f &&
                                r.y1 <= canvas.y + 0.5f)
                        << g->gameObject().name() << " leaves the screen";
                }
            }
            // The window is removed and a frame run before the next is made, so the windows don't
            // pile up under the modal panel.
            GameObject::Destroy(win);
            Frames(1, 1.0f / 60);
        }
    }
}
