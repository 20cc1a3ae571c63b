#pragma once
// The merge screen: the three cranes of one level come together into one of the next level. It is
// opened by the merge upgrade before any crane is touched; its animation closes it at its end, and
// only then is the merge carried out (by the action the opener gave), followed by an interstitial
// when one is due. While it is open no upgrade can be bought.

#include "engine/core/InlineFunction.h"
#include "ui/framework/BaseWindowWrapper.h"

#include <vector>

class MergeWindow : public BaseWindowWrapper<MergeWindow> {
    QS_COMPONENT(MergeWindow)

public:
    static constexpr const char* SOURCE_PATH = "bg/fish/shipbox/fishbox_Rotat";
    static constexpr const char* RESULT_PATH = "bg/fish/shipbox/box";

    void InitCtrl() override;
    void InitMergeTF();
    // Shows the models of level `curIndex` merging into `curIndex + 1` and opens the screen.
    void OpenWindow(int curIndex, qs::Action mergeOver);
    void OnPreOpen() override;
    void OnClose() override;

    int curMergeIndex = 0;
    qs::Action mergeOver;
    qs::Transform* mergeTF = nullptr;
    std::vector<qs::Transform*> mergeTFList;

private:
    // In `holder`, child `index` alone is active.
    static void ShowOnly(qs::Transform* holder, int index);
};
