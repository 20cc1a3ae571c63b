#include "ui/framework/BaseWindow.h"

#include "assets/LocalAssetMgr.h"
#include "engine/core/Log.h"
#include "ui/framework/WindowMgr.h"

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
}

void BaseWindow::AddClose() {
    if (!windowInfo().closeOnEmpty || emptyClose.Get() != nullptr) return;
    qs::TemplatePtr tmpl = LocalAssetMgr::Instance().Load_UITemplate("WindowClose");
    qs::GameObject* go = tmpl ? qs::Instantiate(tmpl, &transform()) : nullptr;
    if (go == nullptr) return;
    go->layer = gameObject().layer;
    go->SetName("EmptyClose");
    go->transform().SetAsFirstSibling();
    emptyClose = go;
}

void BaseWindow::ResetWindow() {
    const WindowInfo& info = windowInfo();
    transform().SetLocalPosition(info.openAnimType == OpenAnimType::Position ? info.openPos : qs::Vec3::Zero());
    transform().SetLocalScale(qs::Vec3::One());
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    ResetWindow();
    OnPreOpen();
    InitMsg();
    gameObject().SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (needPlay) PlayCloseAnim();
    else OnClose();
}

void BaseWindow::PlayOpenAnim() { OnOpen(); }

void BaseWindow::PlayCloseAnim() { OnClose(); }

void BaseWindow::AddMask() {
    if (!windowInfo().mask) return;
    if (mask != nullptr) mask->ClearData();
    mask = WindowMgr::Instance().GetMaskView(transform());
}

void BaseWindow::OnClose() {
    if (mask != nullptr) {
        mask->ClearData();
        mask = nullptr;
    }
    gameObject().SetActive(false);
}

void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(WindowName()); }
