#pragma once
// Scene files: {"roots": [node, ...]}, each root a template node (see Template.h). Loading a scene
// makes every root in the current scene, in file order.

#include "engine/content/Template.h"

#include <string_view>

namespace qs {

// Loads and makes the scene at `resourcePath`; false (with `error` set) when it is missing or malformed,
// in which case nothing is made.
bool LoadSceneFile(std::string_view resourcePath, std::string& error);

} // namespace qs
