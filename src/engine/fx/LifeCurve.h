#pragma once
// A value over a particle's life: a few keys at normalised ages (0 at birth, 1 at death), linear in
// between and held flat before the first key and after the last. Stored inline, so evaluating one per
// particle and frame touches no heap.

#include "engine/core/Math.h"

#include <array>

namespace qs {

constexpr int MAX_LIFE_CURVE_KEYS = 8;

namespace life_curve {
// Inline blends: curves run once per particle and frame, where a call per blend would show.
constexpr float Blend(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr Color Blend(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace life_curve

template <typename T>
class LifeCurve {
public:
    struct Key {
        float t = 0;
        T value{};
    };

    LifeCurve() = default;
    explicit LifeCurve(T constant) { keys[0] = {0, constant}; }

    // Removes every key; a curve must get at least one again before it is evaluated.
    void Clear() { count = 0; }
    // Keys must come in ascending `t`; returns false (the curve unchanged) when the curve is full.
    bool Add(float t, T value) {
        if (count == MAX_LIFE_CURVE_KEYS) return false;
        keys[count++] = {t, value};
        return true;
    }
    int KeyCount() const { return count; }
    const Key& KeyAt(int i) const { return keys[i]; }

    T Evaluate(float t) const {
        if (t <= keys[0].t) return keys[0].value;
        for (int i = 1; i < count; ++i) {
            if (t < keys[i].t) {
                const Key& a = keys[i - 1];
                const Key& b = keys[i];
                return life_curve::Blend(a.value, b.value, (t - a.t) / (b.t - a.t));
            }
        }
        return keys[count - 1].value;
    }

private:
    std::array<Key, MAX_LIFE_CURVE_KEYS> keys{};
    int count = 1;
};

} // namespace qs
