#include "platform/script/StateLine.h"

#include "boosts/FlyRewardMgr.h"
#include "boosts/InterstitialMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GainCoinCtrl.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "frame/GameStateMgr.h"
#include "guide/GuideMgr.h"
#include "port/CraneMgr.h"
#include "port/ShipMgr.h"
#include "port/WorldMgr.h"
#include "ui/framework/UIRootTwoD.h"
#include "ui/framework/WindowMgr.h"
#include "ui/screens/MainWindow.h"

#include <nlohmann/json.hpp>

namespace {
// Coins of the bursts still on their way to the gold counter.
int FlyingCoins() {
    // Without a UI root or a system panel the count is 0, so the state can be built before the UI
    // exists.
    UIRootTwoD* root = UIRootTwoD::Instance();
    qs::Transform* panel = root ? root->Panel(WindowType::System) : nullptr;
    if (panel == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < panel->childCount(); ++i) {
        const qs::GameObject& go = panel->GetChild(i)->gameObject();
        // Only active direct children that carry an FxCoinProxy count: of five children with three
        // active, two of them coins, the result is 2.
        if (go.activeSelf() && go.GetComponent<FxCoinProxy>() != nullptr) ++n;
    }
    return n;
}
} // namespace

std::string BuildStateLine() {
    nlohmann::ordered_json j;
    j["frame"] = qs::Time::frameCount;
    j["time"] = qs::Time::time;
    j["gameState"] = qs::EnumNameOrNumber(GameStateMgr::Instance().curState);
    j["windows"] = WindowMgr::Instance().openList;
    j["gold"] = CurrencyMgr::Instance().Gold();
    WorldMgr& worlds = WorldMgr::Instance();
    j["money"] = worlds.Money();
    j["world"] = worlds.CurWorldIndex;
    // Created as an array up front, so that with no worlds the key holds [] and not null. The
    // lists below do the same.
    nlohmann::ordered_json worldList = nlohmann::ordered_json::array();
    for (const auto& w : worlds.infoList)
        worldList.push_back(
            {{"index", w->WorldIndex}, {"unlocked", w->IsUnlock}, {"income", w->PersecondIncome}});
    j["worlds"] = worldList;
    nlohmann::ordered_json cranes = nlohmann::ordered_json::array();
    for (const CraneView* view : CraneMgr::Instance().viewList) {
        const CraneInfo* info = view->info;
        // A view without info gives -1 for both values; info without a cranePoint keeps its level
        // and gives only slot -1.
        cranes.push_back({{"level", info ? info->Level : -1},
                          {"slot", info && info->cranePoint ? info->cranePoint->Index : -1}});
    }
    j["cranes"] = cranes;
    nlohmann::ordered_json ships = nlohmann::ordered_json::array();
    for (const ShipView* ship : ShipMgr::Instance().viewList)
        ships.push_back(
            {{"x", ship->PosX()}, {"model", ship->model}, {"containers", ship->GetContainerCount()}});
    j["ships"] = ships;
    const FlyRewardMgr& boosts = FlyRewardMgr::Instance();
    // Remaining times are asked for only while their boost is open and are 0 otherwise.
    j["boosts"] = {{"speed", boosts.BoostOpen},
                   {"speedLeft", boosts.BoostOpen ? boosts.GetBoostTime() : 0},
                   {"tap", boosts.ClickBoostOpen},
                   {"doubleIncome", boosts.DoubleIncomeOpen},
                   {"doubleLeft", boosts.DoubleIncomeOpen ? boosts.GetDoubleIncomeTime() : 0}};
    nlohmann::ordered_json upgrades = nlohmann::ordered_json::array();
    for (const auto& u : UpgradeMgr::Instance().upgradeList)
        upgrades.push_back({{"type", qs::EnumName(u->upgradeType)},
                            {"level", u->Level()},
                            {"cost", u->GetCost()},
                            {"canUpgrade", u->CanUpgrade()},
                            {"isMax", u->IsMax()}});
    j["upgrades"] = upgrades;
    j["overThreeMin"] = InterstitialMgr::Instance().IsOverThreeMin;
    j["flyingCoins"] = FlyingCoins();
    const GuideMgr& guide = GuideMgr::Instance();
    j["guide"] = {{"over", guide.IsGuideOver},
                  {"inGuide", guide.IsInGuide},
                  {"step", qs::EnumName(guide.CurGuideType)}};
    const MainWindow* main = MainWindow::OpenInstance();
    const FlyRewardProxy* fly = main != nullptr ? main->flyReward.get() : nullptr;
    // With no open main window or no fly reward, this reads shown false, reward 0 and the name of
    // Coin, so the type means something only together with "shown".
    j["flyReward"] = {{"shown", fly != nullptr && fly->IsShown()},
                      {"reward", fly != nullptr ? fly->reward : 0},
                      {"type", qs::EnumName(fly != nullptr ? fly->curRewardType : FlyRewardType::Coin)}};
    const qs::Camera* camera = qs::Camera::main();
    // Without a main camera both values are 0.
    j["camera"] = {{"x", camera ? camera->transform().position().x : 0.0f},
                   {"fov", camera ? camera->fieldOfView : 0.0f}};
    // Called without an indent, dump() puts the whole object on one line; line breaks inside
    // strings are escaped.
    return j.dump();
}
