#include "frame/GameComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Camera.h"
#include "frame/CoDelegator.h"
#include "frame/CrashCallBack.h"
#include "frame/Launch.h"
#include "template/SoundPlayer.h"
#include "ui/framework/UIRootTwoD.h"
#include "ui/framework/WindowInfo.h"
#include "ui/screens/LoadingWindow.h"

void RegisterGameComponents() {
    using qs::ComponentRegistry;
    ComponentRegistry::Register<qs::Camera>();

    ComponentRegistry::Register<Launch>();
    ComponentRegistry::Register<CoDelegator>();
    ComponentRegistry::Register<CrashCallBack>();
    ComponentRegistry::Register<SoundPlayer>();
    ComponentRegistry::Register<WindowInfo>();
    ComponentRegistry::Register<UIRootTwoD>();
    ComponentRegistry::Register<LoadingWindow>();
}
