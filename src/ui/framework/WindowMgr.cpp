/*
 * Creates windows by name, opens and closes them, and lends out masks. OpenWindow gets the window
 * from GetWindow, which makes it on first request, then closes the open windows of its group, adds
 * the name to openList and calls DoOpen. CloseWindow takes the name off the list before DoClose.
 * The window's hasOpen flag, not openList, decides whether either call acts.
 */
#include "ui/framework/WindowMgr.h"

#include "assets/LocalAssetMgr.h"
#include "engine/core/Log.h"
#include "ui/framework/UIRootTwoD.h"

#include <algorithm>

// The MaskItemView objects are owned by the list and end here, so pointers obtained from
// GetMaskView must not be used afterwards.
void WindowMgr::Clear() {
    allList.clear();
    openList.clear();
    maskItemViewList.clear();
}

BaseWindow* WindowMgr::GetWindow(std::string_view name) {
    auto it = allList.find(name);
    if (it != allList.end()) return it->second.Get();
    BaseWindow* window = InstantiateWin(name);
    allList.emplace(std::string(name), window);
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(std::string_view winName) {
    qs::TemplatePtr layout = LocalAssetMgr::Instance().Load_UI(winName);
    if (!layout) {
        qs::log::Error("无法获得窗口{}资源！", winName);
        return nullptr;
    }
    // Making the copy wakes the window, which runs its creation step; it stays hidden until it opens.
    qs::GameObject* go = qs::Instantiate(layout, nullptr);
    if (go == nullptr) return nullptr;
    go->SetName("Win_" + std::string(winName));
    go->SetActive(false);
    BaseWindow* window = go->GetComponent<BaseWindow>();
    if (window == nullptr) {
        // A layout without its window behaviour counts as a missing window.
        qs::log::Error("预制上没有挂对应的脚本:" + std::string(winName));
        qs::GameObject::Destroy(go);
        return nullptr;
    }
    WinSetParent(*window);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow& window) {
    if (UIRootTwoD* root = UIRootTwoD::Instance())
        root->SortWindow(window.transform(), window.windowInfo().windowType);
}

bool WindowMgr::IsOpen(std::string_view name) const {
    return std::find(openList.begin(), openList.end(), name) != openList.end();
}

void WindowMgr::OpenWindow(std::string_view name) {
    BaseWindow* window = GetWindow(name);
    if (window == nullptr) {
        qs::log::Error("open window fail window is null " + std::string(name));
        return;
    }
    if (window->hasOpen) return;
    int group = window->windowInfo().group;
    // Group 0 stands for no group. The closing comes before this name joins openList, so the
    // window is not among those it closes.
    if (group != 0) CloseGroupWindow(group);
    openList.emplace_back(name);
    // Done before DoOpen, whose mask step depends on the window's sibling index, so that mask and
    // window both end up on top of their layer.
    window->transform().SetAsLastSibling();
    window->DoOpen();
}

void WindowMgr::CloseWindow(std::string_view winName) {
    // GetWindow makes a window that was not requested before, so closing such a name loads its
    // layout and then ends at the hasOpen check.
    BaseWindow* window = GetWindow(winName);
    if (window == nullptr) {
        qs::log::Error("open window fail window is null " + std::string(winName));
        return;
    }
    if (!window->hasOpen) return;
    auto it = std::find(openList.begin(), openList.end(), winName);
    if (it != openList.end()) openList.erase(it);
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // A copy, so that the closes can change openList as they go.
    std::vector<std::string> open = openList;
    // With A in group 1, B in group 2 and C in group 1 open, closing group 1 calls the virtual
    // CloseWindow on A and C and passes over B.
    for (const std::string& name : open) {
        BaseWindow* window = GetWindow(name);
        if (window != nullptr && window->windowInfo().group == group) window->CloseWindow();
    }
}

MaskItemView* WindowMgr::GetMaskView(qs::Transform& winTR) {
    MaskItemView* view = nullptr;
    for (auto& m : maskItemViewList) {
        // A free entry whose object is gone is skipped, as SetData would have nothing to show.
        if (m->State == UIMaskState::None && m->ItemGO.Get() != nullptr) {
            view = m.get();
            break;
        }
    }
    if (view == nullptr) {
        qs::TemplatePtr tmpl = LocalAssetMgr::Instance().Load_UITemplate("WindowMask");
        qs::GameObject* go = tmpl ? qs::Instantiate(tmpl, nullptr) : nullptr;
        if (go == nullptr) return nullptr;
        maskItemViewList.push_back(std::make_unique<MaskItemView>(go));
        view = maskItemViewList.back().get();
    }
    view->SetData(winTR);
    return view;
}
