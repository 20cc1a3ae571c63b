#pragma once
// Walks its object along the walkable ground to a target with the navigation agent on the same object,
// and reports arrival once. Arrival is looked for every 0.2 s of game time, in the ground plane only:
// within 0.2 units of the target in x and z counts, whatever the heights.

#include "effects/TimeIntervalProxy.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace qs {
class NavAgent;
}

class GuestMoveProxy : public qs::Component {
    QS_COMPONENT(GuestMoveProxy)

public:
    static constexpr float CHECK_INTERVAL = 0.2f;
    static constexpr float ARRIVE_DISTANCE = 0.2f;

    // Field "moveSpeed" (units per second), given to the agent when the component wakes.
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    void SetData(qs::Action _getPosCallback);
    void SetTarget(qs::Vec3 _pos);
    // Stops or resumes the agent, only while it stands on the walkable ground.
    void Stop(bool _isStop);
    void OpenAgent(bool _isOpen);
    void SetPos(qs::Vec3 _pos);
    // Avoidance of other agents: high quality when open, none when closed.
    void OpenCollider(bool _isOpen);

    qs::NavAgent* GetAgent() const { return agent.Get(); }

    qs::Ref<qs::NavAgent> agent;
    float moveSpeed = 2;
    qs::Action getPosCallback;
    qs::Vec3 targetPos{};
    bool isGetTarget = false;
    TimeIntervalProxy updateCheck{CHECK_INTERVAL, true};

protected:
    void Awake() override;
    void Update() override;
};
