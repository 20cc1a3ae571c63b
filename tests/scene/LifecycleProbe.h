#pragma once
// A component that writes each call it receives into a shared journal as "tag.Moment", and runs an
// optional hook on its per-frame calls, so tests can read the exact order of the scene's calls.

#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

class LifecycleProbe : public qs::Component {
    QS_COMPONENT(LifecycleProbe)

public:
    LifecycleProbe() = default;
    explicit LifecycleProbe(std::string tag, bool* freed = nullptr) : tag(std::move(tag)), freed(freed) {}
    ~LifecycleProbe() override {
        if (freed != nullptr) *freed = true;
    }

    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }

    std::string tag;
    std::function<void()> onStart;
    std::function<void()> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart();
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* moment) { Journal().push_back(tag + "." + moment); }

    bool* freed = nullptr;
};
