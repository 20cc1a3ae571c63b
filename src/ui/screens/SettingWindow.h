#pragma once
// The settings window of the frame: it only opens and closes, with the framework's defaults.

#include "ui/framework/BaseWindowWrapper.h"

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
    QS_COMPONENT(SettingWindow)
};
