/*
 * Turns a target point into one arrival callback. SetTarget passes the point to the agent and
 * clears isGetTarget; Update then compares positions at intervals until it sets the flag again.
 * The calls that steer the agent have no effect on it until Awake has filled the reference.
 */
#include "port/GuestMoveProxy.h"

#include "camera/TransformHelper.h"
#include "engine/content/FieldReader.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/GameObject.h"

namespace {
// Turning and speeding up are immediate.
constexpr float INSTANT = 1e9f;
constexpr float AGENT_RADIUS = 0.15f;
} // namespace

bool GuestMoveProxy::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.Float("moveSpeed", moveSpeed, 0);
    return r.Finish();
}

void GuestMoveProxy::Awake() {
    qs::NavAgent* a = gameObject().GetOrAddComponent<qs::NavAgent>();
    a->angularSpeed = INSTANT;
    a->acceleration = INSTANT;
    // Copied once here: a later change of moveSpeed does not reach the agent through this class.
    a->speed = moveSpeed;
    a->radius = AGENT_RADIUS;
    a->avoidance = qs::NavAvoidance::None;
    agent = a;
    updateCheck = TimeIntervalProxy(CHECK_INTERVAL, true);
}

void GuestMoveProxy::Update() {
    if (isGetTarget) return;
    updateCheck.Update(qs::Time::deltaTime);
    if (!updateCheck.CanCheck) return;
    if (TransformHelper::Distance(transform().position(), targetPos) < ARRIVE_DISTANCE) {
        // Set before the callback runs, so that a callback which calls SetTarget leaves the flag
        // cleared and the new walk is watched.
        isGetTarget = true;
        if (getPosCallback) getPosCallback();
    }
    // Cleared whether or not the target was reached, so the timer must raise it again before the
    // next distance check.
    updateCheck.CanCheck = false;
}

void GuestMoveProxy::SetData(qs::Action _getPosCallback) {
    getPosCallback = std::move(_getPosCallback);
}

void GuestMoveProxy::SetTarget(qs::Vec3 _pos) {
    targetPos = _pos;
    if (qs::NavAgent* a = agent.Get()) a->SetDestination(_pos);
    isGetTarget = false;
}

void GuestMoveProxy::Stop(bool _isStop) {
    qs::NavAgent* a = agent.Get();
    if (a != nullptr && a->isOnNavMesh()) a->Stop(_isStop);
}

void GuestMoveProxy::OpenAgent(bool _isOpen) {
    if (qs::NavAgent* a = agent.Get()) a->SetEnabled(_isOpen);
}

void GuestMoveProxy::SetPos(qs::Vec3 _pos) {
    if (qs::NavAgent* a = agent.Get()) a->Warp(_pos);
}

void GuestMoveProxy::OpenCollider(bool _isOpen) {
    if (qs::NavAgent* a = agent.Get())
        a->avoidance = _isOpen ? qs::NavAvoidance::High : qs::NavAvoidance::None;
}
