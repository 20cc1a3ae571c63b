// The screens' content as the screens' code uses it: every layout, template, clip, controller and sprite
// loads through the game's loaders without a log line and holds the elements the code looks up by path;
// the main screen and the world map keep their controls on screen and clear of the notch and home bands
// on every phone shape; the main screen slides its sell and boost buttons wholly off screen; the merge
// screen holds nine crane models per place and calls its two events; the tap mark opens, fades and
// starts over at each use; the tutorial's hand never takes the pointer and stays on screen over every
// button it points at; the map holds one card per port, each with its picture and its button's parts;
// the flying reward bobs inside its target without moving the node the code flies, and keeps its sack on
// screen over the whole wander area; the reward window stacks its parts apart and keeps its controls
// placed with each of its three buttons; the boost countdowns sit under the map button, each with its
// boost's icon.

#include "assets/AssetMgr.h"
#include "assets/LocalAssetMgr.h"
#include "effects/GameSceneTest.h"
#include "engine/anim/Animation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "ui/framework/WindowInfo.h"

#include <algorithm>
#include <functional>
#include <set>
#include <stb/stb_image.h>
#include <string>
#include <utility>
#include <vector>

using qs::GameObject;
using qs::Transform;

namespace {

// Reference pixels: the notch band at the top and the home indicator's band at the bottom stay free of
// controls; two targets lie this far apart at least.
constexpr float NOTCH_BAND = 132, HOME_BAND = 102, TARGET_GAP = 24;
constexpr float MIN_TARGET = 132; // 44 points
const std::vector<std::pair<int, int>> SCREENS = {{540, 960}, {1080, 1920}, {1125, 2436}, {1536, 2048}};
const std::vector<std::string> UPGRADES = {"AddCrane", "Merge", "AddIncome"};
const std::vector<std::string> SPRITES = {
    "cash",    "boost", "doubleincome", "map",   "ad",   "crane", "merge", "income",  "hand",
    "money24", "star",  "tick",         "close", "ring", "glow",  "rays",  "coin_02", "coinsack"};
// The world map's pictures of the ports, in world order, cut from the game's screenshots.
const std::vector<std::string> PORT_PICTURES = {"port_0", "port_1"};

struct RequiredPath {
    std::string path;
    std::vector<std::string> components;
};

struct RequiredLayout {
    std::string window;
    std::vector<RequiredPath> paths;
};

constexpr const char* MAP_LIST = "Root/BG/BG/List";
// What the map's code looks up below each card.
const std::vector<RequiredPath> MAP_CARD_PATHS = {
    {"btnUnlock", {"Button", "Image", "Shadow"}},
    {"btnUnlock/txtGO", {"Text"}},
    {"btnUnlock/imgOK", {"Image"}},
    {"btnUnlock/txtCount", {"Text"}},
};

std::vector<RequiredPath> MainWindowPaths() {
    std::vector<RequiredPath> v = {
        {"imgCtrl", {"Image", "EventTrigger"}},
        {"Point", {"RectTransform"}},
        {"Root", {"RectTransform"}},
        {"Root/Top/bg", {"Image"}},
        {"Root/Top/bg/imgCash", {"Image"}},
        {"Root/Top/bg/txtMoney (1)", {"Text"}},
        {"Root/btnMap", {"Button", "Image"}},
        {"Root/btnMap/iconTip", {"Image"}},
        {"Root/btnSell", {"Button", "Image"}},
        {"Root/btnSell/btn", {"Image"}},
        {"Root/btnSell/btn/txtMoney", {"Text"}},
        {"Root/txtAcceleration", {"Text"}},
        {"Root/Right/Boost/btnAd (2)", {"Button", "Image"}},
        {"Root/Right/DoubleIncome/btnAd (3)", {"Button", "Image"}},
        {"Root/AD", {"GridLayoutGroup"}},
        {"Root/AD/DoubleIncome", {"RectTransform"}},
        {"Root/AD/DoubleIncome/Text", {"Text"}},
        {"Root/AD/Boost", {"RectTransform"}},
        {"Root/AD/Boost/Text", {"Text"}},
        {"Root/FlyReward", {"RectTransform"}},
        {"Root/FlyReward/Button", {"Button", "Image"}},
        {"Root/FlyReward/Button/fly", {"AnimationPlayer"}},
        {"Root/FlyReward/Button/fly/Bonus_3", {}},
        {"fx_ConfettiUI", {"ParticleEffect"}},
    };
    for (const std::string& u : UPGRADES) {
        const std::string item = "Root/Bottom/" + u;
        v.push_back({item, {"Button"}});
        v.push_back({item + "/btn", {"Image"}});
        v.push_back({item + "/btn/txtMoney", {"Text"}});
        v.push_back({item + "/btnAd", {"Button", "Image"}});
    }
    return v;
}

const std::vector<RequiredLayout>& Layouts() {
    static const std::vector<RequiredLayout> layouts = {
        {"MainWindow", MainWindowPaths()},
        {"MergeWindow",
         {{"bg", {"AnimationPlayer", "AnimCallback"}},
          {"bg/fish/shipbox/fishbox_Rotat", {}},
          {"bg/fish/shipbox/box", {}}}},
        {"SwitchWindow", {{"Switch", {"Image"}}}},
        {"RateWindow",
         {{"Root/BG", {"Image"}},
          {"Root/BG/btnYes", {"Button", "Image"}},
          {"Root/BG/btnNo", {"Button", "Image"}}}},
        {"HandWindow", {{"bg", {"RectTransform"}}, {"bg/Click", {"RectTransform", "AnimationPlayer"}}}},
        {"MapWindow", {{"Root/BG/btnClose", {"Button", "Image"}}, {MAP_LIST, {"RectTransform"}}}},
        {"BattleWindow", {{"imgCtrl", {"Image", "EventTrigger"}}}},
        {"FlyRewardWindow",
         {{"Root/BG", {"Image"}},
          {"Root/BG/btnclose", {"Button", "Image"}},
          {"Root/BG/title", {"Text"}},
          {"Root/BG/BG", {"Image"}},
          {"Root/BG/BG/imgIcon", {"Image"}},
          {"Root/BG/BG/txtCount", {"Text"}},
          {"Root/BG/Text (1)", {"Text"}},
          {"Root/BG/btnCollect", {"Button", "Image"}},
          {"Root/BG/btnDoubleIncome", {"Button", "Image"}},
          {"Root/BG/btnBoost", {"Button", "Image"}}}},
    };
    return layouts;
}

const qs::TemplateNode* FindNode(const qs::TemplateNode& root, const std::string& path) {
    const qs::TemplateNode* node = &root;
    size_t start = 0;
    while (node != nullptr && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() : slash + 1;
        const qs::TemplateNode* next = nullptr;
        for (const qs::TemplateNode& c : node->children)
            if (c.name == part) next = &c;
        node = next;
    }
    return node;
}

// The outermost painted pixels of each row of a sprite, as fractions of its rectangle from its lower left:
// enough to tell where the sprite reaches however its rectangle is turned, since along a row a turned
// coordinate changes linearly.
std::vector<qs::Vec2> PaintedRowEnds(const std::string& spriteName) {
    std::vector<qs::Vec2> ends;
    qs::SpritePtr sprite = LocalAssetMgr::Instance().Load_UISprite("UI", spriteName);
    int w = 0, h = 0, channels = 0;
    stbi_uc* px = sprite ? stbi_load(sprite->file.string().c_str(), &w, &h, &channels, 4) : nullptr;
    if (px == nullptr) {
        ADD_FAILURE() << "cannot read the sprite " << spriteName;
        return ends;
    }
    for (int y = 0; y < h; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] > 8) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        const float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        ends.push_back({static_cast<float>(first) / static_cast<float>(w), v});
        ends.push_back({static_cast<float>(last + 1) / static_cast<float>(w), v});
    }
    stbi_image_free(px);
    return ends;
}

const qs::ComponentDesc* FindComponent(const qs::TemplateNode& node, const std::string& type) {
    for (const qs::ComponentDesc& c : node.components)
        if (c.type == type) return &c;
    return nullptr;
}

// The component types of a subtree, and the colours of its shapes.
void Collect(const qs::TemplateNode& node, std::set<std::string>& types, std::set<std::string>& colors) {
    for (const qs::ComponentDesc& c : node.components) {
        types.insert(c.type);
        if (c.type == "Shape" && c.Fields().contains("color"))
            colors.insert(c.Fields()["color"].get<std::string>());
    }
    for (const qs::TemplateNode& child : node.children)
        Collect(child, types, colors);
}

// A rectangle in the space of the canvas, with the origin at its lower left corner.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    // The distance between two rectangles apart (0 when they touch or overlap).
    float Gap(const Box& o) const {
        float dx = std::max({0.0f, o.x0 - x1, x0 - o.x1}), dy = std::max({0.0f, o.y0 - y1, y0 - o.y1});
        return std::max(dx, dy);
    }
};

// Records the merge clip's events and what the screen shows at each.
class MergeEventLog : public qs::Component, public qs::AnimationEventReceiver {
    QS_COMPONENT(MergeEventLog)

public:
    struct Entry {
        std::string name;
        double time;
        bool resultShown;
        bool sourcesShown;
    };
    bool OnAnimationEvent(std::string_view name, const qs::AnimationEvent&) override {
        Transform* result = transform().Find("fish/shipbox/box");
        Transform* sources = transform().Find("fish/shipbox/fishbox_Rotat");
        entries.push_back({std::string(name), qs::Time::time,
                           result != nullptr && result->gameObject().activeInHierarchy(),
                           sources != nullptr && sources->gameObject().activeInHierarchy()});
        return true;
    }
    std::vector<Entry> entries;

protected:
    bool WantsUpdate() const override { return false; }
};

class ScreenContent : public gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        qs::ComponentRegistry::Register<MergeEventLog>();
        qs::AnimationLibrary::Clear();
        layers = MakeLayerRoot();
        ASSERT_NE(layers, nullptr);
        Frames(1, DT);
    }

    // A copy of a window's layout without its window behaviour (which needs the whole game), under the
    // panel of its layer; component types in `replace` are swapped for others.
    GameObject* MakeLayout(const std::string& window, WindowType layer,
                           const std::vector<std::pair<std::string, std::string>>& replace = {}) {
        nlohmann::json json;
        std::string error;
        EXPECT_EQ(qs::Content::LoadJson("ui/Win_" + window, json, error), qs::Content::JsonStatus::Ok)
            << error;
        std::function<void(nlohmann::json&)> edit = [&](nlohmann::json& node) {
            if (node.contains("components")) {
                nlohmann::json& comps = node["components"];
                for (auto it = comps.begin(); it != comps.end();) {
                    std::string type = (*it)["type"];
                    if (type == window) {
                        it = comps.erase(it);
                        continue;
                    }
                    for (const auto& [from, to] : replace)
                        if (type == from) *it = {{"type", to}};
                    ++it;
                }
            }
            if (node.contains("children"))
                for (nlohmann::json& child : node["children"])
                    edit(child);
        };
        edit(json);
        qs::TemplateLoad load = qs::ParseTemplate(json, "test/" + window);
        EXPECT_EQ(load.status, qs::TemplateStatus::Ok) << load.error;
        if (load.status != qs::TemplateStatus::Ok) return nullptr;
        return qs::Instantiate(load.value, layers->Panel(layer));
    }

    void SetScreen(int w, int h) {
        qs::Screen::width = w;
        qs::Screen::height = h;
        Frames(1, DT);
    }

    // The element's rectangle in its canvas.
    static Box InCanvas(const GameObject& go) {
        const qs::Canvas* root = qs::Canvas::RootOf(go.transform());
        if (root == nullptr) {
            ADD_FAILURE() << go.name() << " is under no canvas";
            return {};
        }
        const Transform& canvas = root->transform();
        const qs::Vec2 size = root->rectTransform().size();
        qs::Vec3 corners[4];
        qs::RectTransform::Of(go)->GetWorldCorners(corners);
        Box b;
        for (qs::Vec3 c : corners) {
            qs::Vec3 p = canvas.InverseTransformPoint(c);
            b.x0 = std::min(b.x0, p.x + size.x / 2), b.x1 = std::max(b.x1, p.x + size.x / 2);
            b.y0 = std::min(b.y0, p.y + size.y / 2), b.y1 = std::max(b.y1, p.y + size.y / 2);
        }
        return b;
    }
    qs::Vec2 CanvasSize() const {
        return qs::RectTransform::Of(layers->Panel(WindowType::Normal)->gameObject())->size();
    }

    // Every active graphic at or below `go`.
    static std::vector<qs::Graphic*> Graphics(GameObject& go) {
        std::vector<qs::Graphic*> all, shown;
        go.GetComponentsInChildren(all);
        for (qs::Graphic* g : all)
            if (g->gameObject().activeInHierarchy()) shown.push_back(g);
        return shown;
    }

    // Every active button below `win` lies on the screen, clear of the notch and home bands, is large
    // enough for a thumb and stands apart from the others; every graphic that shows lies on the screen.
    static void ExpectControlsPlaced(GameObject& win, size_t minTargets) {
        const qs::Canvas* root = qs::Canvas::RootOf(win.transform());
        ASSERT_NE(root, nullptr);
        const qs::Vec2 canvas = root->rectTransform().size();
        std::vector<qs::Button*> buttons;
        win.GetComponentsInChildren(buttons);
        std::vector<std::pair<qs::Button*, Box>> targets;
        for (qs::Button* b : buttons) {
            if (!b->gameObject().activeInHierarchy()) continue;
            Box r = InCanvas(b->gameObject());
            const std::string name = b->gameObject().name();
            EXPECT_GE(r.x0, 0) << name;
            EXPECT_LE(r.x1, canvas.x) << name;
            EXPECT_GE(r.y0, HOME_BAND - 0.01f) << name;
            EXPECT_LE(r.y1, canvas.y - NOTCH_BAND + 0.01f) << name;
            EXPECT_GE(r.width(), MIN_TARGET - 0.01f) << name;
            EXPECT_GE(r.height(), MIN_TARGET - 0.01f) << name;
            targets.push_back({b, r});
        }
        EXPECT_GE(targets.size(), minTargets);
        for (size_t i = 0; i < targets.size(); ++i)
            for (size_t j = i + 1; j < targets.size(); ++j) {
                const Transform& a = targets[i].first->transform();
                const Transform& b = targets[j].first->transform();
                if (a.IsChildOf(b) || b.IsChildOf(a)) continue;
                EXPECT_GE(targets[i].second.Gap(targets[j].second), TARGET_GAP - 0.01f)
                    << a.gameObject().name() << " and " << b.gameObject().name();
            }
        for (qs::Graphic* g : Graphics(win)) {
            Box r = InCanvas(g->gameObject());
            EXPECT_TRUE(r.x0 >= -0.5f && r.x1 <= canvas.x + 0.5f && r.y0 >= -0.5f && r.y1 <= canvas.y + 0.5f)
                << g->gameObject().name() << " leaves the screen";
        }
    }

    static GameObject& Child(GameObject* root, const std::string& path) {
        Transform* t = root->transform().Find(path);
        if (t == nullptr) {
            ADD_FAILURE() << root->name() << " has no " << path;
            return *root;
        }
        return t->gameObject();
    }

    static constexpr float DT = 1.0f / 60;
    UIRootTwoD* layers = nullptr;
};

TEST_F(ScreenContent, EveryLayoutTemplateClipControllerAndSpriteLoadsWithoutALogLine) {
    qs::LogCapture cap;
    for (const RequiredLayout& layout : Layouts())
        EXPECT_NE(LocalAssetMgr::Instance().Load_UI(layout.window), nullptr) << layout.window;
    EXPECT_NE(LocalAssetMgr::Instance().Load_Template("Item/Click_BG"), nullptr);
    struct ClipCase {
        std::string controller, clip;
        bool loop;
        float length;
    };
    // The merge screen plays once and closes itself; the hand taps for as long as its step runs.
    // The flying reward bobs and the reward window's rays turn for as long as they show.
    for (const ClipCase& c :
         {ClipCase{"MergeWindow", "merge_window", false, 2.4f},
          ClipCase{"HandWindow", "guide_hand", true, 0.8f}, ClipCase{"FlyReward", "fly_reward", true, 1.6f},
          ClipCase{"FlyRewardWindow", "fly_reward_window", true, 4.0f}}) {
        SCOPED_TRACE(c.clip);
        std::shared_ptr<qs::Clip> clip = AssetMgr::Instance().GetAnimClip("AnimationClip", c.clip);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->loop, c.loop);
        EXPECT_NEAR(clip->length, c.length, c.length / 8);
        std::shared_ptr<qs::Controller> controller = qs::AnimationLibrary::LoadController(c.controller);
        ASSERT_NE(controller, nullptr);
        ASSERT_GE(controller->defaultState, 0);
        EXPECT_EQ(controller->states[controller->defaultState].clipName, c.clip);
    }
    for (const std::string& name : SPRITES) {
        qs::SpritePtr sprite = LocalAssetMgr::Instance().Load_UISprite("UI", name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->width, sprite->height) << name;
        EXPECT_TRUE(sprite->width == 128 || sprite->width == 256) << name << ": " << sprite->width;
    }
    // The pictures keep the shape of the cards' picture frames (500 x 325).
    for (const std::string& name : PORT_PICTURES) {
        qs::SpritePtr sprite = LocalAssetMgr::Instance().Load_UISprite("UI", name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_NEAR(static_cast<float>(sprite->width) / static_cast<float>(sprite->height), 500.0f / 325,
                    0.02f)
            << name;
        EXPECT_GE(sprite->width, 300) << name;
    }
    for (const qs::LogLine& line : cap.Lines())
        ADD_FAILURE() << line.text;
}

TEST_F(ScreenContent, LayoutsHoldEveryElementTheScreensLookUpWithItsComponents) {
    for (const RequiredLayout& layout : Layouts()) {
        qs::TemplatePtr t = LocalAssetMgr::Instance().Load_UI(layout.window);
        ASSERT_NE(t, nullptr) << layout.window;
        EXPECT_NE(FindComponent(t->root, layout.window), nullptr) << layout.window << " lacks its behaviour";
        EXPECT_NE(FindComponent(t->root, "WindowInfo"), nullptr) << layout.window;
        for (const RequiredPath& required : layout.paths) {
            const qs::TemplateNode* node = FindNode(t->root, required.path);
            ASSERT_NE(node, nullptr) << layout.window << ": " << required.path;
            for (const std::string& type : required.components)
                EXPECT_NE(FindComponent(*node, type), nullptr)
                    << layout.window << ": " << required.path << " has no " << type;
        }
    }
}

TEST_F(ScreenContent, WindowsCarryTheirLayerAnimationAndMask) {
    struct Case {
        std::string window;
        WindowType type;
        std::vector<OpenAnimType> open;
        bool mask;
        int group = 0;
        bool closeOnEmpty = false;
    };
    const std::vector<Case> cases = {
        {"MainWindow", WindowType::Normal, {OpenAnimType::None}, false},
        {"MergeWindow", WindowType::Modal, {OpenAnimType::None}, true},
        {"SwitchWindow", WindowType::Tips, {OpenAnimType::None}, false},
        {"RateWindow", WindowType::Modal, {OpenAnimType::Custom, OpenAnimType::Scale}, true},
        {"HandWindow", WindowType::Tips, {OpenAnimType::None}, false},
        // The map shares group 1: opening it closes any other window of that group.
        {"MapWindow", WindowType::Modal, {OpenAnimType::Custom, OpenAnimType::Scale}, true, 1, true},
        {"BattleWindow", WindowType::Normal, {OpenAnimType::None}, false},
        // The reward window scales its panel in itself; a tap beside it does not throw the reward away.
        {"FlyRewardWindow", WindowType::Modal, {OpenAnimType::None}, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        qs::TemplatePtr t = LocalAssetMgr::Instance().Load_UI(c.window);
        ASSERT_NE(t, nullptr);
        const qs::ComponentDesc* desc = FindComponent(t->root, "WindowInfo");
        ASSERT_NE(desc, nullptr);
        std::unique_ptr<qs::Component> made = qs::ComponentRegistry::Create("WindowInfo");
        auto* read = dynamic_cast<WindowInfo*>(made.get());
        ASSERT_NE(read, nullptr);
        std::string error;
        ASSERT_TRUE(read->LoadFields(desc->Fields(), error)) << error;
        const WindowInfo& info = *read;
        EXPECT_EQ(info.windowType, c.type);
        EXPECT_EQ(info.group, c.group);
        EXPECT_NE(std::find(c.open.begin(), c.open.end(), info.openAnimType), c.open.end());
        // A custom close has no animation of its own: the window would log an error and shut at once.
        EXPECT_NE(info.closeAnimType, OpenAnimType::Custom);
        EXPECT_EQ(info.mask, c.mask);
        EXPECT_EQ(info.closeOnEmpty, c.closeOnEmpty);
    }
}

TEST_F(ScreenContent, TheUpgradeBarHoldsExactlyTheThreeUpgradesInTheirOrder) {
    qs::TemplatePtr t = LocalAssetMgr::Instance().Load_UI("MainWindow");
    ASSERT_NE(t, nullptr);
    const qs::TemplateNode* bottom = FindNode(t->root, "Root/Bottom");
    ASSERT_NE(bottom, nullptr);
    std::vector<std::string> names;
    for (const qs::TemplateNode& c : bottom->children)
        names.push_back(c.name);
    EXPECT_EQ(names, UPGRADES);
    // The code tints the face; a face of any colour but white would shift the tint.
    for (const std::string& u : UPGRADES) {
        const qs::ComponentDesc* face = FindComponent(*FindNode(*bottom, u + "/btn"), "Image");
        ASSERT_NE(face, nullptr) << u;
        EXPECT_EQ(face->Fields().value("color", "#FFFFFF"), "#FFFFFF") << u;
    }
}

TEST_F(ScreenContent, EveryMergeHolderHoldsNineShapeOnlyCraneModelsInLevelOrder) {
    qs::TemplatePtr t = LocalAssetMgr::Instance().Load_UI("MergeWindow");
    ASSERT_NE(t, nullptr);
    const qs::TemplateNode* sources = FindNode(t->root, "bg/fish/shipbox/fishbox_Rotat");
    const qs::TemplateNode* result = FindNode(t->root, "bg/fish/shipbox/box");
    ASSERT_NE(sources, nullptr);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(sources->children.size(), 3u);
    std::vector<const qs::TemplateNode*> holders = {result};
    for (const qs::TemplateNode& place : sources->children) {
        EXPECT_NE(FindComponent(place, "RectTransform"), nullptr) << place.name << " is a UI element";
        ASSERT_FALSE(place.children.empty()) << place.name;
        holders.push_back(&place.children.front());
    }
    // Each level's crane colour, from the port's own crane templates.
    std::vector<std::set<std::string>> levelColors;
    for (int n = 1; n <= 9; ++n) {
        qs::TemplatePtr crane = LocalAssetMgr::Instance().Load_Template("Crane/Crane_" + std::to_string(n));
        ASSERT_NE(crane, nullptr);
        std::set<std::string> types, colors;
        Collect(crane->root, types, colors);
        levelColors.push_back(colors);
    }
    for (const qs::TemplateNode* holder : holders) {
        SCOPED_TRACE(holder->name);
        EXPECT_EQ(FindComponent(*holder, "RectTransform"), nullptr) << "a holder of models is no UI element";
        ASSERT_EQ(holder->children.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            std::set<std::string> types, colors;
            Collect(holder->children[i], types, colors);
            EXPECT_EQ(types, std::set<std::string>{"Shape"}) << "model " << i << " carries only shapes";
            // Shades of the level's own colour are in no other level's crane, so a model in the wrong
            // place shows a colour its level's crane lacks.
            EXPECT_GE(colors.size(), 3u);
            for (const std::string& c : colors)
                EXPECT_TRUE(levelColors[i].count(c))
                    << "model " << i << " shows " << c << ", not of level " << i + 1;
        }
    }
}

TEST_F(ScreenContent, MainScreenControlsStayOnScreenClearOfTheBandsAndApart) {
    GameObject* win = MakeLayout("MainWindow", WindowType::Normal);
    ASSERT_NE(win, nullptr);
    for (auto [w, h] : SCREENS) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        SetScreen(w, h);
        const qs::Vec2 canvas = CanvasSize();
        EXPECT_NEAR(std::min(canvas.x, canvas.y * 1080 / 1920), 1080, 1)
            << "the canvas matches the reference";
        ExpectControlsPlaced(*win, 9);
        for (const std::string& u : UPGRADES)
            EXPECT_GE(InCanvas(Child(win, "Root/Bottom/" + u)).height(), 144) << u;
        EXPECT_GE(InCanvas(Child(win, "Root/btnSell")).height(), 144);
    }
    auto* bottom = qs::RectTransform::Of(Child(win, "Root/Bottom"));
    EXPECT_FLOAT_EQ(bottom->anchoredPosition().y, 80)
        << "the bar's shown place, which the code returns it to";
}

TEST_F(ScreenContent, MapControlsStayOnScreenClearOfTheBandsAndApart) {
    GameObject* win = MakeLayout("MapWindow", WindowType::Modal);
    ASSERT_NE(win, nullptr);
    for (auto [w, h] : SCREENS) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        SetScreen(w, h);
        // The close button and one button per card.
        ExpectControlsPlaced(*win, 1 + PORT_PICTURES.size());
    }
}

TEST_F(ScreenContent, SellAndBoostButtonsSlideWhollyOffScreenAndBackOn) {
    GameObject* win = MakeLayout("MainWindow", WindowType::Normal);
    ASSERT_NE(win, nullptr);
    GameObject& sell = Child(win, "Root/btnSell");
    auto* sellRect = qs::RectTransform::Of(sell);
    const float sellY = sellRect->anchoredPosition().y;
    struct Slide {
        GameObject* button;
        std::function<void(float)> move;
        float shown, hidden;
    };
    std::vector<Slide> slides = {{&sell,
                                  [&](float x) {
                                      sellRect->SetAnchoredPosition({x, sellY});
                                  },
                                  -73, 120}};
    for (const char* path : {"Root/Right/Boost/btnAd (2)", "Root/Right/DoubleIncome/btnAd (3)"}) {
        GameObject* b = &Child(win, path);
        EXPECT_NEAR(b->transform().localPosition().x, 0, 1e-3f) << path << " starts where it is shown";
        slides.push_back({b,
                          [b](float x) {
                              qs::Vec3 p = b->transform().localPosition();
                              b->transform().SetLocalPosition({x, p.y, p.z});
                          },
                          0, 180});
    }
    for (auto [w, h] : SCREENS) {
        SetScreen(w, h);
        const float right = CanvasSize().x;
        for (Slide& s : slides) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " " << s.button->name());
            s.move(s.hidden);
            Frames(1, DT);
            for (qs::Graphic* g : Graphics(*s.button))
                EXPECT_GT(InCanvas(g->gameObject()).x0, right) << g->gameObject().name() << " still shows";
            s.move(s.shown);
            Frames(1, DT);
            for (qs::Graphic* g : Graphics(*s.button))
                EXPECT_LE(InCanvas(g->gameObject()).x1, right + 0.5f)
                    << g->gameObject().name() << " is cut off";
        }
    }
}

TEST_F(ScreenContent, ConfettiWaitsForThePlayThenBurstsOverTheScreenAndSettles) {
    GameObject* win = MakeLayout("MainWindow", WindowType::Normal);
    ASSERT_NE(win, nullptr);
    auto* fx = Child(win, "fx_ConfettiUI").GetComponent<qs::ParticleEffect>();
    ASSERT_NE(fx, nullptr);
    Frames(30, DT);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_EQ(fx->ParticleCount(), 0);

    fx->Play();
    Frames(1, DT);
    EXPECT_GE(fx->ParticleCount(), 60);
    EXPECT_LE(fx->ParticleCount(), 100);
    // Half a second on, most pieces are still on screen: speeds and sizes are in the UI camera's units.
    Frames(30, DT);
    const Transform& canvas = *layers->Panel(WindowType::Normal);
    const qs::Vec2 size = CanvasSize();
    int onScreen = 0;
    for (const qs::Particle& p : fx->Particles()) {
        qs::Vec3 c = canvas.InverseTransformPoint(p.position);
        if (std::abs(c.x) <= size.x / 2 && std::abs(c.y) <= size.y / 2) ++onScreen;
        const float sizeInCanvas = (canvas.InverseTransformPoint(p.position + qs::Vec3{p.size, 0, 0}) - c).x;
        EXPECT_GT(sizeInCanvas, 5) << "a piece shows";
        EXPECT_LT(sizeInCanvas, 60) << "a piece stays a scrap";
    }
    EXPECT_GE(onScreen, fx->ParticleCount() * 3 / 4);
    Frames(180, DT);
    EXPECT_EQ(fx->ParticleCount(), 0) << "the burst is over in three seconds";
}

TEST_F(ScreenContent, MergeClipRevealsTheResultCallsMergeOverThenClosesAtItsEnd) {
    qs::LogCapture cap;
    GameObject* win = MakeLayout("MergeWindow", WindowType::Modal, {{"AnimCallback", "MergeEventLog"}});
    ASSERT_NE(win, nullptr);
    auto* events = Child(win, "bg").GetComponent<MergeEventLog>();
    ASSERT_NE(events, nullptr);
    ASSERT_NE(Child(win, "bg").GetComponent<qs::AnimationPlayer>(), nullptr);
    const double start = qs::Time::time;
    Frames(12, DT);
    EXPECT_TRUE(Child(win, "bg/fish/shipbox/fishbox_Rotat").activeInHierarchy()) << "the sources show first";
    EXPECT_FALSE(Child(win, "bg/fish/shipbox/box").activeInHierarchy()) << "the result waits for the reveal";
    Frames(180, DT);

    ASSERT_EQ(events->entries.size(), 2u);
    const auto& merged = events->entries[0];
    const auto& closed = events->entries[1];
    EXPECT_EQ(merged.name, "MergeOver");
    EXPECT_EQ(closed.name, "CloseMergeWindow");
    EXPECT_GT(merged.time - start, 0.9);
    EXPECT_LT(merged.time - start, 1.8);
    EXPECT_TRUE(merged.resultShown) << "the merge is carried out as the result appears";
    EXPECT_NEAR(closed.time - start, 2.4, 0.3);
    EXPECT_TRUE(closed.resultShown);
    EXPECT_FALSE(closed.sourcesShown);
    const qs::Vec3 rest = Child(win, "bg/fish/shipbox/box").transform().localScale();
    EXPECT_TRUE(gametest::Near(rest, {1, 1, 1}, 1e-3f)) << "the result rests at its own size";
    for (const qs::LogLine& line : cap.Lines())
        ADD_FAILURE() << line.text;
}

TEST_F(ScreenContent, TapMarkNeverTakesTapsOpensFadesAndStartsOverAtEachUse) {
    qs::TemplatePtr t = LocalAssetMgr::Instance().Load_Template("Item/Click_BG");
    ASSERT_NE(t, nullptr);
    GameObject* mark = qs::Instantiate(t, layers->Panel(WindowType::Modal));
    ASSERT_NE(mark, nullptr);
    const qs::Vec2 size = qs::RectTransform::Of(*mark)->size();
    EXPECT_NEAR(size.x, 120, 40);
    EXPECT_NEAR(size.y, 120, 40);
    std::vector<qs::Graphic*> graphics;
    mark->GetComponentsInChildren(graphics);
    ASSERT_FALSE(graphics.empty());
    for (qs::Graphic* g : graphics)
        EXPECT_FALSE(g->raycastTarget) << g->gameObject().name();

    // A graphic shows while it lies inside the mask above it and the mark has opened a little.
    auto shown = [&] {
        int n = 0;
        for (qs::Graphic* g : Graphics(*mark)) {
            const Transform* clip = g->transform().parent();
            while (clip != nullptr && clip->gameObject().GetComponent<qs::RectMask2D>() == nullptr)
                clip = clip->parent();
            const bool inside =
                clip == nullptr || InCanvas(g->gameObject()).Overlaps(InCanvas(clip->gameObject()));
            if (inside && g->alpha() > 0 && mark->transform().localScale().x > 0.05f) ++n;
        }
        return n;
    };
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(testing::Message() << "use " << use);
        if (use == 2) {
            mark->SetActive(false);
            mark->SetActive(true);
        }
        Frames(1, DT);
        EXPECT_LT(mark->transform().localScale().x, 0.5f) << "it opens from small";
        Frames(5, DT);
        EXPECT_GT(shown(), 0);
        Frames(36, DT);
        EXPECT_NEAR(mark->transform().localScale().x, 1, 1e-3f);
        EXPECT_EQ(shown(), 0) << "gone well before the mark is recycled";
    }
}

TEST_F(ScreenContent, TheHandNeverTakesThePointer) {
    GameObject* hand = MakeLayout("HandWindow", WindowType::Tips);
    ASSERT_NE(hand, nullptr);
    // Inactive parts too (the tap's ring waits inactive for the clip): a tap reaches the button below.
    std::vector<qs::Graphic*> graphics;
    hand->GetComponentsInChildren(graphics, true);
    EXPECT_GE(graphics.size(), 2u) << "the hand and its ring";
    for (qs::Graphic* g : graphics)
        EXPECT_FALSE(g->raycastTarget) << g->gameObject().name();
}

TEST_F(ScreenContent, TheHandStaysOnScreenAndOnEveryButtonItPointsAt) {
    GameObject* main = MakeLayout("MainWindow", WindowType::Normal);
    GameObject* hand = MakeLayout("HandWindow", WindowType::Tips);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(hand, nullptr);
    GameObject& click = Child(hand, "bg/Click");
    GameObject& finger = Child(hand, "bg/Click/hand");
    GameObject& ring = Child(hand, "bg/Click/ring");
    const auto* fingerRect = qs::RectTransform::Of(finger);
    const auto* fingerImage = finger.GetComponent<qs::Image>();
    ASSERT_NE(fingerRect, nullptr);
    ASSERT_NE(fingerImage, nullptr);
    // The hand is turned, so its rectangle's empty corners may pass the edge: what it paints may not.
    const std::vector<qs::Vec2> painted = PaintedRowEnds(fingerImage->spriteName);
    ASSERT_FALSE(painted.empty());
    const Transform& canvas = *layers->Panel(WindowType::Tips);
    for (auto [w, h] : SCREENS) {
        SetScreen(w, h);
        const qs::Vec2 size = CanvasSize();
        // The steps that point at a button: buy a crane, merge, sell (at the right edge).
        for (const char* target : {"Root/Bottom/AddCrane", "Root/Bottom/Merge", "Root/btnSell"}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " " << target);
            GameObject& button = Child(main, target);
            bool ringShown = false;
            // A little more than one tap, looked at every third frame.
            for (int frame = 0; frame < 60; frame += 3) {
                click.transform().SetPosition(button.transform().position());
                Frames(3, DT);
                Box reach;
                for (qs::Graphic* g : Graphics(*hand)) {
                    if (&g->gameObject() == &finger) continue;
                    Box r = InCanvas(g->gameObject());
                    reach = {std::min(reach.x0, r.x0), std::min(reach.y0, r.y0), std::max(reach.x1, r.x1),
                             std::max(reach.y1, r.y1)};
                }
                const qs::Rect r = fingerRect->rect();
                for (qs::Vec2 f : painted) {
                    const qs::Vec3 world =
                        finger.transform().TransformPoint({r.x + r.width * f.x, r.y + r.height * f.y, 0});
                    const qs::Vec3 c = canvas.InverseTransformPoint(world);
                    const float x = c.x + size.x / 2, y = c.y + size.y / 2;
                    reach = {std::min(reach.x0, x), std::min(reach.y0, y), std::max(reach.x1, x),
                             std::max(reach.y1, y)};
                }
                EXPECT_TRUE(reach.x0 >= -0.5f && reach.x1 <= size.x + 0.5f && reach.y0 >= -0.5f &&
                            reach.y1 <= size.y + 0.5f)
                    << "the hand reaches from (" << reach.x0 << ", " << reach.y0 << ") to (" << reach.x1
                    << ", " << reach.y1 << ") at frame " << frame << " of a canvas of " << size.x << " x "
                    << size.y;
                // The fingertip is the hand's pivot: as it draws back between taps it stays on the button.
                const qs::Vec3 tip = canvas.InverseTransformPoint(finger.transform().position());
                const Box face = InCanvas(button);
                const float x = tip.x + size.x / 2, y = tip.y + size.y / 2;
                EXPECT_TRUE(x > face.x0 && x < face.x1 && y > face.y0 && y < face.y1)
                    << "the fingertip is off the button at frame " << frame;
                ringShown = ringShown || ring.activeInHierarchy();
            }
            EXPECT_TRUE(ringShown) << "every tap opens a ring";
        }
    }
}

TEST_F(ScreenContent, TheMapHoldsOneCardPerPortWithItsPictureAndTheButtonsParts) {
    qs::TemplatePtr t = LocalAssetMgr::Instance().Load_UI("MapWindow");
    ASSERT_NE(t, nullptr);
    const qs::TemplateNode* list = FindNode(t->root, MAP_LIST);
    ASSERT_NE(list, nullptr);
    // The code makes one entry per child of the list, the child's index being the world's.
    ASSERT_EQ(list->children.size(), PORT_PICTURES.size());
    auto sprite = [](const qs::TemplateNode& node) {
        const qs::ComponentDesc* image = FindComponent(node, "Image");
        return image != nullptr ? image->Fields().value("sprite", std::string()) : std::string();
    };
    // Where the images of a sprite lie below `node`, as paths.
    std::function<void(const qs::TemplateNode&, const std::string&, const std::string&,
                       std::vector<std::string>&)>
        find = [&](const qs::TemplateNode& node, const std::string& path, const std::string& name,
                   std::vector<std::string>& out) {
            if (sprite(node) == name) out.push_back(path);
            for (const qs::TemplateNode& c : node.children)
                find(c, path.empty() ? c.name : path + "/" + c.name, name, out);
        };
    for (size_t i = 0; i < list->children.size(); ++i) {
        const qs::TemplateNode& card = list->children[i];
        SCOPED_TRACE(card.name);
        for (const RequiredPath& required : MAP_CARD_PATHS) {
            const qs::TemplateNode* node = FindNode(card, required.path);
            ASSERT_NE(node, nullptr) << required.path;
            for (const std::string& type : required.components)
                EXPECT_NE(FindComponent(*node, type), nullptr) << required.path << " has no " << type;
        }
        std::vector<std::string> pictures;
        find(card, "", PORT_PICTURES[i], pictures);
        EXPECT_EQ(pictures.size(), 1u) << "the picture of its own port";
        // The price's coin goes when the code hides the price of a port already bought.
        std::vector<std::string> coins;
        find(card, "", "coin_02", coins);
        ASSERT_FALSE(coins.empty()) << "the price sits beside a coin";
        for (const std::string& coin : coins)
            EXPECT_TRUE(coin.starts_with("btnUnlock/txtCount/")) << coin << " stays when the price goes";
        const qs::TemplateNode& face = *FindNode(card, "btnUnlock");
        EXPECT_TRUE(FindComponent(face, "Image")->Fields().value("raycastTarget", true))
            << "the face takes the press";
        // The code colours the shadow under the face; one that lies under the face shows nothing.
        const nlohmann::json& shade = FindComponent(face, "Shadow")->Fields();
        ASSERT_TRUE(shade.contains("effectDistance"));
        EXPECT_LE(shade["effectDistance"][1].get<float>(), -4);
    }
}

// Where the code flies the reward: the targets of its swings, in the UI camera's units.
const std::vector<qs::Vec3> FLY_TARGETS = {{-2, 2, 99}, {2, 2, 99}, {0, -1, 100}, {-2, -4, 99}, {2, -4, 99}};
const std::vector<std::string> REWARD_BUTTONS = {"Root/BG/btnCollect", "Root/BG/btnDoubleIncome",
                                                 "Root/BG/btnBoost"};

// The sprites of the images at or below `node`.
void Sprites(const qs::TemplateNode& node, std::set<std::string>& out) {
    if (const qs::ComponentDesc* image = FindComponent(node, "Image"))
        if (image->Fields().contains("sprite")) out.insert(image->Fields()["sprite"].get<std::string>());
    for (const qs::TemplateNode& c : node.children)
        Sprites(c, out);
}

TEST_F(ScreenContent, RewardLooksCountdownsAndAdvertButtonsCarryTheirIcons) {
    qs::TemplatePtr main = LocalAssetMgr::Instance().Load_UI("MainWindow");
    qs::TemplatePtr window = LocalAssetMgr::Instance().Load_UI("FlyRewardWindow");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(window, nullptr);
    // The code shows the look named after the reward and hides the others; coins are the one reward.
    const qs::TemplateNode* looks = FindNode(main->root, "Root/FlyReward/Button/fly");
    ASSERT_NE(looks, nullptr);
    ASSERT_EQ(looks->children.size(), 1u);
    EXPECT_EQ(looks->children[0].name, "Bonus_3");
    // The code shows these: the reward while it flies, a countdown while its boost runs.
    for (const char* path : {"Root/FlyReward", "Root/AD/DoubleIncome", "Root/AD/Boost"})
        EXPECT_FALSE(FindNode(main->root, path)->active) << path;
    struct IconCase {
        const qs::TemplateNode* root;
        std::string path, sprite;
    };
    const std::vector<IconCase> cases = {
        {&main->root, "Root/FlyReward/Button/fly/Bonus_3", "coinsack"},
        {&main->root, "Root/FlyReward/Button/fly/Bonus_3", "ad"},
        {&main->root, "Root/AD/DoubleIncome", "doubleincome"},
        {&main->root, "Root/AD/Boost", "boost"},
        {&window->root, "Root/BG/BG/imgIcon", "money24"},
        {&window->root, REWARD_BUTTONS[0], "ad"},
        {&window->root, REWARD_BUTTONS[1], "ad"},
        {&window->root, REWARD_BUTTONS[2], "ad"},
    };
    for (const IconCase& c : cases) {
        const qs::TemplateNode* node = FindNode(*c.root, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        std::set<std::string> sprites;
        Sprites(*node, sprites);
        EXPECT_TRUE(sprites.count(c.sprite)) << c.path << " shows no " << c.sprite;
    }
    // One icon per countdown: a row showing the other boost's icon would mislead.
    std::set<std::string> boostRow;
    Sprites(*FindNode(main->root, "Root/AD/Boost"), boostRow);
    EXPECT_FALSE(boostRow.count("doubleincome"));
}

TEST_F(ScreenContent, TheFlyingRewardBobsInsideItsTargetAndLeavesTheFlownNodeWhereTheCodePutsIt) {
    GameObject* win = MakeLayout("MainWindow", WindowType::Normal);
    ASSERT_NE(win, nullptr);
    GameObject& fly = Child(win, "Root/FlyReward");
    GameObject& target = Child(win, "Root/FlyReward/Button");
    GameObject& sack = Child(win, "Root/FlyReward/Button/fly/Bonus_3/sack");
    fly.SetActive(true);
    const qs::Vec3 placed = FLY_TARGETS[1];
    fly.transform().SetPosition(placed);
    float low = 1e9f, high = -1e9f;
    // A little more than one bob, looked at every fourth frame.
    for (int frame = 0; frame < 110; frame += 4) {
        Frames(4, DT);
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_TRUE(gametest::Near(fly.transform().position(), placed, 1e-4f))
            << "the content moves the flown node";
        const Box t = InCanvas(target), s = InCanvas(sack);
        EXPECT_GE(t.width(), 144);
        EXPECT_GE(t.height(), 144);
        // A tap on most of the sack lands on the target.
        const float inX = s.width() / 10, inY = s.height() / 10;
        EXPECT_TRUE(s.x0 + inX >= t.x0 && s.x1 - inX <= t.x1 && s.y0 + inY >= t.y0 && s.y1 - inY <= t.y1)
            << "the sack (" << s.x0 << ", " << s.y0 << ") to (" << s.x1 << ", " << s.y1
            << ") leaves its target";
        low = std::min(low, s.y0);
        high = std::max(high, s.y0);
    }
    EXPECT_GT(high - low, 5) << "the look bobs";
}

TEST_F(ScreenContent, TheFlyingRewardsSackStaysOnScreenWhereverItSwings) {
    GameObject* win = MakeLayout("MainWindow", WindowType::Normal);
    ASSERT_NE(win, nullptr);
    GameObject& fly = Child(win, "Root/FlyReward");
    GameObject& sack = Child(win, "Root/FlyReward/Button/fly/Bonus_3/sack");
    fly.SetActive(true);
    for (auto [w, h] : SCREENS) {
        SetScreen(w, h);
        const qs::Vec2 size = CanvasSize();
        for (const qs::Vec3& at : FLY_TARGETS) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " at (" << at.x << ", " << at.y << ")");
            fly.transform().SetPosition(at);
            // Through one whole bob: the sack is largest at its top.
            for (int frame = 0; frame < 96; frame += 16) {
                Frames(16, DT);
                const Box s = InCanvas(sack);
                EXPECT_TRUE(s.x0 >= -0.5f && s.x1 <= size.x + 0.5f && s.y0 >= -0.5f && s.y1 <= size.y + 0.5f)
                    << "the sack reaches from (" << s.x0 << ", " << s.y0 << ") to (" << s.x1 << ", " << s.y1
                    << ") of a canvas of " << size.x << " x " << size.y;
            }
        }
    }
}

TEST_F(ScreenContent, TheRewardWindowStacksItsPartsApartAndPlacesEachOfItsButtons) {
    GameObject* win = MakeLayout("FlyRewardWindow", WindowType::Modal);
    ASSERT_NE(win, nullptr);
    // Everything the code may show at once: the boosts' line too.
    Child(win, "Root/BG/Text (1)").SetActive(true);
    for (auto [w, h] : SCREENS) {
        for (const std::string& shown : REWARD_BUTTONS) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " " << shown);
            for (const std::string& b : REWARD_BUTTONS)
                Child(win, b).SetActive(b == shown);
            SetScreen(w, h);
            // The close button and the reward's button.
            ExpectControlsPlaced(*win, 2);
            EXPECT_GE(InCanvas(Child(win, shown)).height(), 144);
            const std::vector<std::string> stack = {"Root/BG/title", "Root/BG/BG", "Root/BG/Text (1)", shown};
            for (size_t i = 0; i + 1 < stack.size(); ++i) {
                const Box upper = InCanvas(Child(win, stack[i])), lower = InCanvas(Child(win, stack[i + 1]));
                EXPECT_GE(upper.y0 - lower.y1, TARGET_GAP - 0.01f) << stack[i] << " over " << stack[i + 1];
            }
            const Box card = InCanvas(Child(win, "Root/BG/BG"));
            const Box icon = InCanvas(Child(win, "Root/BG/BG/imgIcon"));
            const Box count = InCanvas(Child(win, "Root/BG/BG/txtCount"));
            for (const Box& part : {icon, count})
                EXPECT_TRUE(part.x0 >= card.x0 && part.x1 <= card.x1 && part.y0 >= card.y0 &&
                            part.y1 <= card.y1)
                    << "the card holds its icon and its amount";
            EXPECT_GE(icon.y0, count.y1) << "the amount sits below the icon";
        }
    }
}

TEST_F(ScreenContent, TheCountdownsSitUnderTheMapButtonAndCloseUpWhenOneEnds) {
    GameObject* win = MakeLayout("MainWindow", WindowType::Normal);
    ASSERT_NE(win, nullptr);
    GameObject& income = Child(win, "Root/AD/DoubleIncome");
    GameObject& boost = Child(win, "Root/AD/Boost");
    for (auto [w, h] : SCREENS) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        income.SetActive(true);
        boost.SetActive(true);
        SetScreen(w, h);
        const qs::Vec2 size = CanvasSize();
        // The map button's label hangs below its face.
        const Box map = InCanvas(Child(win, "Root/btnMap/lbl"));
        const Box first = InCanvas(income), second = InCanvas(boost);
        for (const Box& row : {first, second}) {
            EXPECT_GE(row.x0, TARGET_GAP - 0.01f);
            EXPECT_LE(row.x1, size.x / 2) << "on the left, clear of the top bar's counter";
            EXPECT_LE(row.y1, map.y0) << "below the map button";
            EXPECT_GE(row.y0, size.y / 2) << "in the upper half, over the port";
        }
        EXPECT_GT(first.y0, second.y1) << "the rows stand apart";
        for (GameObject* row : {&income, &boost})
            for (const char* part : {"icon", "Text"}) {
                const Box b = InCanvas(Child(row, part)), r = InCanvas(*row);
                EXPECT_TRUE(b.x0 >= r.x0 && b.x1 <= r.x1 && b.y0 >= r.y0 && b.y1 <= r.y1)
                    << row->name() << "/" << part << " leaves its pill";
            }
        // A lone countdown takes the first place, leaving no gap under the map button.
        income.SetActive(false);
        Frames(1, DT);
        EXPECT_NEAR(InCanvas(boost).y1, first.y1, 0.5f);
    }
}

} // namespace
