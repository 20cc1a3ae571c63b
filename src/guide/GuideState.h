#pragma once
// What the rest of the game reads of the tutorial. The guided steps are not part of the game yet, so
// the tutorial never counts as over: the flying reward, which waits for its end, does not appear.

class GuideState {
public:
    static bool IsGuideOver() { return false; }
    static bool IsInGuide() { return false; }
};
