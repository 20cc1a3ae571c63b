#include "guide/GuideMgr.h"

void GuideMgr::Init() {
    save = std::make_unique<SaveProxy>(std::vector<std::string>{"Guide"});
    IsGuideOver = save->GetBool(GUIDE_OVER, false);
    IsInGuide = false;
    CurGuideType = GuideType::None;
}
