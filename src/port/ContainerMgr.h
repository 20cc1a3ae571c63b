#pragma once
// Hands out containers (a pooled model with a pooled scene object of its level's look) and takes
// them back.
//
// Every container in use is on a ship's deck slot (a stack of at most ContainerPoint::MAX_COUNT, the
// line holding ShipMgr::SHIP_MAX_COUNT ships with at most the largest pickable model's slots), on a
// crane's truck (at most TruckView::LOAD) or on its way to a crane's hook (one). Any level's cranes
// may fill the whole line, so each level a crane has now gets that many scene objects made ahead,
// and the models that many in all: play never makes a container.

#include "assets/BaseComponentPool.h"
#include "frame/Singleton.h"
#include "port/Container.h"

class ContainerMgr : public Singleton<ContainerMgr> {
public:
    // A container of crane level `level` (template "container_{level+1}") under `root`.
    Container* GetContainer(int level, qs::Transform* root);
    void RecycleContainer(Container* container);

    // The most containers in use at once: with the line's decks of `deckSlots` slots each, and
    // `cranes` cranes (of one level, for that level's scene objects; of all, for the models).
    static int Bound(int deckSlots, int cranes);
    // Makes containers ahead up to the bound, for every level the cranes have now; called when the
    // line's models or the cranes change.
    void MakeContainersAhead();
    // Scene objects of level `level` made so far, in use and idle.
    int MadeOfLevel(int level) const;

    BaseComponentPool<Container> containerPool;
};
