#pragma once
// Singletons of the program. Managers are plain singletons made on first use that live for the whole
// process; components of which the game needs exactly one are scene singletons, found in the scene or
// made on demand. Tests can reset every plain singleton to start from a fresh program state.

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <vector>

// Marks plain singletons.
class ISingleton {
public:
    virtual ~ISingleton() = default;
};

namespace singleton_detail {
// Resets registered by every singleton type when its instance is first made, newest first on reset.
std::vector<void (*)()>& Resets();
} // namespace singleton_detail

// Destroys every plain singleton; the next access of each makes a fresh one. For tests only: the game
// itself never releases a singleton.
void ResetAllSingletons();

template <typename T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        if (!_instance) {
            _instance.reset(new T());
            singleton_detail::Resets().push_back(&ResetInstance);
        }
        return *_instance;
    }
    static bool HasInstance() { return _instance != nullptr; }

protected:
    Singleton() = default;

private:
    static void ResetInstance() { _instance.reset(); }
    static inline std::unique_ptr<T> _instance;
};

// A scene component of which the game keeps one. `T` declares QS_COMPONENT(T) so that the object it
// makes on demand is named after the type.
template <typename T>
class SingletonMonoBehavior : public qs::Component {
public:
    static T* Instance() {
        T* current = _Instance.Get();
        if (current == nullptr) {
            current = qs::Scene::Current().FindComponentOfType<T>();
            if (current == nullptr) {
                qs::GameObject* go = qs::GameObject::Create(T::TypeName);
                current = go->AddComponent<T>();
            }
            _Instance = current;
        }
        return current;
    }
    static bool HasLiveInstance() { return _Instance.Get() != nullptr; }

protected:
    // The duplicate check: a later component of the type removes itself and its object.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!_Instance.Get()) _Instance = self;
        if (Instance() != self) {
            qs::log::Warn(std::string("has instance destory ") + T::TypeName);
            qs::GameObject::Destroy(&gameObject());
        }
    }

private:
    static inline qs::Ref<T> _Instance;
};
