#include <gtest/gtest.h>

#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLibraryImpl.h"
#include "hvpexTestSolids.h"

namespace {

TEST(UnitScale, DecimalExponent) {
    const struct {
        double x;
        int n;
    } cases[] = {{0.5, 1}, {0.05, 2}, {1.0, 0}, {5.0, 0}, {10.0, 0}, {11.0, -1}, {1500.0, -3}, {1000.0, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(hvpexDecimalExponent(c.x), c.n) << c.x;
}

TEST(UnitScale, SmallestExtentIntoTensLargestOutOfThousands) {
    const struct {
        double sx, sy, t;
        double scale;
    } cases[] = {
        {2, 2, 0.5, 100.0}, // 0.5 -> 50
        {20, 20, 5, 10.0},  // 5 -> 50
        {20, 20, 9.5, 1.0}, // at least 8.99999: left alone
        {1000, 1000, 1000, 1.0}, {1500, 1500, 1500, 0.1},
        {1e-6, 1, 1, 1.0}, // a flat part: the smallest extent says nothing
    };
    for (const auto& c : cases) {
        hvpexLibrary lib;
        hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, hvpexTest::BoxPlate(c.sx, c.sy, c.t));
        lib.GetImpl()->ComputeUnitScale();
        EXPECT_DOUBLE_EQ(lib.GetImpl()->GetUnitScale(), c.scale) << c.sx << " " << c.t;
        // Forward and back: the geometry returns to model units.
        hvpexVec3 before = body->GetVertex(1)->Position();
        lib.ApplyUnitScale(nullptr);
        EXPECT_NEAR(body->GetVertex(1)->Position().x, before.x * c.scale, 1e-9 * c.sx * c.scale);
        lib.UndoUnitScale(0, nullptr);
        EXPECT_NEAR((body->GetVertex(1)->Position() - before).Length(), 0.0, 1e-12 * c.sx);
    }
}

TEST(Library, BodyIndexOutsideGivesNullAndRunsRefuseIt) {
    hvpexLibrary lib;
    EXPECT_EQ(lib.GetBody(-1), nullptr);
    EXPECT_EQ(lib.GetBody(0), nullptr);
    hvpexOperationParams params;
    EXPECT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), -1);
    lib.AddBody(0, nullptr, nullptr, 1.0);
    EXPECT_EQ(lib.GetBodyCount(), 1);
    EXPECT_EQ(lib.GetBody(1), nullptr);
    const int bad[] = {3};
    EXPECT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 1, bad, nullptr, 0), -1);
    EXPECT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 5, 0, nullptr, nullptr, 0), -1);
}

} // namespace
