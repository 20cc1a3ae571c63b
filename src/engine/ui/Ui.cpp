/*
 * Connects the UI to the rest of the engine: its component types go to the registry, and its two
 * per-frame steps go to the player loop. Installing and removing the steps are separate calls that
 * belong together.
 */
#include "engine/ui/Ui.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace qs {

// A new UI component needs a line here before content can name it.
void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Shadow>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<GridLayoutGroup>();
    ComponentRegistry::Register<Mask>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<EventTrigger>();
}

// The loop is handed the addresses of the shared instances, each with the order its own class
// declares.
void InstallUiSteppers() {
    PlayerLoop::AddStepper(&EventSystem::Instance(), EventSystem::STEP_ORDER);
    PlayerLoop::AddStepper(&UiLayout::Instance(), UiLayout::STEP_ORDER);
}

// Removal goes by address alone, so these must be the same instances that InstallUiSteppers added.
void RemoveUiSteppers() {
    PlayerLoop::RemoveStepper(&EventSystem::Instance());
    PlayerLoop::RemoveStepper(&UiLayout::Instance());
}

} // namespace qs
