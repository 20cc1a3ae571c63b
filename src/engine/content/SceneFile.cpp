/*
 * Makes a scene in two passes: every root is parsed into a template, then each is instantiated in
 * file order with no parent.
 */
#include "engine/content/SceneFile.h"

#include "engine/content/Content.h"

#include <vector>

namespace qs {

bool LoadSceneFile(std::string_view resourcePath, std::string& error) {
    nlohmann::json j;
    switch (Content::LoadJson(resourcePath, j, error)) {
    case Content::JsonStatus::Missing:
        error = "no such scene";
        return false;
    case Content::JsonStatus::Malformed:
        return false;
    case Content::JsonStatus::Ok:
        break;
    }
    // Anything but an object yields end(), so the next test covers a wrong top level and a missing
    // key alike.
    auto roots = j.is_object() ? j.find("roots") : j.end();
    if (roots == j.end() || !roots->is_array()) {
        error = "a scene needs a \"roots\" array";
        return false;
    }
    // Parse every root before making any, so a malformed file makes nothing.
    std::vector<TemplatePtr> parsed;
    for (size_t i = 0; i < roots->size(); ++i) {
        // The root's JSON is moved out of `j`, not copied. Its index goes into the path: the
        // second root of "a" becomes "a#1".
        TemplateLoad load = ParseTemplate(std::move((*roots)[i]), std::string(resourcePath) + "#" + std::to_string(i));
        if (load.status != TemplateStatus::Ok) {
            error = load.error;
            return false;
        }
        parsed.push_back(load.value);
    }
    for (const TemplatePtr& t : parsed)
        Instantiate(t, nullptr);
    return true;
}

} // namespace qs
