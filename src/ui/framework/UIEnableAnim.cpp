#include "ui/framework/UIEnableAnim.h"

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "frame/CoDelegator.h"

#include <nlohmann/json.hpp>

namespace {

bool ReadVec2(const nlohmann::json& j, const char* key, qs::Vec2& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        error = std::string("\"") + key + "\" must be an array of two numbers";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

qs::Routine EnableAnim(qs::Ref<UIEnableAnim> self) {
    UIEnableAnim* anim = self.Get();
    if (anim == nullptr) co_return;
    if (anim->animType == UIAnimType::Position && anim->rt != nullptr) anim->rt->SetAnchoredPosition(anim->StartPos);
    else if (anim->animType == UIAnimType::Scale) anim->transform().SetLocalScale(qs::Vec3::Zero());
    co_await qs::WaitSeconds{anim->DelayTime};
    anim = self.Get();
    if (anim == nullptr) co_return;
    if (anim->animType == UIAnimType::Position && anim->rt != nullptr) {
        qs::RectTransform* rt = anim->rt;
        qs::TweenVec2([rt] { return rt->anchoredPosition(); }, [rt](qs::Vec2 p) { rt->SetAnchoredPosition(p); },
                      anim->EndPos, anim->AnimTime, rt);
    } else if (anim->animType == UIAnimType::Scale) {
        qs::TweenLocalScale(&anim->gameObject(), qs::Vec3::One(), anim->AnimTime);
    }
}

} // namespace

bool UIEnableAnim::LoadFields(const nlohmann::json& j, std::string& error) {
    if (auto it = j.find("UIAnimType"); it != j.end()) {
        auto parsed = it->is_string() ? qs::EnumParse<UIAnimType>(it->get<std::string>()) : std::nullopt;
        if (!parsed) {
            error = "\"UIAnimType\" must be None, Scale or Position";
            return false;
        }
        animType = *parsed;
    }
    if (!ReadVec2(j, "StartPos", StartPos, error) || !ReadVec2(j, "EndPos", EndPos, error)) return false;
    for (auto [key, field] : {std::pair{"DelayTime", &DelayTime}, std::pair{"AnimTime", &AnimTime}}) {
        if (auto it = j.find(key); it != j.end()) {
            if (!it->is_number() || it->get<float>() < 0) {
                error = std::string("\"") + key + "\" must be a number of seconds, 0 or more";
                return false;
            }
            *field = it->get<float>();
        }
    }
    return true;
}

void UIEnableAnim::Awake() { rt = qs::RectTransform::Of(gameObject()); }

void UIEnableAnim::OnEnable() { CoDelegator::StartRoutine(EnableAnim(this)); }
