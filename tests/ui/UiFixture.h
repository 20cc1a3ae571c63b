#pragma once
// A clean scene, input state and event system for each UI test, a 1080 x 1920 screen, and helpers that
// build elements in screen pixels: a box under a scale-1 canvas is anchored and pivoted at its lower left
// corner, so its rectangle on the screen is the one given.

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiLayout.h"

#include <gtest/gtest.h>

namespace qs::test {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() {
        Scene::ResetCurrent();
        Time::Reset();
        Input::Reset();
        EventSystem::Instance().Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        UiCamera::orthographicSize = UiCamera::DEFAULT_ORTHOGRAPHIC_SIZE;
    }

    static Canvas* MakeCanvas(const char* name, int sortingOrder = 0, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        Canvas* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    static RectTransform* MakeRect(const char* name, Transform* parent, Rect r) {
        GameObject* go = GameObject::Create(name, parent);
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(r.size());
        rt->SetAnchoredPosition(r.min());
        return rt;
    }

    static Image* MakeBox(const char* name, Transform* parent, Rect r) {
        RectTransform* rt = MakeRect(name, parent, r);
        return rt->gameObject().AddComponent<Image>();
    }

    static Transform* T(Component* c) { return &c->transform(); }

    // One frame of the event system, after the front end fed `feed()` into the input state.
    template <typename F>
    static void Frame(F&& feed) {
        Input::BeginFrame();
        feed();
        EventSystem::Instance().Step();
    }
    static void Frame() {
        Frame([] {});
    }
};

} // namespace qs::test
