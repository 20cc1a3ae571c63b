#pragma once
// The start-up component, the spine of the program. When it is created it fixes the process-wide
// settings; before the first frame it starts the staged start-up (loading window, reference tables,
// every manager's Init in one fixed order, then the main state); every frame it drives the managers'
// per-frame steps in one fixed order, and after all frame work the camera's late step. Progress is
// flushed to storage when the application quits or loses focus, at the end of a frame that bought,
// merged, sold or unlocked something, and at least every FLUSH_SECONDS of unscaled time.

#include "engine/routine/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "frame/Singleton.h"

#include <memory>

class Launch : public SingletonMonoBehavior<Launch> {
    QS_COMPONENT(Launch)

public:
    static constexpr const char* FRAMEWORK_VERSION = "0.2.6";
    static constexpr double FLUSH_SECONDS = 10;

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    // The staged start-up, started once before the first frame.
    qs::Routine InitClient();
    // Initialises the managers in their fixed order and enters the main state.
    void InitLogic();
    // Sends SaveGame, then flushes the preferences store.
    void SaveFlush();

    // Easing of the Custom window open animation (time 0..1 to scale), set in the launch scene.
    std::shared_ptr<const qs::AnimationCurve> OpenWindowCurve;
    bool initLogicDone = false;
    // Unscaled time of the last flush.
    double lastFlushTime = 0;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focus) override;
};
