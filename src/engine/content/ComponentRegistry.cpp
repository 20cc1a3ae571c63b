#include "engine/content/ComponentRegistry.h"

#include <map>
#include <string>

namespace qs {
namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

// The type asked for last: content names the same type many times in a row (a template's shapes),
// and one comparison then stands for the tree's walk.
struct LastFound {
    std::string name;
    ComponentRegistry::Factory factory = nullptr;
};

LastFound& Last() {
    static LastFound last;
    return last;
}

} // namespace

void ComponentRegistry::Register(std::string_view name, Factory factory) {
    Factories()[std::string(name)] = factory;
    Last() = {};
}

bool ComponentRegistry::Has(std::string_view name) {
    return Factories().find(name) != Factories().end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    LastFound& last = Last();
    if (last.factory != nullptr && name == last.name) return last.factory();
    auto it = Factories().find(name);
    if (it == Factories().end()) return nullptr;
    last.name.assign(name);
    last.factory = it->second;
    return it->second();
}

} // namespace qs
