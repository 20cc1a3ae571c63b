#pragma once
// A text that counts: it shows `headStr` followed by a number in the game's amount display, and
// counts from the number it shows to a target over `animTime` seconds of game time. It is a text in
// every other way: content sets its text fields beside its own, and whatever looks for a text finds it.

#include "engine/ui/Text.h"

#include <string>

class AnimText : public qs::Text {
    QS_COMPONENT(AnimText)

public:
    // Shows `v` at once and counts from it next time.
    void SetStartValue(int v);
    // The text before the number, shown from the next update of the number.
    void SetHeadStr(std::string s) { headStr = std::move(s); }
    // A time at or below what a count has already run ends that count on the next frame.
    void SetAnimTime(float t) { animTime = t; }
    // Counts from the number shown to `v`.
    void SetTarget(int v);
    // Stops counting where it is; the text keeps what it shows.
    void Stop() { isStart = false; }

    std::string headStr;
    float animTime = 0.5f;
    float curAnimTime = 0;
    int targetValue = 0;
    int curValue = 0;
    int lastValue = 0;
    // Offered to content; counting does not read them.
    bool skipAnim = false;
    int skipNumLimit = 3;
    bool isStart = false;

protected:
    void ReadMoreFields(qs::FieldReader& reader) override;
    void Update() override;
    void OnDisable() override { Stop(); }
    // A text draws without frame calls; a counting one takes them (its Update returns at once while idle).
    bool WantsUpdate() const override { return true; }

private:
    void Show(int value);

    // Reused for every number shown, so counting does not build a new string a frame.
    std::string shownText;
};
