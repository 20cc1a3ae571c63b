#pragma once
// Hands out containers (a pooled model with a pooled scene object of its level's look) and takes
// them back.

#include "assets/BaseComponentPool.h"
#include "frame/Singleton.h"
#include "port/Container.h"

class ContainerMgr : public Singleton<ContainerMgr> {
public:
    // A container of crane level `level` (template "container_{level+1}") under `root`.
    Container* GetContainer(int level, qs::Transform* root);
    void RecycleContainer(Container* container);

    BaseComponentPool<Container> containerPool;
};
