/*
 * Turns a name into a content path, asks the engine's loaders for the resource and logs when none
 * comes back. The named kinds put one of the fixed folders in front, while the general asset
 * loaders take the folder from the caller. No results are kept here, so each call loads and logs
 * again. Failure reaches the caller as a null pointer, an empty optional or a null callback
 * argument.
 */
#include "assets/LocalAssetMgr.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace {
// Adds no separator, because the folder constants already end in a slash: "Prefab/" and "Coin"
// give "Prefab/Coin".
std::string Join(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}
// Here the folder comes without its final slash: "a/b" and "c" give "a/b/c".
std::string AssetPath(std::string_view path, std::string_view name) {
    std::string s(path);
    s += "/";
    s += name;
    return s;
}
} // namespace

// A malformed template logs two lines, first the parser's reason and then the caller's
// `missingText` with the path; a missing one logs only the second.
qs::TemplatePtr LocalAssetMgr::LoadTemplateAt(const std::string& path, const char* missingText) {
    qs::TemplateLoad load = qs::LoadTemplate(path);
    if (load.status == qs::TemplateStatus::Malformed) qs::log::Error("content {}: {}", path, load.error);
    if (load.status != qs::TemplateStatus::Ok) {
        qs::log::Error(std::string(missingText) + path);
        return nullptr;
    }
    return load.value;
}

qs::TemplatePtr LocalAssetMgr::Load_Template(std::string_view name) {
    return LoadTemplateAt(Join(basic_prefab, name), "Failed Load_UIPrefab from ");
}

qs::TemplatePtr LocalAssetMgr::Load_UITemplate(std::string_view name) {
    return LoadTemplateAt(Join(std::string(basic_ui) + "Prefab/", name), "Failed Load_UIPrefab from ");
}

// The prefix belongs to the file name, not to a folder: "Shop" is looked for at "ui/Win_Shop".
qs::TemplatePtr LocalAssetMgr::Load_UI(std::string_view name) {
    return LoadTemplateAt(Join(std::string(basic_ui) + "Win_", name), "Failed UIPrb_Local from ");
}

qs::SpritePtr LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
    std::string path = std::string(basic_atlas) + std::string(pack) + "/" + std::string(name);
    qs::SpritePtr sprite = qs::LoadSprite(path);
    if (!sprite) qs::log::Error("Load_UISprite: sprite = " + path + ", failed!");
    return sprite;
}

void LocalAssetMgr::Load_RefData(std::string_view name,
                                 const std::function<void(const std::string*)>& callback) {
    std::string path = Join(basic_refdata, name);
    std::optional<std::string> text = qs::Content::LoadText(path);
    if (!text) qs::log::Error("Failed Load_RefData from " + path);
    // Runs before this function returns, and the pointer refers to a local string, so the callback
    // must copy what it wants to keep. A table that loads but is empty still arrives as a pointer
    // to an empty string; only a failed load gives null.
    if (callback) callback(text ? &*text : nullptr);
}

std::optional<std::filesystem::path> LocalAssetMgr::Load_Music(std::string_view name) {
    std::string path = Join(basic_music, name);
    // Names come without an extension; the lookup is given both of these. Only the location is
    // returned, the audio is not read here.
    auto file = qs::Content::Locate(path, {".wav", ".ogg"});
    if (!file) qs::log::Error("Failed Load_Music from " + path);
    return file;
}

qs::SpritePtr LocalAssetMgr::Load_Sprite(std::string_view path, std::string_view name) {
    std::string full = AssetPath(path, name);
    qs::SpritePtr sprite = qs::LoadSprite(full);
    if (!sprite) qs::log::Error("Failed Load_Asset from " + full);
    return sprite;
}

std::shared_ptr<const qs::Material> LocalAssetMgr::Load_Material(std::string_view path,
                                                                 std::string_view name) {
    std::string full = AssetPath(path, name);
    std::string error;
    auto m = qs::LoadMaterial(full, error);
    if (!m) {
        // A reason is logged only if the loader gave one; the general failure line follows in
        // either case.
        if (!error.empty()) qs::log::Error("content {}: {}", full, error);
        qs::log::Error("Failed Load_Asset from " + full);
    }
    return m;
}

std::shared_ptr<const qs::PhysicMaterial> LocalAssetMgr::Load_PhysicMaterial(std::string_view path,
                                                                             std::string_view name) {
    std::string full = AssetPath(path, name);
    std::string error;
    auto m = qs::LoadPhysicMaterial(full, error);
    if (!m) {
        if (!error.empty()) qs::log::Error("content {}: {}", full, error);
        qs::log::Error("Failed Load_Asset from " + full);
    }
    return m;
}

std::optional<nlohmann::json> LocalAssetMgr::Load_AssetJson(std::string_view path, std::string_view name) {
    std::string full = AssetPath(path, name);
    nlohmann::json j;
    std::string error;
    auto status = qs::Content::LoadJson(full, j, error);
    if (status == qs::Content::JsonStatus::Malformed) qs::log::Error("content {}: {}", full, error);
    if (status != qs::Content::JsonStatus::Ok) {
        qs::log::Error("Failed Load_Asset from " + full);
        return std::nullopt;
    }
    return j;
}
