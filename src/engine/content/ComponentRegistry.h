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

    // `readsText`: the type reads its fields straight from content's text (Component::ReadFieldsText).
    static void Register(std::string_view name, Factory factory, bool readsText = false);
    // A type says that it reads its fields from the text with `static constexpr bool READS_TEXT = true`.
    template <typename T>
    static void Register() {
        constexpr bool readsText = [] {
            if constexpr (requires { T::READS_TEXT; })
                return T::READS_TEXT;
            else
                return false;
        }();
        Register(T::TypeName, [] { return std::unique_ptr<Component>(new T()); }, readsText);
    }
    static bool Has(std::string_view name);
    // A new component of the named type, not yet on any object; nothing for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
    // The same, only for a type that reads its fields from the text: the others are never made for
    // nothing (some reach the game's systems when they go).
    static std::unique_ptr<Component> CreateTextReader(std::string_view name);
};

} // namespace qs
