/*
 * Lends out scene objects made from templates and takes them back for reuse. The object's name
 * ties the two halves together: GetGO looks for idle objects under the template name plus
 * "(Clone)", and Recycle files an object under whatever name it has then. An object renamed while
 * in use therefore goes back to a different queue. Idle objects are inactive, and GetGO activates
 * them again.
 */
#include "assets/ObjectPool.h"

#include "assets/LocalAssetMgr.h"

void ObjectPool::Init() {
    qs::GameObject* root = qs::GameObject::Create("Pool");
    root->persistent = true;
    poolTrans = root;
}

void ObjectPool::Clear() {
    GODic.clear();
    poolDic.clear();
    allPoolDic.clear();
}

qs::TemplatePtr ObjectPool::TemplateOf(std::string_view path, std::string_view templateName) {
    if (auto known = GODic.find(templateName); known != GODic.end()) return known->second;
    std::string name =
        path.empty() ? std::string(templateName) : std::string(path) + "/" + std::string(templateName);
    qs::TemplatePtr tmpl = LocalAssetMgr::Instance().Load_Template(name);
    // Only successful loads are remembered, so a missing template is tried, and logged, again on
    // the next request.
    if (tmpl) GODic.emplace(std::string(templateName), tmpl);
    return tmpl;
}

qs::GameObject* ObjectPool::MakeGO(std::string_view path, std::string_view templateName,
                                   qs::Transform* parentTrans) {
    qs::TemplatePtr tmpl = TemplateOf(path, templateName);
    if (!tmpl) return nullptr;
    qs::GameObject* go = qs::Instantiate(tmpl, parentTrans);
    if (go != nullptr) go->SetName(std::string(templateName) + "(Clone)");
    return go;
}

qs::GameObject* ObjectPool::GetGO(std::string_view path, std::string_view templateName,
                                  qs::Transform* parentTrans, bool isResetPos) {
    // A member string is refilled so that its storage can be reused between calls.
    keyScratch.assign(templateName).append("(Clone)");
    qs::GameObject* go = nullptr;

    auto idle = poolDic.find(keyScratch);
    if (idle != poolDic.end()) {
        // An idle object destroyed by someone else is dropped from the pool.
        while (!idle->second.empty() && go == nullptr) {
            go = idle->second.front().Get();
            idle->second.pop_front();
        }
        if (go != nullptr) {
            // Named before it moves: the calls that moving makes may fetch again and reuse the key.
            if (go->name() != keyScratch) go->SetName(keyScratch);
            go->transform().SetParent(parentTrans, qs::WorldStays::Yes);
        }
    }
    if (go == nullptr) {
        go = MakeGO(path, templateName, parentTrans);
        if (go == nullptr) return nullptr;
    }
    // Scale is left as it was. Activation comes last, so the object is already in place when it
    // wakes.
    if (isResetPos) {
        go->transform().SetLocalPosition(qs::Vec3::Zero());
        go->transform().SetLocalEulerAngles(qs::Vec3::Zero());
    }
    go->SetActive(true);
    return go;
}

qs::GameObject* ObjectPool::Recycle(qs::GameObject* o, bool isResetParent) {
    if (o == nullptr) return nullptr;
    poolDic[o->name()].push_back(o);
    if (isResetParent) o->transform().SetParent(PoolTrans(), qs::WorldStays::Yes);
    o->SetActive(false);
    return o;
}

void ObjectPool::Reserve(std::string_view path, std::string_view templateName, qs::Transform* parentTrans,
                         int count) {
    std::string key = std::string(templateName) + "(Clone)";
    IdleQueue<qs::Ref<qs::GameObject>>& waiting = poolDic[key];
    // With 5 wanted and 2 waiting, 3 are made. The cast keeps the subtraction signed, so 8 waiting
    // gives -3 and an early return instead of a huge count.
    int missing = count - static_cast<int>(waiting.size());
    if (missing <= 0) return;
    waiting.reserve(static_cast<size_t>(count));
    // New ones only: the idle ones stay where they wait.
    for (int i = 0; i < missing; ++i) {
        qs::GameObject* go = MakeGO(path, templateName, parentTrans);
        if (go == nullptr) break;
        // Recycle finds the same queue through the name MakeGO gave; false leaves the object under
        // `parentTrans`.
        Recycle(go, false);
    }
}
