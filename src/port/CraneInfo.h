#pragma once
// The model of one crane: its level and the crane place it stands on.

#include "assets/ComponentItem.h"
#include "port/CranePoint.h"

class CraneView;

class CraneInfo : public ComponentItem {
public:
    // Level 0, on the first free place of the current world.
    void Init();
    void SetCarPoint(CranePoint* point);
    void SetLevel(int level) { Level = level; }
    void SetView(CraneView* view) { View = view; }
    double GetIncome() const;
    void ClearData() override;

    int Level = 0;
    CranePoint* cranePoint = nullptr;
    CraneView* View = nullptr;
};
