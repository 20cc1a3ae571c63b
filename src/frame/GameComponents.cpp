/*
 * Lists, at start-up, the component types that content can name, and puts the per-frame engine
 * systems into the player loop. The two functions are independent entry points: the first fills
 * the component registry and gives animation players their way of finding clips, the second hands
 * the loop its steppers. Engine groups come through their own register functions, while most game
 * types are named here one by one. A new component that content is to name therefore needs its
 * header and a line here, or a place in one of the group functions.
 */
#include "frame/GameComponents.h"

#include "assets/AssetMgr.h"
#include "boosts/AdManager.h"
#include "boosts/FlyRewardWindow.h"
#include "boosts/OrvoMsgTipWindow.h"
#include "economy/GainCoinCtrl.h"
#include "effects/Adapt.h"
#include "effects/AnimText.h"
#include "effects/CanBeAttackProxy.h"
#include "effects/ClickEffectProxy.h"
#include "effects/FlickerProxy.h"
#include "effects/FloatProxy.h"
#include "effects/GetObjectProxy.h"
#include "effects/LangProxy.h"
#include "effects/MoveRotateProxy.h"
#include "effects/RotateProxy.h"
#include "effects/ScaleProxy.h"
#include "effects/TimeDelayCtrl.h"
#include "effects/UnlockAnimProxy.h"
#include "engine/anim/Animation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/fx/FxComponents.h"
#include "engine/fx/ParticleStepper.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/nav/Nav.h"
#include "engine/scene/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Ui.h"
#include "engine/visual/Shape.h"
#include "frame/CoDelegator.h"
#include "frame/CrashCallBack.h"
#include "frame/Launch.h"
#include "port/AnimCallback.h"
#include "port/DockWorker.h"
#include "template/SoundPlayer.h"
#include "ui/framework/UIEnableAnim.h"
#include "ui/framework/UIRootTwoD.h"
#include "ui/framework/WindowInfo.h"
#include "ui/screens/BattleWindow.h"
#include "ui/screens/GameOverWindow.h"
#include "ui/screens/HandWindow.h"
#include "ui/screens/LoadingWindow.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/MapWindow.h"
#include "ui/screens/MergeWindow.h"
#include "ui/screens/RateWindow.h"
#include "ui/screens/SettingWindow.h"
#include "ui/screens/SwitchWindow.h"

void RegisterGameComponents() {
    using qs::ComponentRegistry;
    ComponentRegistry::Register<qs::Camera>();
    // Each engine area registers its own group of types, so a type added to one of them is added
    // in that area and not here. Only the camera is named singly.
    qs::RegisterUiComponents();
    qs::RegisterFxComponents();
    qs::RegisterAnimationComponents();
    qs::RegisterVisualComponents();
    qs::RegisterNavComponents();
    // A game group, not an engine one: its types are registered inside this call and so do not
    // appear in the list below.
    RegisterDockWorkerComponents();

    // Players find their clips through the game's asset cache, so every user of a clip shares one copy
    // (events added at run time reach them all).
    qs::AnimationPlayer::ResolveClip = [](std::string_view name) {
        // The manager is looked up at each request instead of being captured, so setting the
        // resolver does not touch AssetMgr yet.
        return AssetMgr::Instance().GetAnimClip("AnimationClip", name);
    };

    ComponentRegistry::Register<Launch>();
    // Launch also attaches CoDelegator and SoundPlayer to its own object when it wakes, unless
    // they are there already, so the start-up object has both even if content does not list them.
    ComponentRegistry::Register<CoDelegator>();
    ComponentRegistry::Register<CrashCallBack>();
    ComponentRegistry::Register<SoundPlayer>();
    ComponentRegistry::Register<TimeDelayCtrl>();
    ComponentRegistry::Register<AdManager>();
    ComponentRegistry::Register<GetObjectProxy>();
    ComponentRegistry::Register<ClickEffectProxy>();
    ComponentRegistry::Register<FlickerProxy>();
    ComponentRegistry::Register<FloatProxy>();
    ComponentRegistry::Register<ScaleProxy>();
    ComponentRegistry::Register<RotateProxy>();
    ComponentRegistry::Register<MoveRotateProxy>();
    ComponentRegistry::Register<CanBeAttackProxy>();
    ComponentRegistry::Register<Adapt>();
    ComponentRegistry::Register<AnimText>();
    ComponentRegistry::Register<LangProxy>();
    ComponentRegistry::Register<UnlockAnimProxy>();
    ComponentRegistry::Register<WindowInfo>();
    ComponentRegistry::Register<UIRootTwoD>();
    ComponentRegistry::Register<UIEnableAnim>();
    // GameStateMgr opens LoadingWindow, MainWindow, BattleWindow and GameOverWindow by these names
    // as strings, and GuideMgr does so with HandWindow; check those strings when renaming a class.
    ComponentRegistry::Register<LoadingWindow>();
    ComponentRegistry::Register<OrvoMsgTipWindow>();
    ComponentRegistry::Register<MainWindow>();
    ComponentRegistry::Register<MergeWindow>();
    ComponentRegistry::Register<SwitchWindow>();
    ComponentRegistry::Register<RateWindow>();
    ComponentRegistry::Register<MapWindow>();
    ComponentRegistry::Register<HandWindow>();
    ComponentRegistry::Register<BattleWindow>();
    ComponentRegistry::Register<FlyRewardWindow>();
    ComponentRegistry::Register<SettingWindow>();
    ComponentRegistry::Register<GameOverWindow>();
    ComponentRegistry::Register<AnimCallback>();
    ComponentRegistry::Register<FxCoinProxy>();
    ComponentRegistry::Register<GainCoinCtrl>();
}

void InstallEngineSystems() {
    qs::InstallUiSteppers();
    // Each stepper goes in by address with an order constant from its own class, so the value is
    // changed there.
    qs::PlayerLoop::AddStepper(&qs::TweenManager::Instance(), qs::TweenManager::STEP_ORDER);
    qs::PlayerLoop::AddStepper(&qs::AnimationStepper::Instance(), qs::AnimationStepper::ORDER);
    qs::PlayerLoop::AddStepper(&qs::ParticleStepper::Instance(), qs::ParticleStepper::ORDER);
}
