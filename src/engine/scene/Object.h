#pragma once
// Base of everything the scene owns (objects and components), and the handles that refer to them.
// Each live object holds a slot in a process-wide table; destroying it advances the slot's generation,
// so a Ref to it reads as empty from then on, even after the slot is reused.

#include <cstdint>
#include <vector>

namespace qs {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsDestroyed() const { return destroyed; }
    uint32_t Slot() const { return slot; }
    uint32_t Generation() const { return generation; }

    // Current generation of a slot; a handle is live while its generation matches.
    static uint32_t SlotGeneration(uint32_t slot) { return generations[slot]; }

protected:
    // Marks the object destroyed and makes every handle to it read as empty.
    void MarkDestroyed();

private:
    static std::vector<uint32_t>& Slots();
    static std::vector<uint32_t>& FreeSlots();
    // Slots()'s storage, kept beside it so that checking a handle is one load, not a call. Constant
    // initialised: any slot a handle names was made by a constructor, which set it.
    static inline uint32_t* generations = nullptr;

    uint32_t slot;
    uint32_t generation;
    bool destroyed = false;
};

// A non-owning reference that can tell when its target was destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { *this = target; } // NOLINT: a Ref is made from a pointer wherever one is stored
    Ref& operator=(T* target) {
        ptr = target;
        if (target != nullptr) {
            slot = target->Slot();
            generation = target->Generation();
        }
        return *this;
    }
    T* Get() const {
        if (ptr == nullptr || Object::SlotGeneration(slot) != generation) return nullptr;
        return ptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { ptr = nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    T* ptr = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

} // namespace qs
