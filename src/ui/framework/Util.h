#pragma once
// Small helpers the screens use: finding their elements by path, attaching pointer handlers, and
// setting one property of one component.

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <string_view>

class Util {
public:
    // The component T of the descendant of `obj` at `path` ("Root/btnSell"); nothing if the path does
    // not exist or the object lacks T. An empty path means `obj` itself.
    template <typename T>
    static T* GetChildControl(qs::GameObject* obj, std::string_view path) {
        qs::GameObject* go = GetChild(obj, path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static qs::GameObject* GetChild(qs::GameObject* obj, std::string_view path);

    // Adds `action` to the trigger's entry for `eventType`, making the entry when there is none.
    static qs::HandlerId AddListener(qs::EventTrigger* eventTrigger, qs::PointerEventType eventType,
                                     qs::EventTrigger::Callback::Handler action, const void* owner = nullptr);
    static void RemoveListener(qs::EventTrigger* eventTrigger, qs::PointerEventType eventType,
                               qs::HandlerId action);

    // Gives the image the sprite "Atlas/{atlasName}/{spriteName}" (none, with an error line, when it is
    // missing); with `setNative` the image takes the sprite's own size.
    static void SetSprite(qs::Image* image, std::string_view spriteName, std::string_view atlasName,
                          bool setNative);

    // Shows the current language's text for `key` on the label, if there is one.
    static void SetLangText(qs::Text* text, std::string_view key);

    template <typename... Args>
    static void SetTextFormat(qs::Text* text, fmt::format_string<Args...> format, Args&&... args) {
        if (text != nullptr) text->SetText(fmt::format(format, std::forward<Args>(args)...));
    }

    // "#RRGGBB" as an opaque colour; a text that does not parse logs "Hex <text> To Color Failed!" and
    // gives white.
    static qs::Color HexToColor(std::string_view hex);

    static void SetPosX(qs::GameObject* go, float x);
    static void SetPosY(qs::GameObject* go, float y);
    static void SetLocalPosX(qs::GameObject* go, float x);
    static void SetLocalPosY(qs::GameObject* go, float y);
    static void SetRectPosX(qs::GameObject* go, float x);
    static void SetScale(qs::GameObject* go, float scale);
    static void SetAlpha(qs::Graphic* graphic, float alpha);
    // Tweens the x (or y) of a rectangle's anchored position, the other coordinate left as it is
    // meanwhile (default ease); nothing without a rectangle.
    static qs::Tween TweenAnchoredX(qs::RectTransform* rt, float to, float duration);
    static qs::Tween TweenAnchoredY(qs::RectTransform* rt, float to, float duration);
};
