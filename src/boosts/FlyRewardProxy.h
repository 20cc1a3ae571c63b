#pragma once
// The flying reward over the main screen: when the schedule announces one it enters from the right,
// swings from side to side every 7 seconds along a zigzag path, and leaves after 30 seconds unless
// it is tapped, which opens the reward window. Positions are in the screens' space (the UI camera's:
// the screen is 10 units high, its centre at the origin, the canvases at a depth of 100).

#include "boosts/FlyRewardType.h"
#include "engine/core/Math.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/Tween.h"
#include "frame/MsgArgs.h"

#include <array>
#include <string_view>
#include <vector>

namespace qs {
class Button;
class GameObject;
class Transform;
} // namespace qs

class FlyRewardProxy {
public:
    static constexpr int REWARD_TIME = 150;
    static constexpr float ANIM_TIME = 4;
    static constexpr float WAIT_TIME = 3;
    static constexpr float Z_POS = 99;
    static constexpr float REWARD_DISAPPEAR_TIME = 30;
    static constexpr float ENTRY_SECONDS = 2;
    static constexpr int PATH_POINTS = 5;
    static constexpr std::string_view COIN_LOOK = "Bonus_3";

    explicit FlyRewardProxy(qs::GameObject* itemGO);
    FlyRewardProxy(const FlyRewardProxy&) = delete;
    FlyRewardProxy& operator=(const FlyRewardProxy&) = delete;
    ~FlyRewardProxy();

    void OnOpen();
    void OnClose();
    void Update();
    void OnShowFlyReward(MsgArgs _objs);
    void OnRewardClick();
    void Show();
    void Hide();
    void StopAnim();
    bool IsShown() const;

    using Path = std::array<qs::Vec3, PATH_POINTS>;
    // The zigzag from `start` to `end`: `number` points, the last exactly `end`.
    static Path GetMovePath(qs::Vec3 start, qs::Vec3 end);

    qs::GameObject* ItemGO = nullptr;
    qs::Transform* Trans = nullptr;
    int dir = 1;
    float startTime = 0;
    qs::Button* btnReward = nullptr;
    qs::Vec3 spawnPos{4, 0, 99};
    qs::Vec3 repePos{2, 3, 99};
    qs::Vec3 offsetPos{0, -1, 0};
    qs::Tween moveTW;
    qs::Tween repeTW;
    bool isRecycle = false;
    qs::RoutineHandle coDelay;
    int reward = 0;
    FlyRewardType curRewardType = FlyRewardType::Coin;
    std::vector<qs::Transform*> rewardModelList;
    std::vector<qs::Vec3> posList;

    // One step of the wandering loop: a swing to the other side, and the next step 7 s later.
    void Wander();

private:
    void RandomPos();
    void Leave();
    bool registered = false;
};
