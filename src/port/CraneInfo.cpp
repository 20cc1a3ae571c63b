/*
 * Keeps a crane's claim on its quay place in step with the place's own in-use flag.
 */
#include "port/CraneInfo.h"

#include "port/CraneMgr.h"
#include "port/WorldMgr.h"

void CraneInfo::Init() {
    Level = 0;
    WorldInfo* world = WorldMgr::Instance().GetCurWorldInfo();
    SetCarPoint(world ? world->GetCanUseCranePoint() : nullptr);
}

void CraneInfo::SetCarPoint(CranePoint* point) {
    // The old place is freed before the new one is taken, so passing the same place again leaves
    // it in use.
    if (cranePoint != nullptr) cranePoint->SetUse(false);
    cranePoint = point;
    if (cranePoint != nullptr) cranePoint->SetUse(true);
}

double CraneInfo::GetIncome() const {
    return CraneMgr::Instance().GetCarIncome(Level);
}

void CraneInfo::ClearData() {
    View = nullptr;
    if (cranePoint != nullptr) cranePoint->SetUse(false);
    cranePoint = nullptr;
    ComponentItem::ClearData();
}
