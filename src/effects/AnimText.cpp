/*
 * Counts the shown number towards a target a frame at a time. SetTarget arms the count, Update
 * moves curValue from lastValue by the share of time run, and Show writes the result.
 */
#include "effects/AnimText.h"

#include "economy/AcNumMgr.h"
#include "engine/content/FieldReader.h"
#include "engine/core/Time.h"

#include <cmath>

void AnimText::ReadMoreFields(qs::FieldReader& reader) {
    reader.String("headStr", headStr).Float("animTime", animTime, 0);
}

void AnimText::SetStartValue(int v) {
    curValue = lastValue = v;
    Show(curValue);
}

void AnimText::SetTarget(int v) {
    curAnimTime = 0;
    targetValue = v;
    // Starting from the number on show lets a new target arrive mid-count without a jump.
    lastValue = curValue;
    isStart = true;
}

void AnimText::Update() {
    if (!isStart) return;
    // An animTime of 0 skips this block, and with it the division. From 10 to 20 at share 0.37,
    // the number is 13.
    if (curAnimTime < animTime) {
        curAnimTime += qs::Time::deltaTime;
        const double share = static_cast<double>(curAnimTime) / animTime;
        if (share <= 0)
            curValue = lastValue;
        else if (share >= 1)
            curValue = targetValue;
        else
            curValue = lastValue +
                       static_cast<int>(std::trunc((static_cast<double>(targetValue) - lastValue) * share));
    }
    // Also reached at once when the time was cut below what has already run.
    if (curAnimTime >= animTime) {
        isStart = false;
        curValue = targetValue;
    }
    Show(curValue);
}

void AnimText::Show(int value) {
    shownText.assign(headStr);
    shownText += AcNumMgr::ACNum(value, false, 3);
    SetText(shownText);
}
