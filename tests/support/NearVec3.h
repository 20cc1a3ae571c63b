#pragma once
// Vector comparison for placements read back from transforms, which carry float rounding from the
// matrices they went through.

#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace testsupport {

inline ::testing::AssertionResult Near(qs::Vec3 a, qs::Vec3 b) {
    if (qs::NearlyEqual(a, b, 1e-3f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

} // namespace testsupport
