#pragma once
// GPU textures of UI sprites, read from their PNG files the first time a sprite is drawn, with their
// colour premultiplied by alpha (so filtered edges never darken) and mipmaps for icons drawn small.
// Entries hold their sprite, so a key never outlives the sprite it stands for. A file that cannot be
// read is logged once and the image draws as a plain rectangle. Reading a PNG needs no GL: the sprites a
// first frame draws can be read ahead on a thread while the rest of that frame is drawn, and only given
// to GL when drawn.

#include "engine/content/Sprite.h"
#include "platform/render/Gl.h"

#include <cstdint>
#include <thread>
#include <unordered_map>
#include <utility>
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

    // Starts reading the pixels of those of `sprites` that have no texture yet on a thread of its own
    // (replacing what an earlier call read and nobody drew); Get takes them from there, waiting for the
    // thread the first time.
    void ReadAhead(std::vector<SpritePtr> sprites);
    // Drops the pixels read ahead that no Get has taken.
    void DropReadAhead();
    // The sprites read ahead that no Get has taken yet.
    size_t ReadAheadCount() const { return aheadAt.size(); }

private:
    struct Entry {
        SpritePtr sprite;
        GLuint texture = 0;
    };
    // A sprite's pixels with their colour premultiplied, and the levels of its mip chain after them.
    struct Pixels {
        SpritePtr sprite;
        bool read = false;
        std::vector<std::vector<uint8_t>> levels;
        std::vector<std::pair<int, int>> sizes;
    };
    static void Read(Pixels& pixels);
    GLuint Upload(Entry& e, const Pixels& pixels);

    std::unordered_map<const Sprite*, Entry> textures;
    std::vector<Pixels> ahead;
    std::unordered_map<const Sprite*, size_t> aheadAt;
    // Writes `ahead` until joined (by DropReadAhead at the latest, which the destructor calls).
    std::thread reader;
};

} // namespace qs::render
