#pragma once
// Recycles plain objects of one ComponentItem type. Items are never released: a recycled item waits
// for the next Get of its pool.

#include "assets/ComponentItem.h"
#include "assets/IdleQueue.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

template <typename T>
class BaseComponentPool {
    static_assert(std::is_base_of_v<ComponentItem, T>);

public:
    BaseComponentPool() = default;
    BaseComponentPool(const BaseComponentPool&) = delete;
    BaseComponentPool& operator=(const BaseComponentPool&) = delete;

    T* Get() {
        componentCache = nullptr;
        T* item;
        if (waitList.empty()) {
            owned.push_back(std::make_unique<T>());
            item = owned.back().get();
        } else {
            item = waitList.front();
            waitList.pop_front();
        }
        usingList.push_back(item);
        componentCache = item;
        item->Show();
        return item;
    }

    // Makes items ahead until the pool owns `count`, and room for that many in its lists, so that
    // holding up to `count` at once never allocates.
    void Reserve(size_t count) {
        usingList.reserve(count);
        waitList.reserve(count);
        owned.reserve(count);
        while (owned.size() < count) {
            owned.push_back(std::make_unique<T>());
            waitList.push_back(owned.back().get());
        }
    }

    void Recycle(T* componentItem) {
        // From the back: the item given back is most often one of the last taken. An item is in the
        // list once, so this finds the same place as a search from the front.
        auto it = std::find(usingList.rbegin(), usingList.rend(), componentItem);
        if (it == usingList.rend()) {
            qs::log::Error("Recycle Error");
            return;
        }
        usingList.erase(std::next(it).base());
        waitList.push_back(componentItem);
        componentItem->ClearData();
    }

    std::vector<T*> usingList;
    IdleQueue<T*> waitList;
    T* componentCache = nullptr;

private:
    std::vector<std::unique_ptr<T>> owned;
};
