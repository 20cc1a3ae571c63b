#pragma once
// The idle objects of one pool key, oldest first. Taking the oldest moves a start mark instead of
// shifting the rest; the taken places are given back in one move when the storage would otherwise
// grow, so a queue reserved to its largest size never allocates.

#include "engine/scene/GameObject.h"

#include <vector>

class IdleQueue {
public:
    using const_iterator = std::vector<qs::Ref<qs::GameObject>>::const_iterator;

    const_iterator begin() const { return items.cbegin() + static_cast<std::ptrdiff_t>(head); }
    const_iterator end() const { return items.cend(); }
    size_t size() const { return items.size() - head; }
    bool empty() const { return head == items.size(); }
    const qs::Ref<qs::GameObject>& front() const { return items[head]; }

    void push_back(qs::Ref<qs::GameObject> go) {
        if (head != 0 && items.size() == items.capacity()) Compact();
        items.push_back(go);
    }
    void pop_front() {
        if (++head == items.size()) {
            items.clear();
            head = 0;
        }
    }
    // Room for `count` idle objects at once.
    void reserve(size_t count) {
        Compact();
        items.reserve(count);
    }

private:
    void Compact() {
        items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }

    std::vector<qs::Ref<qs::GameObject>> items;
    size_t head = 0;
};
