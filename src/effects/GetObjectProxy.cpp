#include "effects/GetObjectProxy.h"

#include <nlohmann/json.hpp>

bool GetObjectProxy::LoadFields(const nlohmann::json& j, std::string& error) {
    auto it = j.find("object1");
    if (it == j.end()) return true;
    if (!it->is_string() || it->get<std::string>().empty()) {
        error = "\"object1\" must be the path of an object below this one";
        return false;
    }
    object1Path = it->get<std::string>();
    return true;
}

qs::GameObject* GetObjectProxy::object1() {
    if (target.Get() == nullptr && !object1Path.empty()) {
        qs::Transform* t = transform().Find(object1Path);
        if (t != nullptr) target = &t->gameObject();
    }
    return target.Get();
}
