/*
 * Resolves sprites through two caches: one per live image, checked against its current names, and
 * behind it one per full sprite name, which outlives the images and is emptied only by Clear.
 */
#include "platform/render/SpriteResolver.h"

#include "assets/LocalAssetMgr.h"
#include "engine/ui/Image.h"

#include <string_view>

namespace qs::render {

// The reference may point into the image or its cache entry, so it must not be held across Sweep
// or Clear.
const SpritePtr& SpriteResolver::Resolve(const Image& image) {
    if (image.sprite || image.spriteName.empty()) return image.sprite;
    // Slot 3 at generation 2 gives 0x300000002; a new object in that slot has another generation
    // and so misses the old entry.
    const uint64_t key = (static_cast<uint64_t>(image.Slot()) << 32) | image.Generation();
    auto [it, added] = byImage.try_emplace(key);
    Entry& e = it->second;
    if (!added && e.atlas == image.spriteAtlas && e.name == image.spriteName) return e.sprite;
    e.atlas = image.spriteAtlas;
    e.name = image.spriteName;
    // Content names the atlas by its folder ("Atlas/UI") or by its pack ("UI").
    std::string_view pack = e.atlas;
    if (pack.starts_with(LocalAssetMgr::basic_atlas))
        pack.remove_prefix(std::string_view(LocalAssetMgr::basic_atlas).size());
    std::string full = std::string(pack) + "/" + e.name;
    auto found = byName.find(full);
    // An empty result is stored too, so a failed name is not loaded again until Clear.
    if (found == byName.end())
        found = byName.emplace(full, LocalAssetMgr::Instance().Load_UISprite(pack, e.name)).first;
    e.sprite = found->second;
    return e.sprite;
}

void SpriteResolver::Sweep() {
    std::erase_if(byImage, [](const auto& kv) {
        return Object::SlotGeneration(static_cast<uint32_t>(kv.first >> 32)) !=
               static_cast<uint32_t>(kv.first);
    });
}

void SpriteResolver::Clear() {
    byImage.clear();
    byName.clear();
}

} // namespace qs::render
