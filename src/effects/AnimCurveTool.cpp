/*
 * Builds curves from the running length of another curve's graph and keeps them in one table
 * shared by all callers. AddCurveByCurve has to run for a key before GetCurve can find it, and
 * only Clear makes room for a different curve under the same key.
 */
#include "effects/AnimCurveTool.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <cmath>
#include <vector>

std::map<AnimCurveType, AnimCurveTool::CurvePtr>& AnimCurveTool::curveDic() {
    // Created on first use, so the table is ready even for a call made during static
    // initialisation.
    static std::map<AnimCurveType, CurvePtr> dic;
    return dic;
}

void AnimCurveTool::AddCurveByCurve(AnimCurveType key, const qs::AnimationCurve& baseCurve, int keyCount) {
    if (curveDic().count(key) != 0) return;
    if (keyCount < 1) {
        qs::log::Error("AnimCurveTool: {} keys for {}; a curve needs at least one segment", keyCount,
                       qs::EnumName(key));
        return;
    }
    const int k = keyCount;
    std::vector<qs::Vec2> points(static_cast<size_t>(k) + 1);
    for (int i = 0; i <= k; ++i) {
        // The last time is set to exactly 1 rather than left to the division.
        const float t = i == k ? 1.0f : static_cast<float>(i) / static_cast<float>(k);
        points[static_cast<size_t>(i)] = {t, baseCurve.Evaluate(t)};
    }
    float length = 0;
    for (int i = 0; i < k; ++i)
        length += qs::Distance(points[static_cast<size_t>(i)], points[static_cast<size_t>(i) + 1]);
    auto curve = std::make_shared<qs::AnimationCurve>();
    curve->AddKey({0, 0});
    float sum = 0;
    for (int i = 0; i < k; ++i) {
        sum += qs::Distance(points[static_cast<size_t>(i)], points[static_cast<size_t>(i) + 1]);
        // Ending on exactly {1, 1} keeps rounding in the running sum out of the final value.
        if (i == k - 1)
            curve->AddKey({1, 1});
        else
            curve->AddKey({points[static_cast<size_t>(i)].x, length > 0 ? sum / length : 0});
    }
    curveDic()[key] = std::move(curve);
}

AnimCurveTool::CurvePtr AnimCurveTool::GetCurve(AnimCurveType key) {
    auto it = curveDic().find(key);
    if (it == curveDic().end()) {
        qs::log::Error("Don't Find Curve!");
        return nullptr;
    }
    // The caller shares ownership, so a curve it holds survives Clear.
    return it->second;
}
