#pragma once
// Puts the whole program back to its state at launch, so each in-process test of the game starts
// fresh: scene, routines, tweens, singletons, clocks, input, advert and analytics stand-ins, screen
// size and content folder.

#include "engine/content/Content.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/RateDialog.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "frame/Singleton.h"

namespace testsupport {

inline void ResetGameState() {
    qs::Scene::ResetCurrent();
    qs::RoutineRunner::Instance().StopAll();
    qs::TweenManager::Instance().Reset();
    ResetAllSingletons();
    qs::Time::Reset();
    qs::Input::Reset();
    qs::EventSystem::Instance().Reset();
    qs::AdService::Instance().Reset();
    qs::RateDialog::Reset();
    qs::Analytics::Instance().Close();
    qs::Screen::width = 1080;
    qs::Screen::height = 1920;
    qs::Content::SetRoot(QS_CONTENT_DIR);
}

} // namespace testsupport
