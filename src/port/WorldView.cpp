/*
 * Finds the nodes of a world's scene once, at construction, and plays the drop-in of its
 * unlockable scenery. Without a scene object the node pointers stay null and the crane point list
 * stays empty.
 */
#include "port/WorldView.h"

#include "effects/UnlockAnimProxy.h"
#include "frame/ToolMgr.h"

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

void WorldView::PlayUnlockAnim(float delay) {
    qs::GameObject* go = ItemGO.Get();
    if (go == nullptr) return;
    std::vector<UnlockAnimProxy*> proxies;
    go->GetComponentsInChildren(proxies, true);
    for (UnlockAnimProxy* proxy : proxies) {
        qs::Transform& pieces = proxy->transform();
        for (int i = 0; i < pieces.childCount(); ++i) {
            qs::Transform* piece = pieces.GetChild(i);
            // A piece scaled to zero on all three axes can't be seen anyway, so its active state
            // is left alone.
            const qs::Vec3 s = piece->localScale();
            if (s.x != 0 || s.y != 0 || s.z != 0) piece->gameObject().SetActive(false);
        }
        // The callback runs `delay` seconds later, when the proxy may be gone, so it keeps a Ref
        // and checks it rather than a plain pointer.
        qs::Ref<UnlockAnimProxy> target = proxy;
        ToolMgr::Instance().DelayCallBack(
            [target] {
                if (UnlockAnimProxy* p = target.Get()) p->UnlockStartAnim();
            },
            delay);
    }
}
