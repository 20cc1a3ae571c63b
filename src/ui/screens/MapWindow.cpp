/*
 * Builds one MapItemView for each child of the list node and ties it to a world by position; later
 * openings only refresh these views. The list is read in InitCtrl, so children added afterwards
 * get no view.
 */
#include "ui/screens/MapWindow.h"

#include "engine/ui/Button.h"
#include "port/WorldMgr.h"
#include "ui/framework/Util.h"

void MapWindow::InitCtrl() {
    btnClose = Util::GetChildControl<qs::Button>(&gameObject(), "Root/BG/btnClose");
    InitMapItem();
}

void MapWindow::InitMapItem() {
    viewList.clear();
    qs::GameObject* list = Util::GetChild(&gameObject(), LIST_PATH);
    if (list == nullptr) return;
    qs::Transform& t = list->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto& view = viewList.emplace_back(std::make_unique<MapItemView>(&t.GetChild(i)->gameObject()));
        // The child's place in the list is its world index: the first child shows world 0, the
        // second world 1. Reordering the children changes which world each one sells. A null info
        // is accepted and leaves the entry's face as it is.
        view->SetInfo(WorldMgr::Instance().GetWorldInfo(i));
    }
}

void MapWindow::RefreshItem() {
    for (auto& view : viewList)
        view->Refresh();
}

void MapWindow::InitMsg() {
    if (btnClose != nullptr) btnClose->onClick.Add([this] { OnCloseClick(); }, this);
}

void MapWindow::ClearMsg() {
    if (btnClose != nullptr) btnClose->onClick.RemoveOwner(this);
}

void MapWindow::OnCloseClick() {
    CloseWindow();
}
