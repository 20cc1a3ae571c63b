/*
 * Gives out pooled trucks, fetching the scene object and making hand-over routine frames only when
 * a view still lacks an object.
 */
#include "port/TruckMgr.h"

#include "assets/ObjectPool.h"

TruckView* TruckMgr::GetTruck() {
    TruckView* view = viewPool.Get();
    if (view->ItemGO.Get() == nullptr) {
        view->SetGO(ObjectPool::Instance().Get("Item", "forklift", false));
        view->Show();
        TruckView::MakeHandOversAhead(viewPool.usingList.size() + viewPool.waitList.size());
    }
    return view;
}
