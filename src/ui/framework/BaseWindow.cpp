/*
 * Takes a window through opening and closing. DoOpen and DoClose check hasOpen, so a repeated call
 * does nothing; they set up or drop the messages and start the animation its WindowInfo asks for,
 * whose end calls OnOpen or OnClose. tweener is the animation whose end counts, while fadeTweener
 * only runs beside it. Starting either animation first drops what is left of the previous one.
 */
#include "ui/framework/BaseWindow.h"

#include "assets/LocalAssetMgr.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "frame/Launch.h"
#include "ui/framework/WindowMgr.h"

// Looked up on first use and then kept, so it also works for calls made before Awake has finished.
WindowInfo& BaseWindow::windowInfo() {
    if (m_windowInfo == nullptr) {
        m_windowInfo = gameObject().GetComponent<WindowInfo>();
        // A layout without settings behaves as the defaults say.
        if (m_windowInfo == nullptr) m_windowInfo = gameObject().AddComponent<WindowInfo>();
    }
    return *m_windowInfo;
}

void BaseWindow::Awake() {
    AddClose();
    InitCtrl();
    canvasGroup = gameObject().GetOrAddComponent<qs::CanvasGroup>();
}

void BaseWindow::AddClose() {
    // The button is made once; while it exists, another call adds no second one.
    if (!windowInfo().closeOnEmpty || emptyClose.Get() != nullptr) return;
    qs::TemplatePtr tmpl = LocalAssetMgr::Instance().Load_UITemplate("WindowClose");
    qs::GameObject* go = tmpl ? qs::Instantiate(tmpl, &transform()) : nullptr;
    if (go == nullptr) return;
    go->layer = gameObject().layer;
    go->SetName("EmptyClose");
    // As first sibling it lies behind the window's own content, so it gets the clicks on empty
    // space.
    go->transform().SetAsFirstSibling();
    if (auto* button = go->GetComponent<qs::Button>()) {
        // Handlers that came with the template are removed, leaving closing this window as the
        // button's one action.
        button->onClick.RemoveAll();
        button->onClick.Add([this] { CloseWindow(); });
    }
    emptyClose = go;
}

void BaseWindow::SetAlpha(float alpha) {
    if (canvasGroup != nullptr) canvasGroup->alpha = alpha;
}

// Undoes what the last closing animation left behind, such as a scale or alpha of 0, so that a
// reopened window can be seen again.
void BaseWindow::ResetWindow() {
    const WindowInfo& info = windowInfo();
    transform().SetLocalPosition(info.openAnimType == OpenAnimType::Position ? info.openPos
                                                                             : qs::Vec3::Zero());
    transform().SetLocalScale(qs::Vec3::One());
    SetAlpha(1);
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    ResetWindow();
    // Preparation and message registration happen while the window may still be hidden; it is
    // activated only afterwards, just before the animation sets its starting state.
    OnPreOpen();
    InitMsg();
    gameObject().SetActive(true);
    // With type None, OnOpen runs inside this call, so it comes before the mask is added.
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    hasOpen = false;
    // Messages are dropped before the closing animation, so the window no longer reacts to them
    // while it is on its way out.
    ClearMsg();
    OnPreClose();
    if (needPlay)
        PlayCloseAnim();
    else
        OnClose();
}

namespace {
// Window animations run on real time, whatever happens to game time.
qs::Tween OnRealTime(qs::Tween t) {
    return t.SetClock(qs::TweenClock::Unscaled);
}

qs::Tween FadeTo(qs::CanvasGroup* group, float to, float duration) {
    // An empty tween isn't active, so the callers treat the fade as already finished.
    if (group == nullptr) return {};
    return OnRealTime(qs::TweenFloat([group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                                     to, duration, group));
}
} // namespace

void BaseWindow::PlayOpenAnim() {
    tweener.Kill(false);
    fadeTweener.Kill(false);
    tweener = {};
    fadeTweener = {};
    const WindowInfo& info = windowInfo();
    qs::Ref<qs::GameObject> self = &gameObject();
    auto opened = [this] {
        // The handle is cleared before OnOpen, so that code run from there finds no finished tween
        // in it.
        tweener = {};
        OnOpen();
    };
    switch (info.openAnimType) {
    case OpenAnimType::None:
        OnOpen();
        return;
    // Each animated case first sets the starting state, here defaultPos, and then moves to the
    // state ResetWindow gives.
    case OpenAnimType::Position:
        transform().SetLocalPosition(info.defaultPos);
        tweener = OnRealTime(qs::TweenLocalPosition(self, info.openPos, info.animTime));
        break;
    case OpenAnimType::Scale:
        transform().SetLocalScale(qs::Vec3::Zero());
        tweener = OnRealTime(qs::TweenLocalScale(self, qs::Vec3::One(), info.animTime));
        break;
    case OpenAnimType::Alpha:
        SetAlpha(0);
        tweener = FadeTo(canvasGroup, 1, info.animTime);
        break;
    case OpenAnimType::ScaleAndAlpha:
        SetAlpha(0);
        transform().SetLocalScale(qs::Vec3::Zero());
        // Both tweens last animTime, but only the scale one gets the completion callback, so
        // OnOpen is called once.
        fadeTweener = FadeTo(canvasGroup, 1, info.animTime);
        tweener = OnRealTime(qs::TweenLocalScale(self, qs::Vec3::One(), info.animTime));
        break;
    // Same movement as Scale, but eased by the launcher's curve when there is one.
    case OpenAnimType::Custom: {
        transform().SetLocalScale(qs::Vec3::Zero());
        tweener = OnRealTime(qs::TweenLocalScale(self, qs::Vec3::One(), info.animTime));
        Launch* launch = Launch::Instance();
        if (launch != nullptr && launch->OpenWindowCurve) tweener.SetEase(launch->OpenWindowCurve);
        break;
    }
    }
    // Without a running tween no completion would ever come, so the final step is run here at
    // once.
    if (tweener.IsActive())
        tweener.OnComplete(opened);
    else
        opened();
}

void BaseWindow::PlayCloseAnim() {
    tweener.Kill(false);
    fadeTweener.Kill(false);
    tweener = {};
    fadeTweener = {};
    const WindowInfo& info = windowInfo();
    qs::Ref<qs::GameObject> self = &gameObject();
    auto closed = [this] {
        tweener = {};
        OnClose();
    };
    switch (info.closeAnimType) {
    case OpenAnimType::None:
        OnClose();
        return;
    case OpenAnimType::Position:
        // The move out starts from openPos even if the window was closed halfway through opening;
        // the scale and alpha cases go on from their present values.
        transform().SetLocalPosition(info.openPos);
        tweener = OnRealTime(qs::TweenLocalPosition(self, info.defaultPos, info.animTime));
        break;
    case OpenAnimType::Scale:
        tweener = OnRealTime(qs::TweenLocalScale(self, qs::Vec3::Zero(), info.animTime));
        break;
    case OpenAnimType::Alpha:
        tweener = FadeTo(canvasGroup, 0, info.animTime);
        break;
    case OpenAnimType::ScaleAndAlpha:
        fadeTweener = FadeTo(canvasGroup, 0, info.animTime);
        tweener = OnRealTime(qs::TweenLocalScale(self, qs::Vec3::Zero(), info.animTime));
        break;
    case OpenAnimType::Custom:
        qs::log::Error("未实现");
        OnClose();
        return;
    }
    if (tweener.IsActive())
        tweener.OnComplete(closed);
    else
        closed();
}

void BaseWindow::AddMask() {
    if (!windowInfo().mask) return;
    // Only one mask pointer is kept, so an earlier mask is given up before a new one takes its
    // place.
    if (mask != nullptr) mask->ClearData();
    mask = WindowMgr::Instance().GetMaskView(transform());
}

void BaseWindow::OnClose() {
    if (mask != nullptr) {
        mask->ClearData();
        // Forgotten at once, so the next AddMask doesn't clear the same mask a second time.
        mask = nullptr;
    }
    gameObject().SetActive(false);
}

void BaseWindow::CloseWindow() {
    // Closing by the user goes through WindowMgr under the window's name instead of calling
    // DoClose directly.
    WindowMgr::Instance().CloseWindow(WindowName());
}
