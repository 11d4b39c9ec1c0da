/*
 * Pins down the limits at which a triangle count still fits in memory, and that checking a file
 * that can't be read reports no problem.
 */
#include <gtest/gtest.h>

#include "HVNTVRMemUtils.h"

namespace {

TEST(HVNTVRMemUtils, TrianglesFitByTheBudgetOfWhereTheyAreLoaded) {
    struct Case {
        int triangles;
        unsigned char outside;
        float availableInside;
        bool fits;
    };
    // A triangle costs 0.0008 MB inside and 0.0012 outside, where the limit is 2048 whatever is
    // free inside. The need must stay below the limit, so 800 of 800 fails.
    const Case cases[] = {
        {1000000, 0, 800.0f, false},                           // needs exactly what is free
        {1000000, 0, 800.5f, true},  {1000000, 1, 0.0f, true}, // 1200 of 2048
        {1706667, 1, 1e9f, false},                             // 2048.0004
        {1706666, 1, 0.0f, true},                              // 2047.9992
        {0, 0, 0.0f, false},                                   // nothing free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.triangles);
        EXPECT_EQ(HVNTVRMemUtils::Fits(c.triangles, c.outside, c.availableInside), c.fits);
    }
}

TEST(HVNTVRMemUtils, AnUnreadableFileIsNotCheckedAndThisMachineHasFreeMemory) {
    EXPECT_EQ(HVNTVRMemUtils::CheckMemoryStatus("/nonexistent/part.tv", "", 0), S_OK);
    EXPECT_GT(HVNTVRMemUtils::GetAvailableInsideMB(), 0.0f);
}

} // namespace
