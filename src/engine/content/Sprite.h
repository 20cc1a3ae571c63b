#pragma once
// A sprite: an image resource by path, with its size in pixels. Pixels are read by the renderer.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace qs {

struct Sprite {
    std::string resourcePath;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// The PNG at `resourcePath`; nothing when it is absent or not a readable image.
SpritePtr LoadSprite(std::string_view resourcePath);

} // namespace qs
