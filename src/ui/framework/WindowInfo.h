#pragma once
// Per-window settings, a component on each window layout's root; its values come with the layout.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "ui/framework/WindowEnums.h"

class WindowInfo : public qs::Component {
    QS_COMPONENT(WindowInfo)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;
    bool closeOnEmpty = false;
    bool mask = false;
    qs::Vec3 defaultPos{};
    qs::Vec3 openPos{};
    int group = 0;

protected:
    bool WantsUpdate() const override { return false; }
};
