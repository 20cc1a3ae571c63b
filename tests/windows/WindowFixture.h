/*
 * Builds a small window system for each test and tears it down again. SetUp clears global state,
 * registers the component types, writes one layout per test window, points the content root at
 * them and then builds the layer panels. From there a test opens and closes windows through mgr(),
 * moves time on with Frames and reads the hooks back from HookLog. Layouts and window classes meet
 * by name: the class name is also the component type in the layout and the ending of the layout's
 * file name.
 */
#pragma once
// Windows made from layouts written into a temporary content folder, on a layer root made in code,
// with test windows that record their hooks.

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasScaler.h"
#include "frame/GameComponents.h"
#include "frame/Singleton.h"
#include "support/TempDir.h"
#include "ui/framework/BaseWindowWrapper.h"
#include "ui/framework/UIRootTwoD.h"
#include "ui/framework/WindowMgr.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Being an inline function, it has one static vector for the whole program, so the window classes
// and the tests share one log. It outlives a single test, which is why SetUp clears it.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

// Defines a window class whose hooks append "Name.Hook" to HookLog, the name coming from the macro
// argument. OnOpen adds " (inactive)" if its object is not active at that moment, so a plain
// comparison with "PlainWin.OnOpen" also checks that the window was shown first. OnClose runs the
// BaseWindow part before it logs, so an override that dropped that call would lose the base
// behaviour.
#define QS_TEST_WINDOW(Name)                                                                                 \
    class Name : public BaseWindowWrapper<Name> {                                                            \
        QS_COMPONENT(Name)                                                                                   \
    public:                                                                                                  \
        void InitCtrl() override { HookLog().push_back(#Name ".InitCtrl"); }                                 \
        void OnPreOpen() override { HookLog().push_back(#Name ".OnPreOpen"); }                               \
        void InitMsg() override { HookLog().push_back(#Name ".InitMsg"); }                                   \
        void OnOpen() override {                                                                             \
            HookLog().push_back(std::string(#Name ".OnOpen") +                                               \
                                (gameObject().activeSelf() ? "" : " (inactive)"));                           \
        }                                                                                                    \
        void ClearMsg() override { HookLog().push_back(#Name ".ClearMsg"); }                                 \
        void OnPreClose() override { HookLog().push_back(#Name ".OnPreClose"); }                             \
        void OnClose() override {                                                                            \
            BaseWindow::OnClose();                                                                           \
            HookLog().push_back(#Name ".OnClose");                                                           \
        }                                                                                                    \
    };

// These classes differ in name alone; group, mask, animation and layer come from the layouts
// written in SetUp. A new window needs a line here, a registration and a Layout call, all with the
// same name.
QS_TEST_WINDOW(PlainWin)
QS_TEST_WINDOW(GroupWinA)
QS_TEST_WINDOW(GroupWinB)
QS_TEST_WINDOW(MaskedWinA)
QS_TEST_WINDOW(MaskedWinB)
QS_TEST_WINDOW(AnimWin)
QS_TEST_WINDOW(CloseAreaWin)

class WindowFixture : public testing::Test {
protected:
    // Starts from cleared engine and game state rather than relying on what an earlier test left
    // behind. The reset comes first so that the systems and windows set up below are not thrown
    // away by it.
    void SetUp() override {
        qs::Scene::ResetCurrent();
        qs::RoutineRunner::Instance().StopAll();
        qs::TweenManager::Instance().Reset();
        ResetAllSingletons();
        qs::Time::Reset();
        // A portrait screen with width / height = 0.5625, the starting point for tests that depend
        // on the screen's shape.
        qs::Screen::width = 1080;
        qs::Screen::height = 1920;
        HookLog().clear();
        RegisterGameComponents();
        InstallEngineSystems();
        // Layouts name their window behaviour as a string, so the types have to be registered
        // before a layout is loaded.
        qs::ComponentRegistry::Register<PlainWin>();
        qs::ComponentRegistry::Register<GroupWinA>();
        qs::ComponentRegistry::Register<GroupWinB>();
        qs::ComponentRegistry::Register<MaskedWinA>();
        qs::ComponentRegistry::Register<MaskedWinB>();
        qs::ComponentRegistry::Register<AnimWin>();
        qs::ComponentRegistry::Register<CloseAreaWin>();

        root = dir.Path();
        // Creates "ui" as well as "ui/Prefab". An ofstream does not create folders, so Layout
        // needs this to have run.
        std::filesystem::create_directories(root / "ui/Prefab");
        // The mask and close area layouts are the real ones from the content folder, copied
        // because the content root moves to the temporary folder below.
        std::filesystem::copy_file(std::filesystem::path(QS_CONTENT_DIR) / "ui/Prefab/WindowMask.json",
                                   root / "ui/Prefab/WindowMask.json");
        std::filesystem::copy_file(std::filesystem::path(QS_CONTENT_DIR) / "ui/Prefab/WindowClose.json",
                                   root / "ui/Prefab/WindowClose.json");
        // Empty info leaves the window at the defaults: the tests expect group 0, the normal
        // layer, no mask and no animation.
        Layout("PlainWin", {});
        Layout("GroupWinA", {{"group", 1}});
        Layout("GroupWinB", {{"group", 1}});
        Layout("MaskedWinA", {{"mask", true}});
        Layout("MaskedWinB", {{"mask", true}});
        // Opening and closing use different animations on purpose: the closing one also fades. At
        // 60 frames a second, 0.3 s is 18 frames.
        Layout("AnimWin", {{"openAnimType", "Scale"}, {"closeAnimType", "ScaleAndAlpha"}, {"animTime", 0.3}});
        Layout("CloseAreaWin", {{"closeOnEmpty", true}, {"windowType", "Modal"}});
        qs::Content::SetRoot(root);

        MakeLayerRoot();
    }

    // Puts the content root back to the real folder, since the temporary one belongs to this
    // fixture object and later tests may load content.
    void TearDown() override {
        qs::Scene::ResetCurrent();
        qs::TweenManager::Instance().Reset();
        ResetAllSingletons();
        qs::Time::Reset();
        qs::Content::SetRoot(QS_CONTENT_DIR);
    }

    // Writes ui/Win_<name>.json: a window stretched over its parent, with a 400 x 300 white child
    // "Root" as content. The info fields go into the WindowInfo component.
    void Layout(const std::string& name, const nlohmann::json& info) {
        nlohmann::json windowInfo = info;
        // Works for empty info too: a null JSON value becomes an object when a key is written to
        // it.
        windowInfo["type"] = "WindowInfo";
        nlohmann::json layout = {{"name", "Win_" + name},
                                 {"components",
                                  {{{"type", "RectTransform"},
                                    {"anchorMin", {0, 0}},
                                    {"anchorMax", {1, 1}},
                                    {"sizeDelta", {0, 0}}},
                                   windowInfo,
                                   {{"type", name}}}},
                                 {"children",
                                  {{{"name", "Root"},
                                    {"components",
                                     {{{"type", "RectTransform"}, {"sizeDelta", {400, 300}}},
                                      {{"type", "Image"}, {"color", "#FFFFFF"}}}}}}}};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded straight after.
        std::ofstream(root / "ui" / ("Win_" + name + ".json")) << layout.dump(2);
    }

    // Builds the four layer panels under an inactive root and activates it last, so the root
    // starts with its panels in place. Calling it again makes a second root, which one test does
    // on purpose.
    void MakeLayerRoot() {
        qs::GameObject* go = qs::GameObject::Create("UIRootTwoD");
        go->SetActive(false);
        int order = 0;
        for (const char* panel : {"NormalPanel", "ModalPanel", "TipsPanel", "SystemPanel"}) {
            qs::GameObject* p = qs::GameObject::Create(panel, &go->transform());
            p->AddComponent(qs::ComponentRegistry::Create("RectTransform"));
            auto canvas = qs::ComponentRegistry::Create("Canvas");
            // Sorting orders follow the list: NormalPanel 0, ModalPanel 1, TipsPanel 2,
            // SystemPanel 3. Reordering the names changes which layer draws over which.
            nlohmann::json fields = {{"sortingOrder", order++}};
            std::string error;
            canvas->LoadFields(fields, error);
            // The fields are loaded before this because the move gives the canvas away.
            p->AddComponent(std::move(canvas));
            p->AddComponent<qs::CanvasScaler>();
        }
        go->AddComponent<UIRootTwoD>();
        go->SetActive(true);
    }

    // Frames of real time (window animations run on it).
    void Frames(int n, float dt = 1.0f / 60.0f) {
        // Passes n * dt seconds in separate steps, so 9 frames at the default step make 0.15 s.
        for (int i = 0; i < n; ++i)
            qs::PlayerLoop::Frame(dt);
    }

    WindowMgr& mgr() { return WindowMgr::Instance(); }

    testsupport::TempDir dir;
    std::filesystem::path root;
};
