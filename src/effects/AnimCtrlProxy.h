#pragma once
// Sets parameters of animation players for content. Its single-name switch keeps at most one switch
// parameter of each player on: setting one turns off the one set before.

#include "engine/scene/Object.h"
#include "frame/Singleton.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qs {
class AnimationPlayer;
}

class AnimCtrlProxy : public Singleton<AnimCtrlProxy> {
public:
    void PlayAnim_Bool(qs::AnimationPlayer* anim, std::string_view conditionName, bool value);
    void PlayAnim_Float(qs::AnimationPlayer* anim, std::string_view conditionName, float value);
    // Each name set to the value at its index; the remembered switch is left alone.
    void PlayAnim_Bool(qs::AnimationPlayer* anim, std::span<const std::string> conditionNames,
                       std::span<const bool> values);
    void PlayAnim_Float(qs::AnimationPlayer* anim, std::span<const std::string> conditionNames,
                        std::span<const float> values);

    // Per player, the last switch set through the single-name PlayAnim_Bool ("" when none).
    std::unordered_map<const qs::AnimationPlayer*, std::string> animPreNameDic;
};
