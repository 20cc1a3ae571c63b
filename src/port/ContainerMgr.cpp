#include "port/ContainerMgr.h"

#include "assets/ObjectPool.h"

#include <cstdio>

Container* ContainerMgr::GetContainer(int level, qs::Transform* root) {
    char name[24];
    std::snprintf(name, sizeof name, "container_%d", level + 1);
    qs::GameObject* go = ObjectPool::Instance().Get("Container", name, root, false);
    Container* c = containerPool.Get();
    c->SetGO(go);
    return c;
}

void ContainerMgr::RecycleContainer(Container* container) {
    if (container != nullptr) containerPool.Recycle(container);
}
