#pragma once
// The children of a scene object, or the roots of a scene, in sibling order, owned by the list. Taking
// one out leaves a hole instead of shifting the rest, so a long list (the pool's idle objects, say)
// gives up any member in constant time; the holes are closed, keeping the order, before the list is
// read again or when it would have to grow. Readers therefore always see the list as if each member
// had been erased when it was taken.

#include <cstddef>
#include <memory>
#include <vector>

namespace qs {

class GameObject;

class ChildList {
public:
    using Owned = std::unique_ptr<GameObject>;
    using const_iterator = std::vector<Owned>::const_iterator;

    ChildList() = default;
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    size_t size() const {
        Close();
        return items.size();
    }
    bool empty() const { return size() == 0; }
    const Owned& operator[](size_t index) const {
        Close();
        return items[index];
    }
    const Owned& back() const {
        Close();
        return items.back();
    }
    const_iterator begin() const {
        Close();
        return items.cbegin();
    }
    const_iterator end() const {
        Close();
        return items.cend();
    }

    // Appends `go`, which must not be in a list.
    void PushBack(Owned go);
    // Puts `go` at `index` (clamped to the end), shifting the later ones.
    void Insert(size_t index, Owned go);
    // Takes `go` out of the list; empty when it is not a member.
    Owned Take(const GameObject* go);
    // The place of `go` among the members, or -1.
    int IndexOf(const GameObject* go) const;

private:
    void Close() const {
        if (holes != 0) CloseHoles();
    }
    void CloseHoles() const;
    // Members record their place in `items`, holes included, which is kept valid by every change.
    void Renumber(size_t from) const;

    mutable std::vector<Owned> items;
    mutable size_t holes = 0;
};

} // namespace qs
