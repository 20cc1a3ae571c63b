/*
 * Answers asset requests from per-kind maps and turns to LocalAssetMgr only when a name is not
 * there yet. The asset name alone is the key, so the path matters only on the first request for a
 * name. Sprites and materials share GetCached, while clips are parsed from JSON here before they
 * are stored.
 */
#include "assets/AssetMgr.h"

#include "engine/core/Log.h"

qs::SpritePtr AssetMgr::GetSprite(std::string_view path, std::string_view assetName) {
    return GetCached(spriteDic, assetName,
                     [&] { return LocalAssetMgr::Instance().Load_Sprite(path, assetName); });
}

std::shared_ptr<const qs::Material> AssetMgr::GetMaterial(std::string_view path, std::string_view assetName) {
    return GetCached(materialDic, assetName,
                     [&] { return LocalAssetMgr::Instance().Load_Material(path, assetName); });
}

std::shared_ptr<const qs::PhysicMaterial> AssetMgr::GetPhysicMaterial(std::string_view path,
                                                                      std::string_view assetName) {
    return GetCached(physicMaterialDic, assetName,
                     [&] { return LocalAssetMgr::Instance().Load_PhysicMaterial(path, assetName); });
}

std::shared_ptr<qs::Clip> AssetMgr::GetAnimClip(std::string_view path, std::string_view assetName) {
    auto it = animClipDic.find(assetName);
    if (it != animClipDic.end()) return it->second;
    std::shared_ptr<qs::Clip> clip;
    // The clip stays null on both failures: a missing file is logged by the loader, a clip that
    // does not parse is logged here.
    if (auto json = LocalAssetMgr::Instance().Load_AssetJson(path, assetName)) {
        auto parsed = std::make_shared<qs::Clip>();
        std::string error;
        if (qs::ParseClip(*json, *parsed, error))
            clip = std::move(parsed);
        else
            qs::log::Error("content {}/{}: {}", path, assetName, error);
    }
    animClipDic.emplace(std::string(assetName), clip);
    return clip;
}
