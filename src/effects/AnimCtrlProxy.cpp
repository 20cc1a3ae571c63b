#include "effects/AnimCtrlProxy.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"

#include <algorithm>

void AnimCtrlProxy::PlayAnim_Bool(qs::AnimationPlayer* anim, std::string_view conditionName, bool value) {
    if (anim == nullptr) return;
    auto [it, added] = animPreNameDic.try_emplace(anim, std::string());
    if (!added && !it->second.empty()) anim->SetBool(it->second, false);
    anim->SetBool(conditionName, value);
    it->second = std::string(conditionName);
}

void AnimCtrlProxy::PlayAnim_Float(qs::AnimationPlayer* anim, std::string_view conditionName, float value) {
    if (anim != nullptr) anim->SetFloat(conditionName, value);
}

void AnimCtrlProxy::PlayAnim_Bool(qs::AnimationPlayer* anim, std::span<const std::string> conditionNames,
                                  std::span<const bool> values) {
    if (anim == nullptr) return;
    if (conditionNames.size() != values.size())
        qs::log::Error("AnimCtrlProxy: {} names and {} values; only the pairs are set", conditionNames.size(),
                       values.size());
    for (size_t i = 0; i < std::min(conditionNames.size(), values.size()); ++i)
        anim->SetBool(conditionNames[i], values[i]);
}

void AnimCtrlProxy::PlayAnim_Float(qs::AnimationPlayer* anim, std::span<const std::string> conditionNames,
                                   std::span<const float> values) {
    if (anim == nullptr) return;
    if (conditionNames.size() != values.size())
        qs::log::Error("AnimCtrlProxy: {} names and {} values; only the pairs are set", conditionNames.size(),
                       values.size());
    for (size_t i = 0; i < std::min(conditionNames.size(), values.size()); ++i)
        anim->SetFloat(conditionNames[i], values[i]);
}
