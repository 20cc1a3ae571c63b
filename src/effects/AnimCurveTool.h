#pragma once
// A table of animation curves by key, for content: a curve re-timed by the length of another's graph
// is built once per key.

#include "engine/core/EnumNames.h"
#include "engine/tween/AnimationCurve.h"

#include <cstdint>
#include <map>
#include <memory>

enum class AnimCurveType : int32_t { ChestSpeed = 0, HookSpeed = 1 };

template <>
struct qs::EnumInfo<AnimCurveType> {
    static constexpr std::string_view typeName = "AnimCurveType";
    static constexpr std::pair<AnimCurveType, std::string_view> entries[] = {
        {AnimCurveType::ChestSpeed, "ChestSpeed"}, {AnimCurveType::HookSpeed, "HookSpeed"}};
};

class AnimCurveTool {
public:
    using CurvePtr = std::shared_ptr<const qs::AnimationCurve>;

    // Samples `baseCurve` at `keyCount` + 1 even times from 0 to 1 and stores, under `key`, the curve
    // whose value at each sample is the share of the sampled graph's length up to there. A key that
    // is already stored keeps its curve.
    static void AddCurveByCurve(AnimCurveType key, const qs::AnimationCurve& baseCurve, int keyCount);
    // The stored curve; nothing, with the error "Don't Find Curve!", for a key never added.
    static CurvePtr GetCurve(AnimCurveType key);
    static void Clear() { curveDic().clear(); }

private:
    static std::map<AnimCurveType, CurvePtr>& curveDic();
};
