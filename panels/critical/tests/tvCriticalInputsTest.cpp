// The panel's inputs without widgets: checks, rewriting, the Apply rule and the range description.
#include "tvCriticalInputs.h"
#include "tvCriticalStrings.h"

#include "tvDisplayPrecision.h"

#include <gtest/gtest.h>

// Validate works on copies, so a row with a message expects the texts back exactly as typed. A row
// with message 0 expects them rewritten with the 2 decimals set here.
TEST(tvCriticalInputs, ChecksAndRewritesTheCutOffsAndTheSize) {
    tvSetDecimalPlaces(2);
    struct Case {
        const char* name;
        tvRangeKind kind;
        const char *first, *second, *size;
        int message;
        const char *firstAfter, *sizeAfter;
    };
    // The second cut-off decides only for Between and Outside: "x" passes under LessThan and is
    // refused under Between. "2" and "2.000" both count as 2, and equal cut-offs are refused just
    // like reversed ones.
    const Case cases[] = {
        {"plain", tvRangeKind::LessThan, "1", "", "0", 0, "1.00", "0.00"},
        {"exponent", tvRangeKind::GreaterThan, "1e1", "", "2.5", 0, "10.00", "2.50"},
        {"empty is 0", tvRangeKind::LessThan, "", "", "", 0, "0.00", "0.00"},
        {"negative cut-off", tvRangeKind::LessThan, "-1", "", "0", tvStrInvalidCutOff, "-1", "0"},
        {"text", tvRangeKind::LessThan, "1mm", "", "0", tvStrInvalidCutOff, "1mm", "0"},
        {"second ignored for less than", tvRangeKind::LessThan, "1", "x", "0", 0, "1.00", "0.00"},
        {"second bad", tvRangeKind::Between, "1", "x", "0", tvStrInvalidCutOff, "1", "0"},
        {"second equal", tvRangeKind::Outside, "2", "2.000", "0", tvStrCutOffOrder, "2", "0"},
        {"second below", tvRangeKind::Between, "3", "2", "0", tvStrCutOffOrder, "3", "0"},
        {"between", tvRangeKind::Between, "1", "3", "0", 0, "1.00", "0.00"},
        {"negative size", tvRangeKind::LessThan, "1", "", "-0.5", tvStrInvalidSize, "1", "-0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvCriticalInputs in;
        in.kind = c.kind;
        in.first = c.first;
        in.second = c.second;
        in.size = c.size;
        EXPECT_EQ(in.Validate(), c.message);
        EXPECT_EQ(in.first, c.firstAfter);
        EXPECT_EQ(in.size, c.sizeAfter);
    }
}

// The step is rounded to 2 decimals before it meets the limits, so the rows sit on either side of
// the rounding.
TEST(tvCriticalInputs, OffsetStepLimits) {
    tvSetDecimalPlaces(2);
    struct Case {
        const char* text;
        int message;
        float step;
        const char* shown; // the text after the check; refused texts stay as typed
    };
    // 1000.001 rounds to 1000.00 and passes, while 1000.01 stays above the limit. 0.001 rounds to
    // 0 and so counts as not positive. "2x" is refused because the number must take up the whole
    // text.
    const Case cases[] = {{"1000", 0, 1000.0f, "1000.00"},
                          {"1000.001", 0, 1000.0f, "1000.00"},
                          {"1000.01", tvStrStepTooLarge, 0, "1000.01"},
                          {"0", tvStrStepNotPositive, 0, "0"},
                          {"0.001", tvStrStepNotPositive, 0, "0.001"},
                          {"-1", tvStrStepNotPositive, 0, "-1"},
                          {"x", tvStrStepNotNumeric, 0, "x"},
                          {"2x", tvStrStepNotNumeric, 0, "2x"},
                          {"", tvStrStepNotNumeric, 0, ""},
                          {"2.5", 0, 2.5f, "2.50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tvCriticalInputs in;
        in.offsetStep = c.text;
        float step = 0;
        EXPECT_EQ(in.CheckOffsetStep(step), c.message);
        EXPECT_EQ(in.offsetStep, c.shown);
        // The step is compared only after a success, because a refused text leaves the caller's
        // variable unset by the check.
        if (c.message == 0) {
            EXPECT_FLOAT_EQ(step, c.step);
        }
    }
}

// One object is changed step by step, so each expectation depends on the assignments before it.
// Outside needs a second text before Apply is allowed, and Between then reuses the same two
// cut-offs.
TEST(tvCriticalInputs, ApplyRuleAndRangeDescription) {
    tvCriticalInputs in;
    EXPECT_FALSE(in.ApplyEnabled());
    in.first = "1.00";
    EXPECT_TRUE(in.ApplyEnabled());
    EXPECT_EQ(in.RangeDescription(), "Less Than 1.00");
    in.kind = tvRangeKind::Outside;
    EXPECT_FALSE(in.ApplyEnabled());
    in.second = "3.00";
    EXPECT_TRUE(in.ApplyEnabled());
    EXPECT_EQ(in.RangeDescription(), "Outside 1.00 & 3.00");
    in.kind = tvRangeKind::Between;
    EXPECT_EQ(in.RangeDescription(), "Between 1.00 & 3.00");
    in.kind = tvRangeKind::GreaterThan;
    EXPECT_EQ(in.RangeDescription(), "Greater Than 1.00");
    // Both cut-offs are still filled here; the empty offset step alone now holds Apply back.
    in.multiplePlanes = true;
    EXPECT_FALSE(in.ApplyEnabled());
}
