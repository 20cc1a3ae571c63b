#pragma once
// Loads every reference table of the game during start-up: the number units and the screens' texts
// in the languages the game speaks.

#include "persistence/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    void InitBasic() {}
    // Loads each table in turn, waiting for each to finish.
    qs::Routine Init();
};
