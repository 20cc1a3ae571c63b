#pragma once
// A list of components kept in creation order that the scene walks while the walk itself adds and
// removes entries. A removed entry leaves a hole until the next walk begins, and an entry added
// behind the walk's cursor waits for the next walk, so a walk visits exactly what a walk over every
// component in creation order would have visited.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qs {

class Component;

class ComponentList {
public:
    ComponentList() { entries.reserve(512); }

    // `order` is the component's place in creation order; each component has its own.
    void Add(Component* c, uint32_t order);
    void Remove(Component* c, uint32_t order);

    // Walks the list: `f(c)` for each entry present when the cursor reaches it. Returns at once when
    // a walk is already under way.
    template <typename F>
    void Walk(F&& f) {
        if (walking) return;
        Compact();
        walking = true;
        for (cursor = 0; cursor < entries.size(); ++cursor)
            if (Component* c = entries[cursor].component) f(c);
        walking = false;
    }
    size_t Size() const { return entries.size() - holes; }

private:
    struct Entry {
        uint32_t order;
        Component* component;
    };
    size_t Find(uint32_t order) const;
    void Compact();

    std::vector<Entry> entries;
    size_t holes = 0;
    size_t cursor = 0;
    bool walking = false;
};

} // namespace qs
