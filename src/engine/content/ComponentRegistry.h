#pragma once
// Component types that content may name, by their type name. The engine and the game register their
// types once at start-up (explicitly: a static library would drop self-registering objects).

#include "engine/scene/Component.h"

#include <memory>
#include <string_view>

namespace qs {

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    static void Register(std::string_view name, Factory factory);
    template <typename T>
    static void Register() {
        Register(T::TypeName, [] { return std::unique_ptr<Component>(new T()); });
    }
    static bool Has(std::string_view name);
    // A new component of the named type, not yet on any object; nothing for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
};

} // namespace qs
