#pragma once
// Components that content tests name in their templates: one with a field read from content, and one
// whose Awake reads the fields of the others in its tree, to show that fields are loaded first.

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

class FieldProbe : public qs::Component {
    QS_COMPONENT(FieldProbe)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override {
        auto v = fields.find("value");
        if (v == fields.end()) return true;
        if (!v->is_number_integer()) {
            error = "\"value\" must be an integer";
            return false;
        }
        value = v->get<int>();
        return true;
    }

    int value = -1;
    bool awake = false;

protected:
    void Awake() override { awake = true; }
};

class ReaderProbe : public qs::Component {
    QS_COMPONENT(ReaderProbe)

public:
    // What the sibling's and the first child's FieldProbe held when this component woke.
    int siblingValue = -1;
    int childValue = -1;

protected:
    void Awake() override {
        if (auto* f = gameObject().GetComponent<FieldProbe>()) siblingValue = f->value;
        if (transform().childCount() > 0)
            if (auto* f = transform().GetChild(0)->gameObject().GetComponent<FieldProbe>())
                childValue = f->value;
    }
};

inline void RegisterTemplateTestComponents() {
    qs::ComponentRegistry::Register<FieldProbe>();
    qs::ComponentRegistry::Register<ReaderProbe>();
}
