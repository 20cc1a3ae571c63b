#pragma once
// Hands out the cranes' trucks. A truck's scene object stays with its pooled view for good.

#include "assets/BaseComponentPool.h"
#include "frame/Singleton.h"
#include "port/TruckView.h"

class TruckMgr : public Singleton<TruckMgr> {
public:
    void Init() {}
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}

    TruckView* GetTruck();
    void RecycleTruck(TruckView* view) { viewPool.Recycle(view); }

    BaseComponentPool<TruckView> viewPool;
};
