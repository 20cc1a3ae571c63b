#include "engine/content/ComponentRegistry.h"

#include <map>
#include <string>

namespace qs {
namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}
} // namespace

void ComponentRegistry::Register(std::string_view name, Factory factory) {
    Factories()[std::string(name)] = factory;
}

bool ComponentRegistry::Has(std::string_view name) {
    return Factories().find(name) != Factories().end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Factories().find(name);
    if (it == Factories().end()) return nullptr;
    return it->second();
}

} // namespace qs
