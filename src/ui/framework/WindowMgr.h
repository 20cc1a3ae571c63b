#pragma once
// The window registry: makes each window from its layout on first use ("ui/Win_" + its type name),
// keeps the list of open windows in opening order, closes window groups, and hands out masks.

#include "frame/Singleton.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/MaskItemView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class WindowMgr : public Singleton<WindowMgr> {
public:
    void Init() {}
    void Clear();

    template <typename T>
    void OpenWindow() {
        OpenWindow(T::TypeName);
    }
    template <typename T>
    void CloseWindow() {
        CloseWindow(T::TypeName);
    }
    void OpenWindow(std::string_view name);
    void CloseWindow(std::string_view winName);
    void CloseGroupWindow(int group);
    // The window of that name, made on first request; nothing if it cannot be made (never retried).
    BaseWindow* GetWindow(std::string_view name);
    BaseWindow* InstantiateWin(std::string_view winName);
    void WinSetParent(BaseWindow& window);
    MaskItemView* GetMaskView(qs::Transform& winTR);

    bool IsOpen(std::string_view name) const;

    std::map<std::string, qs::Ref<BaseWindow>, std::less<>> allList;
    std::vector<std::string> openList;
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;
};
