#pragma once
// Hands out scene objects made from templates and takes them back for reuse, so play does not make
// and destroy objects. An object made from template N is named "N(Clone)", and it is pooled under
// the name it carries when it is recycled. Templates are keyed by name only, not by folder.

#include "assets/IdleQueue.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "frame/Singleton.h"

#include <map>
#include <string>
#include <vector>

class ObjectPool : public Singleton<ObjectPool> {
public:
    // Makes the pool root, the scene object "Pool".
    void Init();
    void Clear();

    qs::Transform* PoolTrans() const { return poolTrans.Get() ? &poolTrans.Get()->transform() : nullptr; }
    qs::Transform* GetTrans() const { return PoolTrans(); }

    // An object of template `templateName` (loaded from `path` + "/" + name when a path is given)
    // under `parentTrans`: an idle one if the pool has one, else a new copy. Nothing when the template
    // cannot be loaded.
    qs::GameObject* GetGO(std::string_view path, std::string_view templateName, qs::Transform* parentTrans,
                          bool isResetPos);
    qs::GameObject* Get(std::string_view templateName, qs::Transform* parentTrans, bool isResetPos) {
        return GetGO({}, templateName, parentTrans, isResetPos);
    }
    qs::GameObject* Get(std::string_view templateName, bool isResetPos) {
        return GetGO({}, templateName, PoolTrans(), isResetPos);
    }
    qs::GameObject* Get(std::string_view path, std::string_view templateName, qs::Transform* parentTrans,
                        bool isResetPos) {
        return GetGO(path, templateName, parentTrans, isResetPos);
    }
    qs::GameObject* Get(std::string_view path, std::string_view templateName, bool isResetPos) {
        return GetGO(path, templateName, PoolTrans(), isResetPos);
    }

    qs::GameObject* Recycle(qs::GameObject* o, bool isResetParent);
    // Makes objects of the template ahead, idle under `parentTrans`, until `count` of them wait in the
    // pool, so that play which takes at most that many at once never makes one.
    void Reserve(std::string_view path, std::string_view templateName, qs::Transform* parentTrans, int count);
    // The template `templateName` (from `path` + "/" + name when a path is given), loaded once and kept;
    // nothing when it cannot be loaded.
    qs::TemplatePtr TemplateOf(std::string_view path, std::string_view templateName);

    // How many objects wait idle under the pool key (a template's name + "(Clone)").
    int IdleCount(std::string_view key) const {
        auto it = poolDic.find(key);
        return it != poolDic.end() ? static_cast<int>(it->second.size()) : 0;
    }

    // Idle objects per pool key, oldest recycled first.
    std::map<std::string, IdleQueue<qs::Ref<qs::GameObject>>, std::less<>> poolDic;
    std::map<std::string, qs::TemplatePtr, std::less<>> GODic;
    std::map<std::string, std::vector<qs::Ref<qs::GameObject>>, std::less<>> allPoolDic;

private:
    // A new copy of the template, named for its pool, active.
    qs::GameObject* MakeGO(std::string_view path, std::string_view templateName, qs::Transform* parentTrans);

    qs::Ref<qs::GameObject> poolTrans;
    // The pool key of the fetch under way, kept so that reusing an idle object allocates nothing even
    // when the key is too long for the small-string buffer ("container_1(Clone)").
    std::string keyScratch;
};
