#pragma once
// The idle items of a pool, oldest first. Taking the oldest moves a start mark instead of shifting the
// rest; the taken places are given back in one move when the storage would otherwise grow, so a queue
// reserved to its largest size never allocates.

#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class IdleQueue {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    const_iterator begin() const { return items.cbegin() + static_cast<std::ptrdiff_t>(head); }
    const_iterator end() const { return items.cend(); }
    size_t size() const { return items.size() - head; }
    bool empty() const { return head == items.size(); }
    const T& front() const { return items[head]; }

    void push_back(T item) {
        if (head != 0 && items.size() == items.capacity()) Compact();
        items.push_back(std::move(item));
    }
    void pop_front() {
        if (++head == items.size()) {
            items.clear();
            head = 0;
        }
    }
    // Room for `count` idle items at once.
    void reserve(size_t count) {
        Compact();
        items.reserve(count);
    }

private:
    void Compact() {
        items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }

    std::vector<T> items;
    size_t head = 0;
};
