#include "tvBarGeometry.h"

#include <gtest/gtest.h>

TEST(tvBarGeometry, ValueEditPlacementFollowsPaneKind) {
    struct Case {
        const char* name;
        tvPaneFrame pane;
        tvBarFrame bar;
        tvRect expected;
    };
    const tvRect pane{100, 2, 180, 22};
    const Case cases[] = {
        {"bordered", {pane, false, false, false, 74}, {600, 2, false, 16}, {102, 4, 178, 20}},
        {"borderless", {pane, true, false, false, 74}, {600, 2, false, 16}, {102, 3, 178, 21}},
        // The last pane runs to the bar's edge, less the grip when there is one.
        {"last, stretching, grip", {pane, true, true, true, 74}, {600, 2, true, 16}, {102, 3, 580, 21}},
        {"last, stretching, no grip", {pane, true, true, true, 74}, {600, 2, false, 16}, {102, 3, 596, 21}},
        // A fixed last pane: its left edge plus three edges plus its width.
        {"last, fixed", {pane, false, true, false, 50}, {600, 2, true, 16}, {102, 4, 154, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tvPlaceValueEdit(c.pane, c.bar), c.expected);
    }
}

TEST(tvBarGeometry, OnlyExactButtonGreyTakesTheFaceColour) {
    // Blue first: (b, g, r) per pixel.
    unsigned char pixels[] = {192, 192, 192, 193, 192, 192, 192, 192, 191, 0, 0, 0};
    const tvColorRef face = tvRGB(10, 20, 30);
    tvRecolorBitmap(pixels, 4, face);
    const unsigned char expected[] = {30, 20, 10, 193, 192, 192, 192, 192, 191, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pixels[i], expected[i]) << "byte " << i;
}
