/*
 * Keeps each worker in a cycle of walking and pausing. Start sets the worker on a first spot and
 * WalkTo opens the walk; the proxy's callback ends it in Arrive, which draws a pause, and Update
 * counts that pause down before it picks the next spot. A worker's own spot index is its claim:
 * the others read it through the shared crew list, so a claim counts only while its worker is on
 * that list. The crew list and the claims carry no lock.
 */
#include "port/DockWorker.h"

#include "camera/TransformHelper.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Scene.h"
#include "port/DockCrew.h"
#include "port/GuestMoveProxy.h"

#include <algorithm>

namespace {
constexpr size_t CREW_RESERVED = 64;
} // namespace

// Made on first use and never destroyed, so a worker that is destroyed while the program exits can
// still take itself off the list.
std::vector<DockWorker*>& DockWorker::Crew() {
    static std::vector<DockWorker*>* crew = [] {
        auto* v = new std::vector<DockWorker*>();
        v->reserve(CREW_RESERVED);
        return v;
    }();
    return *crew;
}

// The list holds bare pointers, so a worker must be off it before its memory goes. Leaving a
// second time, after OnDisable, finds nothing to erase.
DockWorker::~DockWorker() {
    LeaveCrew();
}

bool DockWorker::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.String("spots", spots)
        .Float("pauseMin", pauseMin, 0)
        .Float("pauseMax", pauseMax, 0)
        .Bool("avoidOthers", avoidOthers);
    if (!r.Finish()) return false;
    // Arrive draws from pauseMin to pauseMax, so the bounds must be in order; equal bounds are
    // accepted.
    if (pauseMax < pauseMin) {
        error = "\"pauseMax\" must be at least \"pauseMin\"";
        return false;
    }
    return true;
}

void DockWorker::OnEnable() {
    auto& crew = Crew();
    // The search keeps a worker on the list once, however often it is enabled.
    if (std::find(crew.begin(), crew.end(), this) == crew.end()) crew.push_back(this);
}

void DockWorker::OnDisable() {
    LeaveCrew();
}

void DockWorker::LeaveCrew() {
    auto& crew = Crew();
    crew.erase(std::remove(crew.begin(), crew.end(), this), crew.end());
}

qs::Transform* DockWorker::SpotsRoot() const {
    qs::GameObject* go = spotsRoot.Get();
    return go != nullptr ? &go->transform() : nullptr;
}

// Reads the parent chain and the scene but not spotsRoot, so DockCrew::Start can ask it whether or
// not this worker's Start has run.
qs::Transform* DockWorker::FindSpots() const {
    for (qs::Transform* t = transform().parent(); t != nullptr; t = t->parent())
        if (qs::Transform* found = t->Find(spots)) return found;
    qs::GameObject* root = qs::Scene::Current().Find(spots);
    return root != nullptr ? &root->transform() : nullptr;
}

int DockWorker::SpotCount() const {
    qs::Transform* root = SpotsRoot();
    // The cap keeps each index within 0 to 63, so that it fits a bit of the 64-bit unreachable
    // mask.
    return root != nullptr ? std::min(root->childCount(), MAX_SPOTS) : 0;
}

bool DockWorker::Claimed(int index) const {
    for (DockWorker* other : Crew())
        if (other != this && other->spot == index && other->spotsRoot == spotsRoot) return true;
    return false;
}

// Counts the usable spots, draws a number below that count, then walks the spots again to the one
// drawn. With spots 1, 4 and 6 usable, a draw of 1 passes over spot 1 and returns 4.
int DockWorker::PickSpot() const {
    int count = SpotCount();
    GuestMoveProxy* p = proxy.Get();
    qs::NavAgent* agent = p != nullptr ? p->GetAgent() : nullptr;
    qs::Transform* root = SpotsRoot();
    auto usable = [&](int i) {
        // CanReach comes last, so it is asked only for spots that pass the other tests. Without an
        // agent no spot is usable.
        return i != spot && (unreachable & (uint64_t{1} << i)) == 0 && !Claimed(i) && agent != nullptr &&
               agent->CanReach(root->GetChild(i)->position());
    };
    int choices = 0;
    for (int i = 0; i < count; ++i)
        if (usable(i)) ++choices;
    if (choices == 0) return -1;
    int pick = qs::Random::Range(0, choices);
    for (int i = 0; i < count; ++i)
        if (usable(i) && pick-- == 0) return i;
    return -1;
}

int DockWorker::NearestFreeSpot() const {
    qs::Transform* root = SpotsRoot();
    qs::Vec3 here = transform().position();
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < SpotCount(); ++i) {
        if (Claimed(i)) continue;
        float d = TransformHelper::Distance(here, root->GetChild(i)->position());
        // The strict comparison keeps the lower index when two spots are equally near.
        // Reachability is not asked, because Start sets the worker down there instead of walking
        // it.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void DockWorker::Start() {
    GuestMoveProxy* p = gameObject().GetOrAddComponent<GuestMoveProxy>();
    // Must be set before WalkTo, which returns at once without a proxy.
    proxy = p;
    p->SetData([this] { Arrive(); });
    p->OpenCollider(avoidOthers);
    qs::Transform* root = FindSpots();
    if (root == nullptr || root->childCount() == 0) {
        qs::log::Warn("DockWorker on \"{}\" finds no spots \"{}\" among its ancestors and stands still",
                      gameObject().name(), spots);
        return;
    }
    spotsRoot = &root->gameObject();
    int first = NearestFreeSpot();
    // With every spot claimed the worker stays where it is with no pause left, so Update goes on
    // looking for a spot.
    if (first < 0) return;
    // Starts on a spot and "arrives" there at the first check, which begins the first pause.
    p->SetPos(root->GetChild(first)->position());
    WalkTo(first);
}

void DockWorker::Update() {
    if (walking || SpotCount() == 0) return;
    pauseLeft -= qs::Time::deltaTime;
    if (pauseLeft > 0) return;
    int next = PickSpot();
    if (next < 0) {
        // Nothing to go to now: waiting pauseMin before the next look spares a scan of the spots
        // each frame when pauseMin is above 0.
        Pause(pauseMin);
        return;
    }
    WalkTo(next);
}

void DockWorker::WalkTo(int index) {
    GuestMoveProxy* p = proxy.Get();
    qs::Transform* root = SpotsRoot();
    if (p == nullptr || root == nullptr) return;
    // Claims the new spot and gives up the old one in one step, before the walk begins, so no
    // other worker picks the target meanwhile.
    spot = index;
    walking = true;
    qs::Vec3 target = root->GetChild(index)->position();
    p->SetTarget(target);
    qs::NavAgent* agent = p->GetAgent();
    // A worker already at the target needs no path, so a missing one is no failure then; the
    // proxy's check still reports the arrival.
    bool there = TransformHelper::Distance(transform().position(), target) < GuestMoveProxy::ARRIVE_DISTANCE;
    if (agent != nullptr && !agent->hasPath() && !there) {
        // The agent has said why in its warning (a search that gave up); the spot is not tried again.
        unreachable |= uint64_t{1} << index;
        walking = false;
        Pause(pauseMin);
    }
}

void DockWorker::Arrive() {
    // The proxy keeps its target after WalkTo has given a spot up, so a late report must not
    // replace the pause already running.
    if (!walking) return;
    walking = false;
    Pause(qs::Random::Range(pauseMin, pauseMax));
}

void DockWorker::Pause(float seconds) {
    pauseLeft = seconds;
}

void RegisterDockWorkerComponents() {
    qs::ComponentRegistry::Register<GuestMoveProxy>();
    qs::ComponentRegistry::Register<DockWorker>();
    qs::ComponentRegistry::Register<DockCrew>();
}
