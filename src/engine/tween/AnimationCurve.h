#pragma once
// A custom easing curve drawn by keys: each key sets the value at a time, and between two keys the
// value follows a cubic Hermite curve set by the keys' tangents (slopes in value per unit of time).
// A key given without tangents is smooth: its tangents follow its neighbours, so a curve of such
// keys runs through them without corners. Content carries curves as
//
//   {"keys": [[0, 0], [0.4, 1.1, 0, 0], [1, 1]]}
//
// one [time, value] or [time, value, inTangent, outTangent] per key, times within 0..1 in increasing
// order. A tween that eases by a curve reads its value at the tween's progress.

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

namespace qs {

struct Keyframe {
    // A smooth key: its tangents follow the neighbouring keys.
    Keyframe(float time, float value) : time(time), value(value) {}
    // A key with the tangents given.
    Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent), smooth(false) {}

    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool smooth = true;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Adds a key in time order (after any key at the same time).
    void AddKey(Keyframe key);
    std::span<const Keyframe> Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }

    // The value at `t`; before the first key and after the last the curve holds their values, and a
    // curve without keys is 0 everywhere.
    float Evaluate(float t) const;

    // Reads the content form above. On failure `error` tells what is wrong and the curve keeps the
    // keys it had.
    bool Load(const nlohmann::json& curve, std::string& error);

private:
    void SmoothTangents();

    std::vector<Keyframe> keys;
};

} // namespace qs
