#pragma once
// A dock worker: starts on the free spot nearest to it, walks from one quay spot to another with the
// GuestMoveProxy on its object, pauses a moment at each (1 to 4 s of game time, drawn from qs::Random)
// and picks another at random. The spots are the
// children of the node named by "spots", looked up below the worker's ancestors, nearest first, so a
// worker anywhere inside a world finds that world's "WorkerSpots". Workers that share the spots never
// pick a spot another one stands at or walks to, nor one on a part of the ground they cannot reach.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class GuestMoveProxy;

class DockWorker : public qs::Component {
    QS_COMPONENT(DockWorker)

public:
    // The spots one worker can tell apart; further children of the spots node are not used.
    static constexpr int MAX_SPOTS = 64;

    ~DockWorker() override;

    // Fields "spots" (a "/" path), "pauseMin", "pauseMax" (seconds) and "avoidOthers" (keep apart from
    // other agents while walking).
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    std::string spots = "WorkerSpots";
    float pauseMin = 1;
    float pauseMax = 4;
    bool avoidOthers = true;

    // The spot walked to or stood at, as a child index of the spots node; -1 before the first.
    int CurrentSpot() const { return spot; }
    bool IsWalking() const { return walking; }
    float PauseLeft() const { return pauseLeft; }
    qs::Transform* SpotsRoot() const;
    // The spots node this worker walks among: the node at the "spots" path below its nearest ancestor
    // that has one, else at that path from the scene's roots; nullptr when there is none.
    qs::Transform* FindSpots() const;

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int SpotCount() const;
    bool Claimed(int index) const;
    // A random usable spot other than the current one, reachable from here; -1 when there is none.
    int PickSpot() const;
    // Where a worker starts: the unclaimed spot nearest to where it stands.
    int NearestFreeSpot() const;
    void WalkTo(int index);
    void Arrive();
    void Pause(float seconds);

    void LeaveCrew();

    // The enabled workers, so each can see which spots the others hold.
    static std::vector<DockWorker*>& Crew();

    qs::Ref<GuestMoveProxy> proxy;
    qs::Ref<qs::GameObject> spotsRoot;
    int spot = -1;
    bool walking = false;
    float pauseLeft = 0;
    uint64_t unreachable = 0;
};

// Lets content name GuestMoveProxy, DockWorker and DockCrew.
void RegisterDockWorkerComponents();
