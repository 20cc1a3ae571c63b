#pragma once
// Content: the data files under content/, addressed by resource path without extension
// ("Prefab/Crane/Crane_1", "refdata/units", "ui/Win_MainWindow"). Each kind has its file ending:
// templates, layouts, clips and scenes are JSON (".json"), tables are text (no ending, or ".txt"),
// sprites are PNG (".png"). A resource path may not leave the content folder.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

class Content {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file of a resource with one of the given endings, if it exists.
    static std::optional<std::filesystem::path> Locate(std::string_view resourcePath,
                                                       std::initializer_list<std::string_view> endings);
    static bool Exists(std::string_view resourcePath, std::initializer_list<std::string_view> endings);

    // Text of a table or other text resource; nothing when absent.
    static std::optional<std::string> LoadText(std::string_view resourcePath);

    enum class JsonStatus { Ok, Missing, Malformed };
    // A JSON resource. `error` tells what was malformed (with the line) when the status says so.
    static JsonStatus LoadJson(std::string_view resourcePath, nlohmann::json& out, std::string& error);
    // LoadJson's two steps, for a reader of its own: the resource's text (Ok or Missing), and the
    // text parsed (Ok or Malformed).
    static JsonStatus ReadJsonText(std::string_view resourcePath, std::string& text);
    static JsonStatus ParseJson(std::string_view text, nlohmann::json& out, std::string& error);

private:
    static std::filesystem::path& RootSlot();
};

} // namespace qs
