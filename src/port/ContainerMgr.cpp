/*
 * Lends containers out and takes them back by pairing a reusable model with a scene object from
 * the shared pool, and fills both pools before play needs them. MakeContainersAhead turns deck
 * slots and crane counts into a target per level and raises aheadDue. MakeSomeAhead then works
 * towards those targets frame by frame, until a pass ends with budget to spare.
 */
#include "port/ContainerMgr.h"

#include "assets/ObjectPool.h"
#include "frame/GameStateMgr.h"
#include "port/ContainerPoint.h"
#include "port/CraneMgr.h"
#include "port/ShipMgr.h"
#include "port/TruckView.h"
#include "port/WorldMgr.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdio>

namespace {
constexpr const char* FOLDER = "Container";

// "container_{level+1}", and with the pool's suffix.
void NameOf(int level, char (&name)[32], bool pooled) {
    std::snprintf(name, sizeof name, pooled ? "container_%d(Clone)" : "container_%d", level + 1);
}

// The template names of the crane levels, written once: a container is fetched at every take and put.
const char* TemplateName(int level, char (&scratch)[32]) {
    using Names = std::array<std::array<char, 32>, CraneMgr::MAX_LEVEL + 1>;
    // Built on the first call, so later fetches return a stored name without formatting. A level
    // outside the table is written to scratch instead, and that pointer lasts only as long as the
    // caller's buffer.
    static const Names names = [] {
        Names all{};
        for (int l = 0; l <= CraneMgr::MAX_LEVEL; ++l) {
            char name[32];
            NameOf(l, name, false);
            std::copy(std::begin(name), std::end(name), all[static_cast<size_t>(l)].begin());
        }
        return all;
    }();
    if (level >= 0 && level <= CraneMgr::MAX_LEVEL) return names[static_cast<size_t>(level)].data();
    NameOf(level, scratch, false);
    return scratch;
}
} // namespace

Container* ContainerMgr::GetContainer(int level, qs::Transform* root) {
    char scratch[32];
    qs::GameObject* go = ObjectPool::Instance().Get(FOLDER, TemplateName(level, scratch), root, false);
    Container* c = containerPool.Get();
    c->SetGO(go);
    c->level = level;
    return c;
}

void ContainerMgr::RecycleContainer(Container* container) {
    if (container != nullptr) containerPool.Recycle(container);
}

int ContainerMgr::Bound(int deckSlots, int cranes) {
    return ShipMgr::SHIP_MAX_COUNT * deckSlots * ContainerPoint::MAX_COUNT + cranes * (TruckView::LOAD + 1);
}

// Adds the containers in use that have a live scene object to the live idle entries kept under the
// level's "(Clone)" name. Lost objects are not counted, so they show up as missing and are made
// again.
int ContainerMgr::MadeOfLevel(int level) const {
    int n = 0;
    for (const Container* c : containerPool.usingList)
        n += c->level == level && c->ItemGO.Get() != nullptr ? 1 : 0;
    char key[32];
    NameOf(level, key, true);
    const auto& idle = ObjectPool::Instance().poolDic;
    if (auto it = idle.find(std::string_view(key)); it != idle.end())
        for (const auto& ref : it->second)
            n += ref.Get() != nullptr ? 1 : 0;
    return n;
}

void ContainerMgr::MakeContainersAhead() {
    const int slots = ShipMgr::Instance().maxSlots;
    if (slots <= 0) return;
    std::array<int, CraneMgr::MAX_LEVEL + 1> cranesOfLevel{};
    int cranes = 0;
    for (const auto& [level, list] : CraneMgr::Instance().InfoDic())
        if (level >= 0 && level <= CraneMgr::MAX_LEVEL) {
            cranesOfLevel[static_cast<size_t>(level)] += static_cast<int>(list.size());
            cranes += static_cast<int>(list.size());
        }
    // Models are shared by all levels, so the deck part counts once: 2 cranes of one level and 1
    // of another ask for one deck part plus three crane parts.
    containerPool.Reserve(static_cast<size_t>(Bound(slots, cranes)));
    ObjectPool& pool = ObjectPool::Instance();
    char key[32];
    for (int level = 0; level <= CraneMgr::MAX_LEVEL; ++level) {
        const int n = cranesOfLevel[static_cast<size_t>(level)];
        if (n == 0) continue;
        int& ahead = aheadOfLevel[static_cast<size_t>(level)];
        // A target never shrinks, so cranes merged away or smaller decks leave it as it was.
        ahead = std::max(ahead, Bound(slots, n));
        // Every one of them may be idle at once.
        NameOf(level, key, true);
        pool.poolDic[key].reserve(static_cast<size_t>(ahead));
        aheadDue = true;
    }
}

void ContainerMgr::MakeSomeAhead() {
    // Not while the game starts: the first frames of play have room for them.
    if (!aheadDue || GameStateMgr::Instance().curState != GameState::Main) return;
    WorldView* view = WorldMgr::Instance().GetCurWorldView();
    ObjectPool& pool = ObjectPool::Instance();
    // One budget serves the levels in ascending order: with 100 missing at level 0, this frame
    // takes 64, the next takes 36 and has 28 for later levels.
    int budget = MADE_A_FRAME;
    char name[32], key[32];
    for (int level = 0; level <= CraneMgr::MAX_LEVEL && budget > 0; ++level) {
        const int missing = aheadOfLevel[static_cast<size_t>(level)] - MadeOfLevel(level);
        if (missing <= 0) continue;
        const int n = std::min(missing, budget);
        NameOf(level, name, false);
        NameOf(level, key, true);
        const int idle = pool.IdleCount(key);
        // The count passed is a total for the idle list, not an increase: 10 idle and 20 more
        // wanted asks for 30.
        pool.Reserve(FOLDER, name, view ? view->OtherRoot : nullptr, idle + n);
        budget -= n;
    }
    // A batch left over: nothing was missing any more.
    if (budget > 0) aheadDue = false;
}
