#pragma once
// The window of the Loading state. It has no behaviour of its own; while open it hears the loading
// progress, which nothing in the port game sends.

#include "frame/MsgArgs.h"
#include "ui/framework/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
    QS_COMPONENT(LoadingWindow)

public:
    void InitMsg() override;
    void ClearMsg() override;
    void OnLoadingProgress(MsgArgs _objs);
};
