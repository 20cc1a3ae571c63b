#include "assets/AssetMgr.h"

qs::SpritePtr AssetMgr::GetSprite(std::string_view path, std::string_view assetName) {
    return GetCached(spriteDic, assetName, [&] { return LocalAssetMgr::Instance().Load_Sprite(path, assetName); });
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
