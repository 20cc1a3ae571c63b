/*
 * Looks up a content path on request and remembers the object found.
 */
#include "effects/GetObjectProxy.h"

#include "engine/content/FieldReader.h"

bool GetObjectProxy::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.String("object1", object1Path);
    return r.Finish();
}

qs::GameObject* GetObjectProxy::object1() {
    // A failed lookup is not remembered, so the next call tries again.
    if (target.Get() == nullptr && !object1Path.empty()) {
        qs::Transform* t = transform().Find(object1Path);
        if (t != nullptr) target = &t->gameObject();
    }
    return target.Get();
}
