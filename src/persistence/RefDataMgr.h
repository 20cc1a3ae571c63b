#pragma once
// Loads every reference table of the game during start-up. The port game has one: the number units.

#include "persistence/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    void InitBasic() {}
    // Loads each table in turn, waiting for each to finish.
    qs::Routine Init();
};
