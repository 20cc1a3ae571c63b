#pragma once
// Templates: trees of named nodes, each with its local placement, its components and its children,
// read from JSON content (the format is described in docs/content.md). Copying a template makes a
// live object tree; every component reads its fields before any of them wakes.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qs {

class GameObject;
class Transform;

class ComponentDesc {
public:
    // An entry read as JSON, its type taken out of the fields.
    static ComponentDesc OfFields(std::string type, nlohmann::json fields, std::unique_ptr<Component> loaded);
    // An entry whose component read its fields straight from `text`, the entry's whole object.
    static ComponentDesc OfText(std::string type, std::string_view text, std::unique_ptr<Component> loaded);

    std::string type;
    // The entry's text, kept where its component reads it directly (the second copy reads it again);
    // empty for an entry read as JSON.
    std::string text;
    // The component that checked the fields when the template was read, loaded from them: the
    // template's first copy takes it instead of loading the same fields again.
    mutable std::unique_ptr<Component> loaded;
    // What the second copy read from the text, where the type copies its fields: the copies after it
    // copy this one.
    mutable std::unique_ptr<Component> model;

    // The fields as JSON, without the type; made from the text when first asked for.
    const nlohmann::json& Fields() const;

private:
    mutable nlohmann::json fields;
    mutable bool fieldsMade = false;
};

struct TemplateNode {
    std::string name;
    bool active = true;
    Vec3 position{};
    Vec3 rotation{}; // Euler angles in degrees
    Vec3 scale{1, 1, 1};
    int layer = 0;
    std::vector<ComponentDesc> components;
    std::vector<TemplateNode> children;
};

struct Template {
    std::string resourcePath;
    TemplateNode root;
    // Set by the first copy, which also lets go of the loaded components it did not take.
    mutable bool copied = false;
};

using TemplatePtr = std::shared_ptr<const Template>;

enum class TemplateStatus { Ok, Missing, Malformed };

struct TemplateLoad {
    TemplateStatus status = TemplateStatus::Missing;
    TemplatePtr value;
    std::string error; // what was malformed, for the log
};

// Parses a template from JSON; every component type must be registered and its fields well formed.
TemplateLoad ParseTemplate(nlohmann::json json, std::string resourcePath);
// Loads the JSON resource at `resourcePath` and parses it.
TemplateLoad LoadTemplate(std::string_view resourcePath);

// Makes a copy of the template as a child of `parent` (a scene root when null), with the template's
// own local placement, and wakes it if the template's root is active.
GameObject* Instantiate(const TemplatePtr& tmpl, Transform* parent);
// The same for one node of a template (a copy of an object that was made from a template).
GameObject* InstantiateNode(const TemplatePtr& tmpl, const TemplateNode& node, Transform* parent);

} // namespace qs
