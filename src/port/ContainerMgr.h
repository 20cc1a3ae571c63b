#pragma once
// Hands out containers (a pooled model with a pooled scene object of its level's look) and takes
// them back.
//
// Every container in use is on a ship's deck slot (a stack of at most ContainerPoint::MAX_COUNT, the
// line holding ShipMgr::SHIP_MAX_COUNT ships with at most the largest pickable model's slots), on a
// crane's truck (at most TruckView::LOAD) or on its way to a crane's hook (one). Any level's cranes
// may fill the whole line, so each level a crane has now gets that many scene objects made ahead,
// and the models that many in all: play never makes a container. The scene objects are made a batch a
// frame, so that a start or a merge does not wait for a thousand of them.

#include "assets/BaseComponentPool.h"
#include "frame/Singleton.h"
#include "port/Container.h"
#include "port/CraneMgr.h"

#include <array>

class ContainerMgr : public Singleton<ContainerMgr> {
public:
    // A container of crane level `level` (template "container_{level+1}") under `root`.
    Container* GetContainer(int level, qs::Transform* root);
    void RecycleContainer(Container* container);

    // The most containers in use at once: with the line's decks of `deckSlots` slots each, and
    // `cranes` cranes (of one level, for that level's scene objects; of all, for the models).
    static int Bound(int deckSlots, int cranes);
    // Sets the bound for every level the cranes have now and makes the models; called when the line's
    // models or the cranes change. The scene objects follow, MakeSomeAhead a frame.
    void MakeContainersAhead();
    void MakeSomeAhead();
    // Scene objects of level `level` made so far, in use and idle.
    int MadeOfLevel(int level) const;

    BaseComponentPool<Container> containerPool;

    static constexpr int MADE_A_FRAME = 64;

private:
    // The scene objects each level is to have; `aheadDue` while some are missing.
    std::array<int, CraneMgr::MAX_LEVEL + 1> aheadOfLevel{};
    bool aheadDue = false;
};
