/*
 * Gives screens shortcuts over transforms, images, texts, pointer triggers and tweens that
 * tolerate a missing target. GetChild returns null for an element that is not there, the setters
 * do nothing with a null, and the tween helpers return an empty tween. A screen can therefore pass
 * on the result of a lookup without checking it first.
 */
#include "ui/framework/Util.h"

#include "assets/LocalAssetMgr.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "template/LangMgr.h"

qs::GameObject* Util::GetChild(qs::GameObject* obj, std::string_view path) {
    if (obj == nullptr) return nullptr;
    if (path.empty()) return obj;
    qs::Transform* t = obj->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

qs::HandlerId Util::AddListener(qs::EventTrigger* eventTrigger, qs::PointerEventType eventType,
                                qs::EventTrigger::Callback::Handler action, const void* owner) {
    // Without a trigger the handler is dropped and the caller gets a default id.
    if (eventTrigger == nullptr) return {};
    return eventTrigger->AddListener(eventType, std::move(action), owner);
}

void Util::RemoveListener(qs::EventTrigger* eventTrigger, qs::PointerEventType eventType,
                          qs::HandlerId action) {
    if (eventTrigger != nullptr) eventTrigger->RemoveListener(eventType, action);
}

void Util::SetSprite(qs::Image* image, std::string_view spriteName, std::string_view atlasName,
                     bool setNative) {
    if (image == nullptr) return;
    qs::SpritePtr sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) qs::log::Error("Sprite is null {}/{}", atlasName, spriteName);
    // Assigned even when null, so a failed load clears the previous picture; the requested names
    // are recorded either way.
    image->sprite = sprite;
    image->spriteAtlas = std::string(atlasName);
    image->spriteName = std::string(spriteName);
    if (setNative && sprite) image->SetNativeSize();
}

qs::Color Util::HexToColor(std::string_view hex) {
    if (std::optional<qs::Color> c = qs::ParseColor(hex)) return *c;
    qs::log::Error("Hex " + std::string(hex) + " To Color Failed!");
    return qs::Color::White();
}

// Works on the world position; y and z are read first because the position is set as a whole.
void Util::SetPosX(qs::GameObject* go, float x) {
    if (go == nullptr) return;
    qs::Vec3 p = go->transform().position();
    go->transform().SetPosition({x, p.y, p.z});
}

void Util::SetPosY(qs::GameObject* go, float y) {
    if (go == nullptr) return;
    qs::Vec3 p = go->transform().position();
    go->transform().SetPosition({p.x, y, p.z});
}

// Relative to the parent, unlike SetPosX: under an unscaled, unrotated parent at x 100, a value of
// 5 puts the object at world x 105.
void Util::SetLocalPosX(qs::GameObject* go, float x) {
    if (go == nullptr) return;
    qs::Vec3 p = go->transform().localPosition();
    go->transform().SetLocalPosition({x, p.y, p.z});
}

void Util::SetLocalPosY(qs::GameObject* go, float y) {
    if (go == nullptr) return;
    qs::Vec3 p = go->transform().localPosition();
    go->transform().SetLocalPosition({p.x, y, p.z});
}

void Util::SetRectPosX(qs::GameObject* go, float x) {
    if (go == nullptr) return;
    if (auto* rt = qs::RectTransform::Of(*go)) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

void Util::SetScale(qs::GameObject* go, float scale) {
    if (go != nullptr) go->transform().SetLocalScale({scale, scale, scale});
}

void Util::SetAlpha(qs::Graphic* graphic, float alpha) {
    if (graphic != nullptr) graphic->SetAlpha(alpha);
}

namespace {
// Animates one coordinate as a float: axis 0 is x, any other value is y.
qs::Tween TweenAnchoredAxis(qs::RectTransform* rt, int axis, float to, float duration) {
    if (rt == nullptr) return {};
    return qs::TweenFloat(
        [rt, axis] { return axis == 0 ? rt->anchoredPosition().x : rt->anchoredPosition().y; },
        [rt, axis](float v) {
            // Read again at each step, so that a change to the other coordinate during the tween
            // survives; an x tween and a y tween can run together on one rectangle.
            qs::Vec2 p = rt->anchoredPosition();
            rt->SetAnchoredPosition(axis == 0 ? qs::Vec2{v, p.y} : qs::Vec2{p.x, v});
        },
        to, duration, rt);
}
} // namespace

qs::Tween Util::TweenAnchoredX(qs::RectTransform* rt, float to, float duration) {
    return TweenAnchoredAxis(rt, 0, to, duration);
}

qs::Tween Util::TweenAnchoredY(qs::RectTransform* rt, float to, float duration) {
    return TweenAnchoredAxis(rt, 1, to, duration);
}

// The label is given the text, not the key, so showing another language takes a new call.
void Util::SetLangText(qs::Text* text, std::string_view key) {
    if (text != nullptr) text->SetText(LangMgr::Instance().GetText(key));
}
