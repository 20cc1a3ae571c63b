#pragma once
// What the rest of the game reads of the tutorial: whether a step runs now, which one, and whether
// the whole tutorial is over. The guided steps themselves are not built yet: no step ever runs, and
// the tutorial counts as over exactly when the save says so ("Guide__GuideOver"). Init is the one
// place that decides this.

#include "frame/Singleton.h"
#include "guide/GuideType.h"
#include "persistence/SaveProxy.h"

#include <memory>

class GuideMgr : public Singleton<GuideMgr> {
public:
    static constexpr const char* GUIDE_OVER = "GuideOver";

    void Init();
    void Clear() {}

    bool IsInGuide = false;
    GuideType CurGuideType = GuideType::None;
    bool IsGuideOver = false;
    std::unique_ptr<SaveProxy> save;
};
