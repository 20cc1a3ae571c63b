#pragma once
// The tutorial: three steps, each shown by a pointing hand over one button (buy a crane, sell the
// port's earnings, merge cranes). A step starts by itself once its condition holds, ends when the
// player presses the pointed-at button, and is remembered for good; once all three are done the
// tutorial is over for good, which unlocks the flying reward and the boost buttons.

#include "frame/MsgArgs.h"
#include "frame/Singleton.h"
#include "guide/GuideType.h"
#include "persistence/SaveProxy.h"

#include <map>
#include <memory>
#include <vector>

class GuideMgr : public Singleton<GuideMgr> {
public:
    static constexpr const char* GUIDE_OVER = "GuideOver";

    void Init();
    void Clear();
    // The periodic check; from the first frame, but it looks at nothing before Init.
    void m_Update();
    void CheckGuide(GuideType guideType);
    bool CheckTheGuideIsOver(GuideType guideType) const;
    void SetGuideOver(GuideType guideType);
    void GuideOverEvent(GuideType overGuide);
    void CheckGuideOver();
    void OnCurGuideOver(MsgArgs _objs);

    bool IsGuideOver = false;
    bool IsInGuide = false;
    GuideType CurGuideType = GuideType::None;
    int guideCount = 0;
    float checkTimer = 0;
    float checkInterval = 0.1f;
    std::vector<GuideType> checkGuideList;
    std::map<GuideType, bool> guideOverDic;
    std::unique_ptr<SaveProxy> save;

private:
    // A stored flag as the step's state: only 0 and 1 are flags; anything else reads as not done,
    // with an error line naming the key.
    bool ReadFlag(std::string_view name) const;
    bool StartConditionHolds(GuideType guideType) const;
};
