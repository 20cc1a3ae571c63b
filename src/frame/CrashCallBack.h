#pragma once
// Connects the native crash handler to the save store: when the process is about to die, the
// preferences are flushed as far as that can be done safely.

#include "frame/Singleton.h"

class CrashCallBack : public qs::Component {
    QS_COMPONENT(CrashCallBack)

public:
    // Called back by the crash handler (the names are the ones the handler calls).
    static void CarshInitCallBack();
    static void CarshCallBack();
    static void CarshHandle();

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }
};
