/*
 * Plays the merge of one crane level into the next and holds back the real merge until the window
 * closes. OpenWindow stores the action and picks the models, OnPreOpen raises the merge flag, and
 * OnClose lowers it and runs the action. InitCtrl must have collected the model holders before
 * OpenWindow can pick from them.
 */
#include "ui/screens/MergeWindow.h"

#include "boosts/InterstitialMgr.h"
#include "economy/UpgradeMgr.h"
#include "ui/framework/Util.h"

void MergeWindow::InitCtrl() {
    InitMergeTF();
}

void MergeWindow::InitMergeTF() {
    mergeTFList.clear();
    if (qs::GameObject* sources = Util::GetChild(&gameObject(), SOURCE_PATH)) {
        qs::Transform& t = sources->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            qs::Transform* place = t.GetChild(i);
            // The models sit one level deeper, under the first child of each place; a place
            // without children is skipped.
            if (place->childCount() > 0) mergeTFList.push_back(place->GetChild(0));
        }
    }
    qs::GameObject* result = Util::GetChild(&gameObject(), RESULT_PATH);
    mergeTF = result ? &result->transform() : nullptr;
}

void MergeWindow::ShowOnly(qs::Transform* holder, int index) {
    if (holder == nullptr) return;
    for (int i = 0; i < holder->childCount(); ++i)
        holder->GetChild(i)->gameObject().SetActive(i == index);
}

void MergeWindow::OpenWindow(int curIndex, qs::Action _mergeOver) {
    mergeOver = std::move(_mergeOver);
    curMergeIndex = curIndex;
    for (qs::Transform* holder : mergeTFList)
        ShowOnly(holder, curIndex);
    // For curIndex 2 the sources show their child 2 and the result its child 3. An index past the
    // last child leaves that holder with no active model.
    ShowOnly(mergeTF, curIndex + 1);
    WindowMgr::Instance().CloseGroupWindow(1);
    WindowMgr::Instance().OpenWindow<MergeWindow>();
}

void MergeWindow::OnPreOpen() {
    UpgradeMgr::Instance().SetInMerge(true);
}

void MergeWindow::OnClose() {
    BaseWindow::OnClose();
    UpgradeMgr::Instance().SetInMerge(false);
    // The action is moved out and the member emptied before the call, so an action that starts
    // another merge can store a new one without having it wiped here. The merge flag is already
    // down by then.
    qs::Action done = std::move(mergeOver);
    mergeOver = nullptr;
    if (done) done();
    InterstitialMgr::Instance().ShowInterstitial();
}
