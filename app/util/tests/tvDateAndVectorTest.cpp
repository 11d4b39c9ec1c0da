/*
 * Checks the date texts, the vector helpers and the choice of a thickness operation, mostly by
 * tables of inputs and expected results. The date tests run on the utility fixture, whose clock
 * the test can move through now; the others need no fixture. SCOPED_TRACE names the table row in a
 * failure message.
 */
#include "tvDateText.h"
#include "tvThicknessOperation.h"
#include "tvUtilFixture.h"
#include "tvVectorOps.h"

#include "hvpexLibrary.h"

#include <numbers>

using tvDateText = tvUtilFixture;

TEST_F(tvDateText, FormsByLanguageOnTheShellsClock) {
    struct Case {
        const char* language;
        const char* date;
    };
    // All rows show 7 March 2024. "SPANISH" shows that letter case does not matter, and the empty
    // name gives the same form as English.
    const Case cases[] = {
        {"Chinese", "03/07/2024"}, {"korean", "03/07/2024"}, {"Chinese-Simplified", "2024/03/07"},
        {"Russian", "07/03/24"},   {"SPANISH", "07/03/24"},  {"French", "07/03/24"},
        {"German", "07.03.24"},    {"Japanese", "06/03/07"}, {"English", "03/07/2024"},
        {"", "03/07/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(tvFormatCurrentDate(c.language), c.date);
    }
    // Ten days of 86400 seconds turn the 7th into the 17th.
    now = kFixedTime + 10 * 86400; // the clock is read at every call
    EXPECT_EQ(tvFormatCurrentDate("German"), "17.03.24");
}

TEST_F(tvDateText, JapaneseYearsCountInTheCurrentEra) {
    struct Case {
        int y, m, d;
        const char* date;
    };
    // The era depends on the full date, not on the year alone: 2019 is year 31 on 30 April and
    // year 1 on 1 May, and 1989 is year 64 on 7 January and year 1 a day later. 2026 gives 2026 -
    // 2018 = 8.
    const Case cases[] = {
        {2019, 4, 30, "31/04/30"}, // last day of Heisei
        {2019, 5, 1, "01/05/01"},  // first day of Reiwa
        {2026, 12, 26, "08/12/26"}, {1989, 1, 8, "01/01/08"}, {1989, 1, 7, "64/01/07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(tvFormatDate("Japanese", c.y, c.m, c.d), c.date);
    }
}

TEST(tvVectorOps, PolarAngleByQuadrantAndAxis) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        double x, y, angle;
    };
    // Angles run from 0 up to, but not including, 2 pi, so (0, -1) gives 3 pi / 2 where atan2
    // would give -pi / 2. The origin counts as 0. The last row lies just below the x axis and must
    // wrap to just under 2 pi.
    const Case cases[] = {
        {1, 0, 0},           {0, 0, 0},
        {0, 2, pi / 2},      {-3, 0, pi},
        {0, -1, 3 * pi / 2}, {1, 1, pi / 4},
        {-1, 1, 3 * pi / 4}, {-1, -1, 5 * pi / 4},
        {1, -1, 7 * pi / 4}, {1, -1e-12, 2 * pi - 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        double a = tvPolarAngle(c.x, c.y);
        EXPECT_NEAR(a, c.angle, 1e-12);
        // The tolerance above would accept a result slightly below zero where 0 is expected, so
        // the range is checked separately.
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * pi);
    }
}

TEST(tvVectorOps, ProductsAnglesAndTransforms) {
    // The length is 5, so the unit vector is (0.6, 0, 0.8).
    hvpexVec3 v(3, 0, 4);
    ASSERT_TRUE(tvNormalizeVector(&v));
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
    hvpexVec3 zero;
    EXPECT_FALSE(tvNormalizeVector(&zero));

    hvpexVec3 a(1, 0, 0), b(0, 1, 0);
    EXPECT_DOUBLE_EQ(tvDotProduct(&a, &v), 0.6);
    EXPECT_DOUBLE_EQ(tvDotProduct(&a, nullptr), 0.0);

    hvpexVec3 out(9, 9, 9);
    // The raw product is (0, 0, 5), scaled to length 1.
    ASSERT_TRUE(tvUnitCrossProduct(a, hvpexVec3(0, 5, 0), &out));
    EXPECT_EQ(out, hvpexVec3(0, 0, 1));
    // Reset so that the failing call below can be seen to leave out untouched.
    out = hvpexVec3(9, 9, 9);
    EXPECT_FALSE(tvUnitCrossProduct(a, hvpexVec3(2, 1e-7, 0), &out)); // 2e-7 is below the cut
    EXPECT_EQ(out, hvpexVec3(9, 9, 9));

    EXPECT_DOUBLE_EQ(tvAngleBetweenUnitVectors(a, b), std::numbers::pi / 2);
    EXPECT_EQ(tvAngleBetweenUnitVectors(a, -a), std::numbers::pi);
    // The dot product is 0.999995, whose arc cosine is about 0.00316; an exact 0 is expected, so
    // nearly parallel vectors count as parallel.
    EXPECT_EQ(tvAngleBetweenUnitVectors(a, hvpexVec3(0.999995, 0.00316, 0)), 0.0);

    // Rotation by 90 degrees about z, then a shift of (10, 20, 30).
    const double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    // The shift sits in elements 12 to 14. The point (1, 2, 3) turns to (-2, 1, 3), and the shift
    // makes it (8, 21, 33).
    tvTransformPoint(m, hvpexVec3(1, 2, 3), &out);
    EXPECT_EQ(out, hvpexVec3(8, 21, 33));

    // The limit holds for each component, not for the length: this vector is about 1.27e-5 long
    // and still counts as null, while a single component of 1e-5 does not.
    EXPECT_TRUE(tvIsNullVector(hvpexVec3(9e-6, -9e-6, 0)));
    EXPECT_FALSE(tvIsNullVector(hvpexVec3(0, 1e-5, 0)));
}

TEST(tvThicknessOperation, MethodsAndUnknownMethods) {
    // The position in this array is the method number, 0 to 3.
    const hvpexOperationFn expected[] = {hvpexLibrary::Op1RayThickness, hvpexLibrary::Op5RayThickness,
                                         hvpexLibrary::OpSphereThickness, hvpexLibrary::OpSphereClearance};
    for (int m = 0; m < 4; ++m) {
        hvpexOperationFn op = nullptr;
        EXPECT_TRUE(tvSelectThicknessOperation(m, &op));
        EXPECT_EQ(op, expected[m]);
    }
    for (int m : {-1, 4, 99}) {
        // Preset to an operation outside the table, so that a rejected number can be seen to leave
        // it unchanged.
        hvpexOperationFn op = hvpexLibrary::OpSectionThickness;
        EXPECT_FALSE(tvSelectThicknessOperation(m, &op));
        EXPECT_EQ(op, hvpexLibrary::OpSectionThickness);
    }
}
