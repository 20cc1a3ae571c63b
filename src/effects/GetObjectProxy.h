#pragma once
// Lets a template name one of its own objects: `object1` is given in content as a "/" path below the
// object that carries this component (the crane's hook box, for instance).

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class GetObjectProxy : public qs::Component {
    QS_COMPONENT(GetObjectProxy)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;
    // The named object; nothing when the path does not lead to one.
    qs::GameObject* object1();
    void SetObject1(qs::GameObject* go) { target = go; }

    std::string object1Path;

protected:
    bool WantsUpdate() const override { return false; }

private:
    qs::Ref<qs::GameObject> target;
};
