#pragma once
// A drawn rectangle, plain or with a sprite, in a colour, optionally with rounded corners. Content names
// the sprite by atlas and name; the game resolves that name to a loaded sprite and sets `sprite`, so the
// toolkit never loads images itself.

#include "engine/content/Sprite.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace qs {

class Image final : public Graphic {
    QS_COMPONENT(Image)
public:
    std::string spriteAtlas; // from content, e.g. "Atlas/UI"
    std::string spriteName;  // from content, e.g. "coin_02"
    SpritePtr sprite;        // set by the game
    // Radius of the corners in canvas units (reference pixels); 0 draws square corners.
    float cornerRadius = 0;
    // Draw the sprite at its own aspect ratio, fitted inside the rectangle.
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's pixels; nothing happens without a sprite.
    void SetNativeSize();

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;
};

} // namespace qs
