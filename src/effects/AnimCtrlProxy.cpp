/*
 * Passes parameter values on to animation players and ignores a null player. The single-name
 * switch also remembers, per player, which switch it set last, so that the next call can turn that
 * one off; the other calls neither read nor change that memory. The list forms share SetPairs,
 * which differs between them only in the setter it is given.
 */
#include "effects/AnimCtrlProxy.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"

#include <algorithm>

void AnimCtrlProxy::PlayAnim_Bool(qs::AnimationPlayer* anim, std::string_view conditionName, bool value) {
    if (anim == nullptr) return;
    auto [it, added] = animPreNameDic.try_emplace(anim, std::string());
    // The old switch goes off before the new one is set; the other way round, repeating the same
    // name with true would leave it off.
    if (!added && !it->second.empty()) anim->SetBool(it->second, false);
    anim->SetBool(conditionName, value);
    // The name is remembered even when the value was false.
    it->second = std::string(conditionName);
}

void AnimCtrlProxy::PlayAnim_Float(qs::AnimationPlayer* anim, std::string_view conditionName, float value) {
    if (anim != nullptr) anim->SetFloat(conditionName, value);
}

namespace {

// Sets each name to the value at its place; a count that does not match logs one line and sets the pairs.
template <typename T, typename Setter>
void SetPairs(qs::AnimationPlayer* anim, std::span<const std::string> names, std::span<const T> values,
              Setter set) {
    if (anim == nullptr) return;
    if (names.size() != values.size())
        qs::log::Error("AnimCtrlProxy: {} names and {} values; only the pairs are set", names.size(),
                       values.size());
    // Three names with two values set the first two names.
    for (size_t i = 0; i < std::min(names.size(), values.size()); ++i)
        set(*anim, names[i], values[i]);
}

} // namespace

void AnimCtrlProxy::PlayAnim_Bool(qs::AnimationPlayer* anim, std::span<const std::string> conditionNames,
                                  std::span<const bool> values) {
    SetPairs(anim, conditionNames, values,
             [](qs::AnimationPlayer& a, const std::string& name, bool value) { a.SetBool(name, value); });
}

void AnimCtrlProxy::PlayAnim_Float(qs::AnimationPlayer* anim, std::span<const std::string> conditionNames,
                                   std::span<const float> values) {
    SetPairs(anim, conditionNames, values,
             [](qs::AnimationPlayer& a, const std::string& name, float value) { a.SetFloat(name, value); });
}
