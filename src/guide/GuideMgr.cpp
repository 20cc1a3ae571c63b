/*
 * Runs the tutorial steps one at a time and stores which are done. Init loads the flags and starts
 * listening; after that the periodic check offers each unfinished step to CheckGuide, which starts
 * it, queues it behind the running one, or drops it when its condition fails. The CurGuideOver
 * message ends the running step, saves it, tries one queued step and then works out whether the
 * whole tutorial is over. IsInGuide and CurGuideType hold the running step between these calls.
 */
#include "guide/GuideMgr.h"

#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/Send.h"
#include "persistence/LocalSave.h"
#include "ui/framework/WindowMgr.h"

#include <algorithm>

namespace {
constexpr const char* HAND_WINDOW = "HandWindow";
} // namespace

bool GuideMgr::ReadFlag(std::string_view name) const {
    const std::string key = save->GetSaveKey(name);
    const int32_t value = LocalSave::GetInt(key, 0);
    if (value != 0 && value != 1) {
        qs::log::Error("{}: stored tutorial flag {} is neither 0 nor 1; it reads as not done", key, value);
        return false;
    }
    return value == 1;
}

void GuideMgr::Init() {
    save = std::make_unique<SaveProxy>(std::vector<std::string>{"Guide"});
    IsGuideOver = ReadFlag(GUIDE_OVER);
    guideCount = static_cast<int>(std::size(qs::EnumInfo<GuideType>::entries));
    guideOverDic.clear();
    for (const auto& [type, name] : qs::EnumInfo<GuideType>::entries)
        guideOverDic[type] = ReadFlag(name);
    // A second Init does not double the listener, as the bus ignores an equal one.
    Send::RegisterMsg(SendType::CurGuideOver, BroadcastCallBack::Of<&GuideMgr::OnCurGuideOver>(this));
}

void GuideMgr::Clear() {
    Send::UnregisterMsg(SendType::CurGuideOver, BroadcastCallBack::Of<&GuideMgr::OnCurGuideOver>(this));
}

void GuideMgr::m_Update() {
    // The map is empty until Init fills it, which keeps early frames out.
    if (IsGuideOver || guideOverDic.empty()) return;
    checkTimer += qs::Time::deltaTime;
    if (checkTimer < checkInterval) return;
    // The excess is dropped: with frames of 0.03 s the check runs on the fourth, at 0.12, and
    // counting restarts from 0.
    checkTimer = 0;
    // The order is a priority: if Merge and Sell could both start, Merge does, and Sell then finds
    // a step running and is queued.
    for (GuideType type : {GuideType::AddCrane, GuideType::Merge, GuideType::Sell})
        if (!CheckTheGuideIsOver(type)) CheckGuide(type);
}

bool GuideMgr::CheckTheGuideIsOver(GuideType guideType) const {
    auto it = guideOverDic.find(guideType);
    return it != guideOverDic.end() && it->second;
}

bool GuideMgr::StartConditionHolds(GuideType guideType) const {
    switch (guideType) {
    case GuideType::AddCrane:
        return true;
    case GuideType::Sell:
        return CheckTheGuideIsOver(GuideType::AddCrane) && CurrencyMgr::Instance().Gold() > 0;
    case GuideType::Merge: {
        if (!CheckTheGuideIsOver(GuideType::AddCrane)) return false;
        const UpgradeInfo* merge = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::Merge);
        return merge != nullptr && merge->CanUpgrade();
    }
    case GuideType::None:
        return false;
    }
    return false;
}

void GuideMgr::CheckGuide(GuideType guideType) {
    if (IsGuideOver || CheckTheGuideIsOver(guideType)) return;
    if (IsInGuide) {
        // The periodic check offers a waiting step ten times a second: it waits once in the list, so
        // a long step does not grow it without bound.
        if (std::find(checkGuideList.begin(), checkGuideList.end(), guideType) == checkGuideList.end())
            checkGuideList.push_back(guideType);
        return;
    }
    if (!StartConditionHolds(guideType)) return;
    // Set before the window opens and the message goes out, so code run by either sees this step
    // as running.
    IsInGuide = true;
    CurGuideType = guideType;
    WindowMgr::Instance().OpenWindow(HAND_WINDOW);
    Send::SendMsg(SendType::RefreshUpgradeButton);
}

void GuideMgr::SetGuideOver(GuideType guideType) {
    guideOverDic[guideType] = true;
    if (save) save->SetBool(qs::EnumName(guideType), true);
}

void GuideMgr::GuideOverEvent(GuideType) {
    Send::SendMsg(SendType::RefreshBottomView);
}

void GuideMgr::CheckGuideOver() {
    IsGuideOver = CheckTheGuideIsOver(GuideType::AddCrane) && CheckTheGuideIsOver(GuideType::Merge) &&
                  CheckTheGuideIsOver(GuideType::Sell);
    if (save) save->SetBool(GUIDE_OVER, IsGuideOver);
    if (IsGuideOver) Send::SendMsg(SendType::AllGuideOver);
}

void GuideMgr::OnCurGuideOver(MsgArgs) {
    // A stray message with no step running ends nothing.
    if (!IsInGuide) return;
    // Cleared before the queue is served, or CheckGuide would only put the next step back in the
    // list.
    IsInGuide = false;
    // Marked done before the next step is tried, because Merge and Sell both require AddCrane to
    // be over.
    SetGuideOver(CurGuideType);
    WindowMgr::Instance().CloseWindow(HAND_WINDOW);
    GuideOverEvent(CurGuideType);
    if (!checkGuideList.empty()) {
        GuideType next = checkGuideList.front();
        checkGuideList.erase(checkGuideList.begin());
        // Only one queued step is tried. If its condition fails it leaves the list, and the
        // periodic check offers it again later; a finished step that was queued while it ran is
        // turned away at the top of CheckGuide.
        CheckGuide(next);
    }
    CheckGuideOver();
}
