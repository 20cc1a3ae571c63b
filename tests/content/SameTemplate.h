#pragma once
// Whether two template trees are the same node for node: names, placement, components (with the
// text of their fields, which tells 1 from 1.0) and children, and that each component came with
// the component that checked it.

#include "engine/content/Template.h"

#include <gtest/gtest.h>
#include <string>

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
        if (ca.type != cb.type || ca.fields.dump() != cb.fields.dump())
            return differs(("component " + ca.type + " " + ca.fields.dump()).c_str());
        if (!ca.loaded || !cb.loaded) return differs("a component without its loaded copy");
    }
    if (a.children.size() != b.children.size()) return differs("child count");
    for (size_t i = 0; i < a.children.size(); ++i)
        if (auto r = SameTemplateNode(a.children[i], b.children[i], where); !r) return r;
    return ::testing::AssertionSuccess();
}
