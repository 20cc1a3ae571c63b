/*
 * Makes a sprite from a PNG's path and size; the size comes from the image's header, and no pixels
 * are decoded here.
 */
#include "engine/content/Sprite.h"

#include "engine/content/Content.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace qs {

SpritePtr LoadSprite(std::string_view resourcePath) {
    auto file = Content::Locate(resourcePath, {".png"});
    if (!file) return nullptr;
    int w = 0, h = 0, channels = 0;
    // stbi_info returns zero when it cannot read the file as an image.
    if (!stbi_info(file->string().c_str(), &w, &h, &channels) || w <= 0 || h <= 0) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->resourcePath = std::string(resourcePath);
    sprite->file = *file;
    sprite->width = w;
    sprite->height = h;
    return sprite;
}

} // namespace qs
