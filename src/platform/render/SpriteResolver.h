#pragma once
// Sprites of images that content names but the game has not loaded: `Image::sprite` is empty while
// `spriteName` is set. Each name is looked up once through the asset manager (which logs a missing
// one once); an image is looked up again only when its names change, so nothing repeats per frame.

#include "engine/content/Sprite.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace qs {
class Image;
}

namespace qs::render {

class SpriteResolver {
public:
    // The sprite to draw for `image`: its own, or the one its names resolve to (may be empty).
    const SpritePtr& Resolve(const Image& image);
    // Forgets images that were destroyed.
    void Sweep();
    void Clear();

private:
    struct Entry {
        std::string atlas;
        std::string name;
        SpritePtr sprite;
    };
    std::unordered_map<uint64_t, Entry> byImage;
    std::unordered_map<std::string, SpritePtr> byName;
};

} // namespace qs::render
