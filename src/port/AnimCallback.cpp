/*
 * Links animation clips to game actions. SetData stores the crane and has AddCraneAnimKey swap in
 * its level's clips and put named events on them; when playback reaches such an event,
 * OnAnimationEvent turns the name into a call on the stored view. The two merge events need no
 * crane.
 */
#include "port/AnimCallback.h"

#include "assets/AssetMgr.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/OverrideController.h"
#include "engine/scene/GameObject.h"
#include "frame/Send.h"
#include "port/CraneInfo.h"
#include "port/CraneView.h"
#include "ui/framework/WindowMgr.h"

#include <algorithm>
#include <cstdio>

void AnimCallback::SetData(CraneView* view) {
    craneView = view;
    AddCraneAnimKey();
}

void AnimCallback::AddCraneAnimKey() {
    // Set only at the end, so a call that came too early, before the player, view or info was
    // there, can be repeated.
    if (isAddKey) return;
    auto* player = gameObject().GetComponent<qs::AnimationPlayer>();
    if (player == nullptr || craneView == nullptr || craneView->info == nullptr) return;
    qs::OverrideController* controller = player->MakeOverride();
    if (controller == nullptr) return;
    // Level counts from 0 and the names from 1: level 4 gives crane_05_Get, and level 8 and above
    // give crane_09_Get.
    int n = std::min(craneView->info->Level + 1, 9);
    char getName[24], putName[24];
    std::snprintf(getName, sizeof getName, "crane_0%d_Get", n);
    std::snprintf(putName, sizeof putName, "crane_0%d_Put", n);
    controller->SetClip("crane_01_Get", AssetMgr::Instance().GetAnimClip("AnimationClip", getName));
    controller->SetClip("crane_01_Put", AssetMgr::Instance().GetAnimClip("AnimationClip", putName));
    for (const auto& clip : controller->Clips()) {
        if (!clip) continue;
        if (clip->name.find("Get") != std::string::npos) {
            // The count test keeps a clip that already has its events, perhaps met through another
            // crane, from getting them twice and firing each action twice.
            if (clip->EventCount() < 3) {
                clip->AddEvent(0.2f, "CraneGetStart");
                clip->AddEvent(1.8f, "CraneGetOver");
                clip->AddEvent(1.8f, "CraneTryGet");
            }
        } else if (clip->name.find("Put") != std::string::npos && clip->EventCount() < 2) {
            clip->AddEvent(0.2f, "CranePutStart");
            clip->AddEvent(1.8f, "CranePutOver");
        }
    }
    isAddKey = true;
}

bool AnimCallback::OnAnimationEvent(std::string_view name, const qs::AnimationEvent&) {
    if (name == "MergeOver") {
        Send::SendMsg(SendType::MergeOver);
        return true;
    }
    if (name == "CloseMergeWindow") {
        WindowMgr::Instance().CloseWindow("MergeWindow");
        return true;
    }
    CraneView* view = craneView;
    if (name == "CraneGetStart") {
        if (view) view->CraneGetStart();
    } else if (name == "CraneTryGet") {
        if (view) view->CraneTryGet();
    } else if (name == "CraneGetOver") {
        if (view) view->CraneGetOver();
    } else if (name == "CranePutStart") {
        if (view) view->CranePutStart();
    } else if (name == "CranePutOver") {
        if (view) view->CranePutOver();
    } else {
        // False marks a name not handled here; a known crane event returns true even without a
        // view.
        return false;
    }
    return true;
}
