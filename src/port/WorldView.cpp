#include "port/WorldView.h"

WorldView::WorldView(qs::GameObject* itemgo) : ItemGO(itemgo) {
    if (itemgo == nullptr) return;
    qs::Transform& t = itemgo->transform();
    ShipRoot = t.Find("ShipRoot");
    CraneRoot = t.Find("CraneRoot");
    OtherRoot = t.Find("OtherRoot");
    cranePointList.clear();
    if (qs::Transform* points = t.Find("CranePointRoot"))
        for (int i = 0; i < points->childCount(); ++i)
            cranePointList.push_back(points->GetChild(i));
}

qs::Transform* WorldView::GetCranePoint(int index) const {
    if (index < 0 || index >= static_cast<int>(cranePointList.size())) return nullptr;
    return cranePointList[static_cast<size_t>(index)];
}
