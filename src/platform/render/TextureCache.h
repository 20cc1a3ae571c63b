#pragma once
// GPU textures of UI sprites, read from their PNG files the first time a sprite is drawn, with their
// colour premultiplied by alpha (so filtered edges never darken) and mipmaps for icons drawn small.
// Entries hold their sprite, so a key never outlives the sprite it stands for. A file that cannot be
// read is logged once and the image draws as a plain rectangle.

#include "engine/content/Sprite.h"
#include "platform/render/Gl.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qs::render {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite's texture; 0 when there is none.
    GLuint Get(const SpritePtr& sprite);
    void Clear();
    size_t Count() const { return textures.size(); }

private:
    struct Entry {
        SpritePtr sprite;
        GLuint texture = 0;
    };
    std::unordered_map<const Sprite*, Entry> textures;
    // Two levels of a mip chain at a time, kept for the next sprite.
    std::vector<uint8_t> mipLevels[2];
};

} // namespace qs::render
