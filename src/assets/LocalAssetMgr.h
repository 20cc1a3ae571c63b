#pragma once
// The one way the game reaches content by name: each loader adds its fixed folder to the name, loads
// the resource and, when it is missing (or malformed), logs the loader's error line and gives nothing.

#include "engine/content/Material.h"
#include "engine/content/Sprite.h"
#include "engine/content/Template.h"
#include "frame/Singleton.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    static constexpr const char* basic_prefab = "Prefab/";
    static constexpr const char* basic_ui = "ui/";
    static constexpr const char* basic_refdata = "refdata/";
    static constexpr const char* basic_music = "Sound/";
    static constexpr const char* basic_atlas = "Atlas/";

    // Object template at "Prefab/" + name.
    qs::TemplatePtr Load_Template(std::string_view name);
    // Screen element template at "ui/Prefab/" + name.
    qs::TemplatePtr Load_UITemplate(std::string_view name);
    // Window layout at "ui/Win_" + name.
    qs::TemplatePtr Load_UI(std::string_view name);
    // Sprite at "Atlas/{pack}/{name}".
    qs::SpritePtr Load_UISprite(std::string_view pack, std::string_view name);
    // Table text at "refdata/" + name, handed to `callback` (nothing after the error when missing).
    void Load_RefData(std::string_view name, const std::function<void(const std::string*)>& callback);
    // Audio clip at "Sound/" + name: the file of the clip.
    std::optional<std::filesystem::path> Load_Music(std::string_view name);

    // Asset kinds loaded from `path` + "/" + name.
    qs::SpritePtr Load_Sprite(std::string_view path, std::string_view name);
    std::shared_ptr<const qs::Material> Load_Material(std::string_view path, std::string_view name);
    std::shared_ptr<const qs::PhysicMaterial> Load_PhysicMaterial(std::string_view path,
                                                                  std::string_view name);
    // A JSON asset (clips, controllers and other data kinds read it into their own types).
    std::optional<nlohmann::json> Load_AssetJson(std::string_view path, std::string_view name);

private:
    qs::TemplatePtr LoadTemplateAt(const std::string& path, const char* missingText);
};
