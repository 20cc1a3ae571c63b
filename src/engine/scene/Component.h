#pragma once
// Behaviour attached to a scene object. The scene calls, per component:
//   Awake       once, when its object is first active in the hierarchy (at once if it already is);
//   OnEnable    after Awake and each time the component becomes enabled and active;
//   Start       once, before its first Update (the frame after it was created, at the earliest);
//   Update      every frame while enabled and active, in creation order;
//   LateUpdate  every frame after all frame work;
//   OnDisable   when it stops being enabled and active, and before OnDestroy;
//   OnDestroy   when it or its object is destroyed (if it was ever awake).
//   OnTransformParentChanged  when its object moves under another parent.
// The application moments (quit, focus) reach every awake component.

#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace qs {

class GameObject;
class JsonCursor;
class Transform;

// Declares the type name of a component, used for lookups by name and for objects made on demand.
#define QS_COMPONENT(T)                                                                                      \
public:                                                                                                      \
    static constexpr const char* TypeName = #T;                                                              \
    const char* GetTypeName() const override {                                                               \
        return TypeName;                                                                                     \
    }                                                                                                        \
                                                                                                             \
private:

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    virtual const char* GetTypeName() const = 0;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const {
        return isEnabled && !IsDestroyed() && ownerActive != nullptr && *ownerActive;
    }

    // Reads the component's fields from content. Returns false with `error` set when a field is malformed.
    virtual bool LoadFields(const nlohmann::json& fields, std::string& error);
    // Reads the fields straight from content's text, for a type common enough to have a reader of its
    // own: `in` stands after the entry's type, and the reader takes each `, "field": value` up to the
    // closing brace, which it leaves. It returns true only for fields that LoadFields takes, with the
    // values LoadFields gives; anything else (a repeated or unknown field, a value out of range)
    // returns false, and the entry is loaded again from its JSON, which names what is wrong.
    virtual bool ReadFieldsText(JsonCursor& in);
    // A new component of the same type holding what LoadFields read into this one, for a type whose
    // fields are plain values; nothing for the others. Only for a component not yet on an object.
    virtual std::unique_ptr<Component> CopyFields() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    // Its object was moved under another parent.
    virtual void OnTransformParentChanged() {}

    // Whether this component takes per-frame calls at all; lets the scene skip the rest cheaply. Read
    // when the component is enabled, so the answer must not change over its life.
    virtual bool WantsUpdate() const { return true; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Transform;

    // Records what OnEnable/OnDisable report, and lists or unlists the component for frame calls.
    void SetReported(bool value);

    GameObject* owner = nullptr;
    // The owner's active-in-hierarchy flag, read through here so that the check above stays inline.
    const bool* ownerActive = nullptr;
    // Place in the scene's creation order, which is the order of its frame calls.
    uint32_t order = 0;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    // Enabled and active as far as OnEnable/OnDisable have reported.
    bool reportedEnabled = false;
};

} // namespace qs
