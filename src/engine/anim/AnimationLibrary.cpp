/*
 * Loads clips and controllers by name from JSON resources and keeps them in one cache per kind.
 * Both loaders go the same way: look in the cache, read the JSON, parse it into a new object, and
 * store it only if that worked. A controller also has its clips resolved through
 * AnimationPlayer::ResolveClip, which by default leads back to LoadClip.
 */
#include "engine/anim/AnimationLibrary.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

#include <map>
#include <string>

namespace qs {
namespace {

// Ordered maps take a string_view key without building a string.
std::map<std::string, std::shared_ptr<Clip>, std::less<>>& Clips() {
    // Built on first use, so a load made while other files' statics are being initialised still
    // finds a ready map.
    static std::map<std::string, std::shared_ptr<Clip>, std::less<>> clips;
    return clips;
}

std::map<std::string, std::shared_ptr<Controller>, std::less<>>& Controllers() {
    static std::map<std::string, std::shared_ptr<Controller>, std::less<>> controllers;
    return controllers;
}

// The JSON of a resource; false (with the error logged) when it is missing or malformed.
bool LoadResource(const std::string& path, const char* kind, nlohmann::json& out) {
    std::string error;
    switch (Content::LoadJson(path, out, error)) {
    case Content::JsonStatus::Missing:
        log::Error("{} {} is missing", kind, path);
        return false;
    case Content::JsonStatus::Malformed:
        log::Error("{} {} is malformed: {}", kind, path, error);
        return false;
    case Content::JsonStatus::Ok:
        break;
    }
    return true;
}

} // namespace

std::shared_ptr<Clip> AnimationLibrary::LoadClip(std::string_view name) {
    auto& cache = Clips();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string path = "AnimationClip/" + std::string(name);
    nlohmann::json j;
    // Failures are not cached: the next request for the name reads the resource again and logs
    // again.
    if (!LoadResource(path, "animation clip", j)) return nullptr;
    auto clip = std::make_shared<Clip>();
    std::string error;
    if (!ParseClip(j, *clip, error)) {
        log::Error("animation clip {} is malformed: {}", path, error);
        return nullptr;
    }
    cache.emplace(std::string(name), clip);
    return clip;
}

std::shared_ptr<Controller> AnimationLibrary::LoadController(std::string_view name) {
    auto& cache = Controllers();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string path = "AnimationController/" + std::string(name);
    nlohmann::json j;
    if (!LoadResource(path, "animation controller", j)) return nullptr;
    auto controller = std::make_shared<Controller>();
    std::string error;
    if (!ParseController(j, *controller, error)) {
        log::Error("animation controller {} is malformed: {}", path, error);
        return nullptr;
    }
    // A state whose clip is missing plays nothing; the loader of the clip has said why.
    controller->ResolveClips(AnimationPlayer::ResolveClip);
    // A cached controller is returned without resolving its clips again, so a different
    // ResolveClip has to be in place before the first load.
    cache.emplace(std::string(name), controller);
    return controller;
}

void AnimationLibrary::Clear() {
    Clips().clear();
    Controllers().clear();
}

} // namespace qs
