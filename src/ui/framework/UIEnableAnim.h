#pragma once
// A layout element that animates in each time it becomes active: from a start anchored position (or
// from nothing, for Scale) after a short delay.

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <cstdint>

enum class UIAnimType : int32_t { None = 0, Scale = 1, Position = 2 };

template <>
struct qs::EnumInfo<UIAnimType> {
    static constexpr std::string_view typeName = "UIAnimType";
    static constexpr std::pair<UIAnimType, std::string_view> entries[] = {
        {UIAnimType::None, "None"}, {UIAnimType::Scale, "Scale"}, {UIAnimType::Position, "Position"}};
};

namespace qs {
class RectTransform;
}

class UIEnableAnim : public qs::Component {
    QS_COMPONENT(UIEnableAnim)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    UIAnimType animType = UIAnimType::None;
    qs::Vec2 StartPos{};
    qs::Vec2 EndPos{};
    float DelayTime = 0.1f;
    float AnimTime = 0.3f;
    qs::RectTransform* rt = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }

private:
    static qs::Routine Play(qs::Ref<UIEnableAnim> self);
    // The animation of the latest activation. One still under way from an earlier activation is
    // stopped, so that each activation starts over from the start state.
    qs::RoutineHandle routine;
    qs::Tween tween;
};
