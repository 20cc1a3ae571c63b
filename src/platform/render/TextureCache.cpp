#include "platform/render/TextureCache.h"

#include "engine/core/Log.h"
#include "platform/render/MipChain.h"

#include <stb/stb_image.h>

namespace qs::render {

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    for (auto& [key, e] : textures)
        if (e.texture != 0) glDeleteTextures(1, &e.texture);
    textures.clear();
}

GLuint TextureCache::Get(const SpritePtr& sprite) {
    if (!sprite) return 0;
    if (auto it = textures.find(sprite.get()); it != textures.end()) return it->second.texture;
    Entry& e = textures[sprite.get()];
    e.sprite = sprite;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(sprite->file.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        log::Error("renderer: cannot read the sprite {} ({})", sprite->resourcePath, sprite->file.string());
        return 0;
    }
    for (int i = 0; i < w * h; ++i) {
        stbi_uc* p = pixels + i * 4;
        const unsigned a = p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<stbi_uc>((p[k] * a + 127) / 255);
    }
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::span<const uint8_t> level(pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    int levelWidth = w, levelHeight = h;
    for (GLint index = 1; levelWidth > 1 || levelHeight > 1; ++index) {
        std::vector<uint8_t>& next = mipLevels[index % 2];
        HalveRgba(level, levelWidth, levelHeight, next, levelWidth, levelHeight);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, levelWidth, levelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     next.data());
        level = next;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);
    return e.texture;
}

} // namespace qs::render
