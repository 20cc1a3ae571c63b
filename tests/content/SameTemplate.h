#pragma once
// Whether two template trees are the same node for node: names, placement, components (with the
// text of their fields, which tells 1 from 1.0) and children, and that each component came with
// the component that checked it. Shapes, which may read their fields straight from the text, must
// also have read the same values.

#include "engine/content/Template.h"
#include "engine/visual/Shape.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

// Bit for bit; true for two components that are not shapes.
inline bool SameLoadedShape(const qs::Component* a, const qs::Component* b) {
    const auto* sa = dynamic_cast<const qs::Shape*>(a);
    const auto* sb = dynamic_cast<const qs::Shape*>(b);
    if (sa == nullptr || sb == nullptr) return sa == sb;
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (sa->profile.size() != sb->profile.size()) return false;
    for (size_t i = 0; i < sa->profile.size(); ++i)
        if (!same(sa->profile[i], sb->profile[i])) return false;
    return sa->kind == sb->kind && same(sa->size, sb->size) && same(sa->color, sb->color) &&
           sa->smooth == sb->smooth && same(sa->offset, sb->offset) && sa->segments == sb->segments &&
           sa->castShadow == sb->castShadow && sa->enabled() == sb->enabled();
}

inline ::testing::AssertionResult SameTemplateNode(const qs::TemplateNode& a, const qs::TemplateNode& b,
                                                   const std::string& at = "") {
    const std::string where = at + "/" + a.name;
    auto differs = [&](const char* what) { return ::testing::AssertionFailure() << where << ": " << what; };
    if (a.name != b.name) return differs("name");
    if (a.active != b.active || a.layer != b.layer) return differs("active or layer");
    if (!(a.position == b.position) || !(a.rotation == b.rotation) || !(a.scale == b.scale))
        return differs("placement");
    if (a.components.size() != b.components.size()) return differs("component count");
    for (size_t i = 0; i < a.components.size(); ++i) {
        const qs::ComponentDesc& ca = a.components[i];
        const qs::ComponentDesc& cb = b.components[i];
        if (ca.type != cb.type || ca.Fields().dump() != cb.Fields().dump())
            return differs(("component " + ca.type + " " + ca.Fields().dump()).c_str());
        if (!ca.loaded || !cb.loaded) return differs("a component without its loaded copy");
        if (!SameLoadedShape(ca.loaded.get(), cb.loaded.get()))
            return differs(("the shape loaded from " + ca.Fields().dump()).c_str());
    }
    if (a.children.size() != b.children.size()) return differs("child count");
    for (size_t i = 0; i < a.children.size(); ++i)
        if (auto r = SameTemplateNode(a.children[i], b.children[i], where); !r) return r;
    return ::testing::AssertionSuccess();
}
