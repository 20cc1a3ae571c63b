/*
 * Stores value keys sorted by time and evaluates a cubic between the two keys around a given time.
 * Keys arrive singly through AddKey or as a whole list through Load, and both finish by refreshing
 * the smooth tangents. Evaluate relies on that: it binary-searches the times and reads the stored
 * tangents as they are, so code that changes the keys must keep the order and call SmoothTangents
 * afterwards.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace qs {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> list) {
    keys.reserve(list.size());
    // Inserted one by one, so the list may come in any order.
    for (const Keyframe& k : list)
        AddKey(k);
}

void AnimationCurve::AddKey(Keyframe key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys.insert(at, key);
    SmoothTangents();
}

// Walks all the keys, because an inserted key changes the slopes of its neighbours too. Smooth
// keys (0, 0), (0.5, 1), (1, 1) get slopes 2, 1 and 0.
void AnimationCurve::SmoothTangents() {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = keys[i];
        if (!k.smooth) continue;
        // Inner keys take the slope between their neighbours; end keys the slope of their one
        // segment, so a curve of two smooth keys is a straight line.
        const Keyframe& prev = keys[i == 0 ? 0 : i - 1];
        const Keyframe& next = keys[i + 1 == n ? i : i + 1];
        float span = next.time - prev.time;
        // AddKey accepts keys at equal times, so the span can be 0; the slope is then flat instead
        // of a division by zero.
        float slope = span > 0 ? (next.value - prev.value) / span : 0.0f;
        k.inTangent = k.outTangent = slope;
    }
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // Written as a negation so that a NaN time also ends here.
    if (!(t > keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    // The checks above leave t strictly between the first and last times, so next is neither begin
    // nor end and both keys exist.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (t - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs 0 to 1 over the segment, hence the factor
    // span.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

bool AnimationCurve::Load(const nlohmann::json& curve, std::string& error) {
    auto list = curve.is_object() ? curve.find("keys") : curve.end();
    if (!curve.is_object() || list == curve.end() || !list->is_array()) {
        error = "a curve must be an object with a \"keys\" array";
        return false;
    }
    if (list->empty()) {
        error = "a curve needs at least one key";
        return false;
    }
    // Filled aside and moved in only once each key has passed, which is how a failed load leaves
    // the curve untouched.
    std::vector<Keyframe> loaded;
    loaded.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& k = (*list)[i];
        bool numbers = k.is_array() && (k.size() == 2 || k.size() == 4) &&
                       std::all_of(k.begin(), k.end(), [](const nlohmann::json& v) { return v.is_number(); });
        if (!numbers) {
            error = "curve key " + std::to_string(i) +
                    " must be [time, value] or [time, value, inTangent, outTangent]";
            return false;
        }
        float time = k[0].get<float>();
        if (!(time >= 0.0f && time <= 1.0f)) {
            error = "curve key " + std::to_string(i) + " has a time outside 0..1";
            return false;
        }
        // Stricter than AddKey: equal times are refused here.
        if (!loaded.empty() && !(time > loaded.back().time)) {
            error = "curve key " + std::to_string(i) + " is not after the key before it";
            return false;
        }
        if (k.size() == 2)
            loaded.emplace_back(time, k[1].get<float>());
        else
            loaded.emplace_back(time, k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
    }
    keys = std::move(loaded);
    SmoothTangents();
    return true;
}

} // namespace qs
