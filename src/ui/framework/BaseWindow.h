#pragma once
// Base of every window: a component on the root of a window layout. Its life cycle is fixed:
//   created   once: AddClose, InitCtrl (find child elements), a canvas group for whole-window opacity;
//   opening   hasOpen set, ResetWindow, OnPreOpen, InitMsg, object activated, open animation, mask;
//   open      OnOpen, when the open animation ends;
//   closing   hasOpen cleared, ClearMsg, OnPreClose, close animation;
//   closed    OnClose (base: mask released, object deactivated).
// Windows are never destroyed; screens fill in the hooks.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/framework/MaskItemView.h"
#include "ui/framework/WindowInfo.h"

class BaseWindow : public qs::Component {
public:
    WindowInfo& windowInfo();

    void DoOpen();
    void DoClose(bool needPlay);
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void SetAlpha(float alpha);
    void AddMask();
    void AddClose();

    // The window's registry name: its type name.
    const char* WindowName() const { return GetTypeName(); }

    qs::Ref<qs::GameObject> emptyClose;
    MaskItemView* mask = nullptr;
    WindowInfo* m_windowInfo = nullptr;
    bool hasOpen = false;
    qs::Tween tweener;
    // The fade that runs beside a scale animation; stopped together with it.
    qs::Tween fadeTweener;
    qs::CanvasGroup* canvasGroup = nullptr;

    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    virtual void CloseWindow();

protected:
    // The creation step.
    void Awake() override;
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override { DestroyUI(); }
};
