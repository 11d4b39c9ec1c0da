#pragma once

#include <gtest/gtest.h>

#include "hvpexVec3.h"

// GoogleTest checks shared by the toolkit's tests.
namespace hvpexTest {

// Every coordinate within tol of the wanted one.
inline void ExpectNear(const hvpexVec3& got, const hvpexVec3& want, double tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

} // namespace hvpexTest
