#pragma once
// Caches loaded assets by name, one map per kind. A failed load is remembered as an empty entry, so
// a missing asset is looked for once and then gives nothing without trying again.

#include "assets/LocalAssetMgr.h"
#include "engine/anim/Clip.h"

#include <map>
#include <memory>
#include <string>

template <typename T>
using AssetDic = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

class AssetMgr : public Singleton<AssetMgr> {
public:
    qs::SpritePtr GetSprite(std::string_view path, std::string_view assetName);
    std::shared_ptr<const qs::Material> GetMaterial(std::string_view path, std::string_view assetName);
    std::shared_ptr<const qs::PhysicMaterial> GetPhysicMaterial(std::string_view path,
                                                                std::string_view assetName);

    // An animation clip; clips are shared and may gain events at run time, so they are not const.
    std::shared_ptr<qs::Clip> GetAnimClip(std::string_view path, std::string_view assetName);

    AssetDic<qs::Sprite> spriteDic;
    AssetDic<qs::Material> materialDic;
    AssetDic<qs::PhysicMaterial> physicMaterialDic;
    std::map<std::string, std::shared_ptr<qs::Clip>, std::less<>> animClipDic;

private:
    template <typename T, typename Load>
    std::shared_ptr<const T> GetCached(AssetDic<T>& dic, std::string_view assetName, Load&& load) {
        auto it = dic.find(assetName);
        if (it != dic.end()) return it->second;
        auto value = load();
        dic.emplace(std::string(assetName), value);
        return value;
    }
};
