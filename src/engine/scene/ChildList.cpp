/*
 * Keeps siblings in a vector where a null entry is a hole and each member's listIndex names its
 * entry. Take relies on that index to avoid a search, so each move of entries must be followed by
 * Renumber.
 */
#include "engine/scene/ChildList.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace qs {

// Defined here because unique_ptr needs the complete GameObject to delete it.
ChildList::~ChildList() = default;

void ChildList::PushBack(Owned go) {
    // Closing the holes first keeps the storage at the size the live members need.
    if (holes != 0 && items.size() == items.capacity()) CloseHoles();
    go->listIndex = items.size();
    items.push_back(std::move(go));
}

void ChildList::Insert(size_t index, Owned go) {
    Close();
    index = std::min(index, items.size());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(go));
    Renumber(index);
}

ChildList::Owned ChildList::Take(const GameObject* go) {
    if (go == nullptr) return nullptr;
    size_t index = go->listIndex;
    // A removed object keeps its old listIndex, so the entry itself must confirm membership.
    if (index >= items.size() || items[index].get() != go) return nullptr;
    Owned taken = std::move(items[index]);
    if (index + 1 == items.size()) {
        // Taking C from A, hole, C leaves just A, with no holes.
        items.pop_back();
        // Holes left at the end go with it.
        while (holes != 0 && !items.empty() && items.back() == nullptr) {
            items.pop_back();
            --holes;
        }
    } else {
        ++holes;
    }
    return taken;
}

int ChildList::IndexOf(const GameObject* go) const {
    if (go == nullptr) return -1;
    Close();
    size_t index = go->listIndex;
    return index < items.size() && items[index].get() == go ? static_cast<int>(index) : -1;
}

void ChildList::CloseHoles() const {
    auto first = std::find(items.begin(), items.end(), nullptr);
    const size_t from = static_cast<size_t>(first - items.begin());
    items.erase(std::remove(first, items.end(), nullptr), items.end());
    holes = 0;
    // Members before the first hole have not moved: in A, hole, C, D only C and D change, to 1 and
    // 2.
    Renumber(from);
}

void ChildList::Renumber(size_t from) const {
    for (size_t i = from; i < items.size(); ++i)
        items[i]->listIndex = i;
}

} // namespace qs
