#include "engine/content/Template.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace qs {
namespace {

bool Vec3Of(const nlohmann::json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

bool ReadVec3(const nlohmann::json& j, const char* key, Vec3& out, std::string& error,
              const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!Vec3Of(*it, out)) {
        error = where + ": \"" + key + "\" must be an array of three numbers";
        return false;
    }
    return true;
}

// Checks one component entry with a component of its type, which keeps what it read, and moves the
// entry's fields into the node.
bool AddComponent(nlohmann::json& c, TemplateNode& node, const std::string& where, std::string& error) {
    auto type = c.is_object() ? c.find("type") : c.end();
    if (!c.is_object() || type == c.end() || !type->is_string()) {
        error = where + ": a component needs a \"type\"";
        return false;
    }
    std::string typeName = type->get<std::string>();
    auto probe = ComponentRegistry::Create(typeName);
    if (!probe) {
        error = where + ": unknown component type \"" + typeName + "\"";
        return false;
    }
    std::string fieldError;
    if (!probe->LoadFields(c, fieldError)) {
        error = where + ": " + typeName + ": " + fieldError;
        return false;
    }
    // The type is kept beside the fields; a template holds thousands of these.
    c.erase(type);
    node.components.push_back(ComponentDesc::OfFields(std::move(typeName), std::move(c), std::move(probe)));
    return true;
}

// An entry `{"type": T, ...}` whose type reads its fields straight from the text; nothing (with `in`
// where it was) when the type has no such reader or it leaves the entry to the JSON.
std::unique_ptr<Component> ReadEntryText(JsonCursor& in, std::string& typeName) {
    const size_t start = in.Mark();
    std::string_view key, type;
    std::unique_ptr<Component> c;
    if (in.Take('{') && in.PlainString(key) && key == "type" && in.Take(':') && in.PlainString(type)) {
        typeName.assign(type);
        c = ComponentRegistry::CreateTextReader(type);
    }
    if (c && c->ReadFieldsText(in) && in.Take('}')) return c;
    in.Rewind(start);
    return nullptr;
}

// Each component's fields are moved out of `j` into the node, so that a template and the JSON it came
// from are never both whole in memory.
bool ParseNode(nlohmann::json& j, TemplateNode& node, const std::string& parentPath, std::string& error) {
    if (!j.is_object()) {
        error = (parentPath.empty() ? std::string("root") : parentPath) + ": a node must be an object";
        return false;
    }
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = (parentPath.empty() ? std::string("root") : parentPath + "/?") + ": a node needs a \"name\"";
        return false;
    }
    node.name = name->get<std::string>();
    std::string where = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    if (auto a = j.find("active"); a != j.end()) {
        if (!a->is_boolean()) {
            error = where + ": \"active\" must be true or false";
            return false;
        }
        node.active = a->get<bool>();
    }
    if (auto l = j.find("layer"); l != j.end()) {
        if (!l->is_number_integer()) {
            error = where + ": \"layer\" must be an integer";
            return false;
        }
        node.layer = l->get<int>();
    }
    if (!ReadVec3(j, "position", node.position, error, where) ||
        !ReadVec3(j, "rotation", node.rotation, error, where) ||
        !ReadVec3(j, "scale", node.scale, error, where))
        return false;

    if (auto comps = j.find("components"); comps != j.end()) {
        if (!comps->is_array()) {
            error = where + ": \"components\" must be an array";
            return false;
        }
        node.components.reserve(comps->size());
        for (auto& c : *comps)
            if (!AddComponent(c, node, where, error)) return false;
    }
    if (auto kids = j.find("children"); kids != j.end()) {
        if (!kids->is_array()) {
            error = where + ": \"children\" must be an array";
            return false;
        }
        node.children.reserve(kids->size());
        for (auto& k : *kids) {
            node.children.emplace_back();
            if (!ParseNode(k, node.children.back(), where, error)) return false;
        }
    }
    return true;
}

// ParseNode's reading straight from the text, without the JSON of the nodes themselves: only the
// components' fields are made into JSON values, or read from the text by the components that can.
// Whatever ParseNode would refuse, a key of the node given twice, children before the node's name,
// or text outside the plain subset returns false, and the text is then read the long way, which
// says what is wrong. Keys that ParseNode does not look at are read and dropped, as it drops them.
bool ReadNode(JsonCursor& in, TemplateNode& node, int depth) {
    enum Key { NAME, ACTIVE, LAYER, POSITION, ROTATION, SCALE, COMPONENTS, CHILDREN, OTHER };
    static constexpr std::string_view KEYS[] = {"name",  "active",   "layer",      "position",
                                                "rotation", "scale", "components", "children"};
    if (depth > JsonCursor::MAX_DEPTH || !in.Take('{')) return false;
    unsigned seen = 0;
    // A refusal only sends the text the long way, which names the node, so no error is kept here.
    std::string unused;
    bool named = false;
    std::string_view key;
    nlohmann::json value;
    do {
        if (!in.PlainString(key) || !in.Take(':')) return false;
        int k = OTHER;
        for (int i = 0; i < OTHER; ++i)
            if (key == KEYS[i]) k = i;
        if (k != OTHER) {
            if (seen & (1u << k)) return false;
            seen |= 1u << k;
        }
        switch (k) {
        case NAME:
            if (!in.String(node.name) || node.name.empty()) return false;
            named = true;
            break;
        case ACTIVE:
            if (!in.Value(value, depth) || !value.is_boolean()) return false;
            node.active = value.get<bool>();
            break;
        case LAYER:
            if (!in.Value(value, depth) || !value.is_number_integer()) return false;
            node.layer = value.get<int>();
            break;
        case POSITION:
        case ROTATION:
        case SCALE: {
            Vec3& v = k == POSITION ? node.position : k == ROTATION ? node.rotation : node.scale;
            float f[3];
            if (!in.Floats(f, 3)) return false;
            v = {f[0], f[1], f[2]};
            break;
        }
        case COMPONENTS:
            if (!in.Take('[')) return false;
            if (in.Take(']')) break;
            do {
                const size_t start = in.Mark();
                std::string typeName;
                if (auto c = ReadEntryText(in, typeName)) {
                    node.components.push_back(
                        ComponentDesc::OfText(std::move(typeName), in.TextSince(start), std::move(c)));
                    continue;
                }
                nlohmann::json c;
                if (!in.Value(c, depth + 1) || !AddComponent(c, node, std::string(), unused)) return false;
            } while (in.Take(','));
            if (!in.Take(']')) return false;
            break;
        case CHILDREN:
            if (!named || !in.Take('[')) return false;
            if (in.Take(']')) break;
            do {
                node.children.emplace_back();
                if (!ReadNode(in, node.children.back(), depth + 2)) return false;
            } while (in.Take(','));
            if (!in.Take(']')) return false;
            break;
        default:
            if (!in.Value(value, depth)) return false;
        }
    } while (in.Take(','));
    return in.Take('}') && named;
}

void Build(const TemplatePtr& tmpl, const TemplateNode& node, GameObject& go) {
    go.sourceNode = &node;
    go.sourceTemplate = tmpl;
    go.layer = node.layer;
    Transform& t = go.transform();
    t.SetLocalPosition(node.position);
    t.SetLocalEulerAngles(node.rotation);
    t.SetLocalScale(node.scale);
    for (const auto& desc : node.components) {
        std::unique_ptr<Component> c = std::move(desc.loaded);
        if (!c && desc.model) c = desc.model->CopyFields();
        if (!c && !desc.text.empty()) {
            JsonCursor in(desc.text);
            std::string typeName;
            c = ReadEntryText(in, typeName);
            // The copies after this one copy it, where the type can.
            if (c && !desc.model)
                if (auto copy = c->CopyFields()) {
                    desc.model = std::move(c);
                    c = std::move(copy);
                }
        }
        if (!c) {
            c = ComponentRegistry::Create(desc.type);
            std::string error;
            if (!c || !c->LoadFields(desc.Fields(), error)) {
                log::Error("{}: {}: {}", tmpl->resourcePath, desc.type, c ? error : "unknown component type");
                continue;
            }
        }
        go.AddComponent(std::move(c));
    }
    for (const auto& childNode : node.children) {
        GameObject* child = GameObject::Create(childNode.name, &go.transform());
        child->SetActive(childNode.active);
        Build(tmpl, childNode, *child);
    }
}

void ReleaseLoaded(const TemplateNode& node) {
    for (const auto& desc : node.components) desc.loaded.reset();
    for (const auto& child : node.children) ReleaseLoaded(child);
}

} // namespace

ComponentDesc ComponentDesc::OfFields(std::string type, nlohmann::json fields, std::unique_ptr<Component> loaded) {
    ComponentDesc d;
    d.type = std::move(type);
    d.loaded = std::move(loaded);
    d.fields = std::move(fields);
    d.fieldsMade = true;
    return d;
}

ComponentDesc ComponentDesc::OfText(std::string type, std::string_view text, std::unique_ptr<Component> loaded) {
    ComponentDesc d;
    d.type = std::move(type);
    d.text = std::string(text);
    d.loaded = std::move(loaded);
    return d;
}

const nlohmann::json& ComponentDesc::Fields() const {
    if (!fieldsMade) {
        fieldsMade = true;
        // The text was read once already, so it is plain JSON.
        if (ReadPlainJson(text, fields) && fields.is_object()) fields.erase("type");
    }
    return fields;
}

TemplateLoad ParseTemplate(nlohmann::json json, std::string resourcePath) {
    TemplateLoad result;
    auto tmpl = std::make_shared<Template>();
    tmpl->resourcePath = std::move(resourcePath);
    if (!ParseNode(json, tmpl->root, "", result.error)) {
        result.status = TemplateStatus::Malformed;
        return result;
    }
    result.status = TemplateStatus::Ok;
    result.value = std::move(tmpl);
    return result;
}

TemplateLoad LoadTemplate(std::string_view resourcePath) {
    std::string text;
    if (Content::ReadJsonText(resourcePath, text) != Content::JsonStatus::Ok) return {};
    {
        auto tmpl = std::make_shared<Template>();
        JsonCursor in(text);
        if (ReadNode(in, tmpl->root, 0) && in.AtEnd()) {
            tmpl->resourcePath = std::string(resourcePath);
            TemplateLoad r;
            r.status = TemplateStatus::Ok;
            r.value = std::move(tmpl);
            return r;
        }
    }
    nlohmann::json j;
    std::string error;
    if (Content::ParseJson(text, j, error) != Content::JsonStatus::Ok) {
        TemplateLoad r;
        r.status = TemplateStatus::Malformed;
        r.error = error;
        return r;
    }
    return ParseTemplate(std::move(j), std::string(resourcePath));
}

GameObject* InstantiateNode(const TemplatePtr& tmpl, const TemplateNode& node, Transform* parent) {
    if (!tmpl) return nullptr;
    GameObject* root = GameObject::Create(node.name, parent);
    // Built inactive, so that no component wakes before every field of the tree is read.
    root->SetActive(false);
    Build(tmpl, node, *root);
    // A copy of one node leaves the rest of the tree's components loaded; they go with the first copy,
    // so they never outlive the scene they were read for.
    if (!tmpl->copied) {
        tmpl->copied = true;
        ReleaseLoaded(tmpl->root);
    }
    root->SetActive(node.active);
    return root;
}

GameObject* Instantiate(const TemplatePtr& tmpl, Transform* parent) {
    if (!tmpl) return nullptr;
    return InstantiateNode(tmpl, tmpl->root, parent);
}

} // namespace qs
