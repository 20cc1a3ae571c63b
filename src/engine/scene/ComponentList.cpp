/*
 * Keeps entries sorted by creation order, so that Add and Remove find their place by binary
 * search, and lets both be called during a walk.
 */
#include "engine/scene/ComponentList.h"

#include <algorithm>

namespace qs {

size_t ComponentList::Find(uint32_t order) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), order,
                               [](const Entry& e, uint32_t o) { return e.order < o; });
    return static_cast<size_t>(it - entries.begin());
}

void ComponentList::Add(Component* c, uint32_t order) {
    size_t at = Find(order);
    if (at < entries.size() && entries[at].order == order) {
        // The hole this component left earlier in the frame takes it back without moving the others.
        if (entries[at].component == nullptr) --holes;
        entries[at].component = c;
        return;
    }
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, c});
    // An insertion at or before the cursor shifts the current entry; with the cursor at 2,
    // inserting at 1 moves it to 3, so that entry is not visited twice.
    if (walking && at <= cursor) ++cursor;
}

void ComponentList::Remove(Component* c, uint32_t order) {
    size_t at = Find(order);
    if (at >= entries.size() || entries[at].component != c) return;
    // Erasing here would shift later entries and make a walk skip one.
    entries[at].component = nullptr;
    ++holes;
}

void ComponentList::Compact() {
    if (holes == 0) return;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.component == nullptr; }),
                  entries.end());
    holes = 0;
}

} // namespace qs
