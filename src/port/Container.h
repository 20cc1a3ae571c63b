#pragma once
// One container moving through the port: from a truck to its crane's stock (a tween), from the stock to
// the hook, and from the hook to a slot on a ship (both frame by frame, at the boosts' speed). Landing
// on a ship is the moment it earns: its reward goes to the uncollected money.

#include "assets/ComponentItem.h"
#include "engine/core/EnumNames.h"
#include "engine/core/InlineFunction.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

#include <cstdint>

class ContainerPoint;

enum class ContainerState : int32_t { None = 0, ToPoint = 1, ToCrane = 2, ToCranePoint = 3 };

template <>
struct qs::EnumInfo<ContainerState> {
    static constexpr std::string_view typeName = "ContainerState";
    static constexpr std::pair<ContainerState, std::string_view> entries[] = {
        {ContainerState::None, "None"},
        {ContainerState::ToPoint, "ToPoint"},
        {ContainerState::ToCrane, "ToCrane"},
        {ContainerState::ToCranePoint, "ToCranePoint"}};
};

class Container : public ComponentItem {
public:
    static constexpr float SPEED = 5;

    void SetGO(qs::GameObject* go) { ItemGO = go; }
    // Inline: most containers in a ship's list have landed and only need this test.
    void m_Update(float speedMul) {
        if (State == ContainerState::ToCrane)
            StepToCrane(speedMul);
        else if (State == ContainerState::ToPoint)
            StepToPoint(speedMul);
    }
    void FlyToCrane(qs::Action _callback, qs::Transform* targetPoint);
    void PutToCrane(qs::Action _callback, qs::Vec3 targetPos, float time);
    void ToPutPoint(ContainerPoint* _putPoint, double _reward);
    void SetLocalY(float localY);
    void ClearData() override;

    qs::Ref<qs::GameObject> ItemGO;
    ContainerState State = ContainerState::None;
    float speed = SPEED;
    float rate = 0;
    qs::Vec3 startPos{};
    qs::Vec3 endPos{};
    ContainerPoint* putPoint = nullptr;
    double reward = 0;
    // The crane level whose look it has.
    int level = 0;
    qs::Ref<qs::GameObject> toCranePoint;
    qs::Action callback;
    qs::Tween moveTW;

private:
    void StartFlight(ContainerState state);
    void StepToCrane(float speedMul);
    void StepToPoint(float speedMul);
};
