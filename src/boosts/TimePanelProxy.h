#pragma once
// The countdowns of the running boosts on the main screen: one row per boost, shown while it runs,
// its time left as mm:ss, refreshed once a second.

#include "boosts/FlyRewardType.h"
#include "frame/MsgArgs.h"

#include <memory>
#include <string_view>
#include <vector>

namespace qs {
class GameObject;
class GridLayoutGroup;
class RectTransform;
class Text;
class Transform;
} // namespace qs

class TimeProgressView {
public:
    TimeProgressView(qs::GameObject* itemGO, FlyRewardType type);

    void SetShow(bool isShow);
    void RefreshText();
    // Whole seconds as "mm:ss": 300 reads 05:00, 59 reads 00:59.
    static std::string FormatTime(int seconds);

    qs::GameObject* ItemGO = nullptr;
    FlyRewardType FLyType;
    bool IsShow = false;
    qs::Text* txtTime = nullptr;
};

class TimePanelProxy {
public:
    explicit TimePanelProxy(qs::GameObject* itemGO);
    TimePanelProxy(const TimePanelProxy&) = delete;
    TimePanelProxy& operator=(const TimePanelProxy&) = delete;
    ~TimePanelProxy();

    void SetData();
    void ClearData();
    void Update();
    void OnBoostOpen(MsgArgs _objs);
    void OnDoubleIncomOpen(MsgArgs _objs);
    TimeProgressView* GetTimerView(FlyRewardType type) const;

    qs::GameObject* ItemGO = nullptr;
    qs::Transform* Trans = nullptr;
    qs::RectTransform* rect = nullptr;
    qs::GridLayoutGroup* grid = nullptr;
    float curTime = 0;
    float refreshTime = 1.0f;
    std::vector<std::unique_ptr<TimeProgressView>> viewList;

private:
    void Unregister();

    bool registered = false;
};
