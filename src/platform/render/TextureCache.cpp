/*
 * Turns sprite files into premultiplied, mipmapped GL textures, keyed by sprite pointer. Read
 * decodes a file and builds its mip chain without touching GL, so it can run either on the reader
 * thread or inside Get; Upload makes the GL calls and is reached through Get alone. Pixels read
 * ahead wait in `ahead`, and `aheadAt` gives each untaken sprite's index there. The reader thread
 * owns the elements of `ahead` until it is joined, so Get and DropReadAhead join before touching
 * them.
 */
#include "platform/render/TextureCache.h"

#include "engine/core/Log.h"
#include "platform/render/MipChain.h"

#include <stb/stb_image.h>

namespace qs::render {

namespace {

// Adding 127 rounds to the nearest value: 3 at alpha 128 is 1.506 and becomes 511 / 255 = 2, where
// plain division would give 1.
void Premultiply(stbi_uc* pixels, int w, int h) {
    for (int i = 0; i < w * h; ++i) {
        stbi_uc* p = pixels + i * 4;
        const unsigned a = p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<stbi_uc>((p[k] * a + 127) / 255);
    }
}

void SetSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void LogUnreadable(const Sprite& sprite) {
    log::Error("renderer: cannot read the sprite {} ({})", sprite.resourcePath, sprite.file.string());
}

} // namespace

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    DropReadAhead();
    for (auto& [key, e] : textures)
        if (e.texture != 0) glDeleteTextures(1, &e.texture);
    textures.clear();
}

void TextureCache::ReadAhead(std::vector<SpritePtr> sprites) {
    DropReadAhead();
#ifdef __EMSCRIPTEN__
    // The browser build has one thread: sprites are read when first drawn.
    (void)sprites;
#else
    for (SpritePtr& sprite : sprites) {
        // Skips null sprites, those with an entry already (failed ones too) and duplicates within
        // the list.
        if (!sprite || textures.contains(sprite.get()) || aheadAt.contains(sprite.get())) continue;
        aheadAt.emplace(sprite.get(), ahead.size());
        ahead.push_back({std::move(sprite), false, {}, {}});
    }
    if (ahead.empty()) return;
    reader = std::thread([this] {
        for (Pixels& pixels : ahead)
            Read(pixels);
    });
#endif
}

void TextureCache::DropReadAhead() {
    // Joined first, because the thread may still be writing into the vectors cleared next.
    if (reader.joinable()) reader.join();
    ahead.clear();
    aheadAt.clear();
}

void TextureCache::Read(Pixels& out) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(out.sprite->file.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) return;
    Premultiply(pixels, w, h);
    out.levels.emplace_back(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    out.sizes.emplace_back(w, h);
    stbi_image_free(pixels);
    // Continues down to 1x1: the mipmapped filter in SetSampling needs a complete chain.
    while (w > 1 || h > 1) {
        std::vector<uint8_t> next;
        HalveRgba(out.levels.back(), w, h, next, w, h);
        out.levels.push_back(std::move(next));
        out.sizes.emplace_back(w, h);
    }
    out.read = true;
}

GLuint TextureCache::Upload(Entry& e, const Pixels& pixels) {
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < pixels.levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, pixels.sizes[i].first,
                     pixels.sizes[i].second, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.levels[i].data());
    SetSampling();
    return e.texture;
}

GLuint TextureCache::Get(const SpritePtr& sprite) {
    if (!sprite) return 0;
    if (auto it = textures.find(sprite.get()); it != textures.end()) return it->second.texture;
    // The entry is made before reading, so a failed file keeps texture 0 and later calls return
    // that without reading or logging again.
    Entry& e = textures[sprite.get()];
    e.sprite = sprite;
    if (auto at = aheadAt.find(sprite.get()); at != aheadAt.end()) {
        if (reader.joinable()) reader.join();
        Pixels& pixels = ahead[at->second];
        aheadAt.erase(at);
        GLuint texture = 0;
        if (pixels.read)
            texture = Upload(e, pixels);
        else
            LogUnreadable(*sprite);
        // Frees these pixels at once but keeps the slot, since the indices in `aheadAt` must stay
        // valid until the last one is taken.
        pixels = {};
        if (aheadAt.empty()) ahead.clear();
        return texture;
    }
    Pixels pixels{sprite, false, {}, {}};
    Read(pixels);
    if (!pixels.read) {
        LogUnreadable(*sprite);
        return 0;
    }
    return Upload(e, pixels);
}

} // namespace qs::render
