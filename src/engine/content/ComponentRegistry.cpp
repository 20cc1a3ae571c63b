#include "engine/content/ComponentRegistry.h"

#include <map>
#include <string>

namespace qs {
namespace {

struct Entry {
    ComponentRegistry::Factory factory = nullptr;
    bool readsText = false;
};

std::map<std::string, Entry, std::less<>>& Factories() {
    static std::map<std::string, Entry, std::less<>> factories;
    return factories;
}

// The type asked for last: content names the same type many times in a row (a template's shapes),
// and one comparison then stands for the tree's walk.
struct LastFound {
    std::string name;
    Entry entry;
};

LastFound& Last() {
    static LastFound last;
    return last;
}

const Entry* Find(std::string_view name) {
    LastFound& last = Last();
    if (last.entry.factory != nullptr && name == last.name) return &last.entry;
    auto it = Factories().find(name);
    if (it == Factories().end()) return nullptr;
    last.name.assign(name);
    last.entry = it->second;
    return &last.entry;
}

} // namespace

void ComponentRegistry::Register(std::string_view name, Factory factory, bool readsText) {
    Factories()[std::string(name)] = {factory, readsText};
    Last() = {};
}

bool ComponentRegistry::Has(std::string_view name) {
    return Factories().find(name) != Factories().end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    const Entry* entry = Find(name);
    return entry != nullptr ? entry->factory() : nullptr;
}

std::unique_ptr<Component> ComponentRegistry::CreateTextReader(std::string_view name) {
    const Entry* entry = Find(name);
    return entry != nullptr && entry->readsText ? entry->factory() : nullptr;
}

} // namespace qs
