/*
 * Checks the colour tables that lmoBuildPalette computes from a pixel layout. Layout() packs bit
 * counts and shifts into a glPixelLayout, the builder turns it into one entry per index, and the
 * tests compare chosen entries. A 3-3-2 layout at shifts 0, 3 and 6 also gets fixed colours at
 * certain indices; the other layouts tried here keep the computed ones.
 */
#include <gtest/gtest.h>

#include "lmoPalette.h"

namespace {

glPixelLayout Layout(int bits, int rb, int rs, int gb, int gs, int bb, int bs) {
    glPixelLayout layout;
    layout.palette = true;
    layout.format.colorBits = bits;
    layout.redBits = rb;
    layout.redShift = rs;
    layout.greenBits = gb;
    layout.greenShift = gs;
    layout.blueBits = bb;
    layout.blueShift = bs;
    return layout;
}

} // namespace

TEST(lmoPalette, ThreeThreeTwoTableWithTheStaticColours) {
    const auto entries = lmoBuildPalette(Layout(8, 3, 0, 3, 3, 2, 6));
    ASSERT_EQ(entries.size(), 256u);
    struct Case {
        unsigned index;
        int red, green, blue;
    };
    // Index 100 is binary 01 100 100: red 4 of 7 and green 4 of 7 give 146, blue 1 of 3 gives 85.
    // The static rows replace such computed values: index 3 would otherwise have red 109, not 128.
    const Case cases[] = {
        {0, 0, 0, 0},
        {255, 255, 255, 255},
        {7, 255, 0, 0},
        {56, 0, 255, 0},
        {192, 0, 0, 255},
        {100, 146, 146, 85},
        {1, 36, 0, 0},
        {128, 0, 0, 170},
        // the system's static colours
        {3, 128, 0, 0},
        {24, 0, 128, 0},
        {27, 128, 128, 0},
        {64, 0, 0, 128},
        {67, 128, 0, 128},
        {88, 0, 128, 128},
        {173, 192, 192, 192},
        {181, 192, 220, 192},
        {236, 166, 202, 240},
        {247, 255, 251, 240},
        {164, 160, 160, 164},
        {91, 128, 128, 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entries[c.index].red, c.red) << c.index;
        EXPECT_EQ(entries[c.index].green, c.green) << c.index;
        EXPECT_EQ(entries[c.index].blue, c.blue) << c.index;
        EXPECT_EQ(entries[c.index].flags, 0) << c.index;
    }
}

TEST(lmoPalette, OtherLayoutsScaleByBitCountWithoutStaticColours) {
    // 1 bit red at 0, 2 bits green at 1, 1 bit blue at 3: 16 entries.
    const auto entries = lmoBuildPalette(Layout(4, 1, 0, 2, 1, 1, 3));
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[1].red, 255);
    EXPECT_EQ(entries[2].green, 85);
    EXPECT_EQ(entries[4].green, 170);
    EXPECT_EQ(entries[6].green, 255);
    EXPECT_EQ(entries[8].blue, 255);
    EXPECT_EQ(entries[3].red, 255);
    EXPECT_EQ(entries[3].green, 85);
    // 8-bit layout other than 3-3-2 at 0/3/6: index 3 keeps its computed colour.
    const auto other = lmoBuildPalette(Layout(8, 3, 5, 3, 2, 2, 0));
    ASSERT_EQ(other.size(), 256u);
    // Blue is the low two bits here, so index 3 is full blue; the 3-3-2 table has 128, 0, 0 there.
    EXPECT_EQ(other[3].blue, 255);
    EXPECT_EQ(other[3].red, 0);
    // A channel of 4 bits has no scale table: 0.
    const auto four = lmoBuildPalette(Layout(8, 4, 0, 2, 4, 2, 6));
    EXPECT_EQ(four[0x3F].red, 0);
    EXPECT_EQ(four[0x3F].green, 255);
    // A 24-bit layout gets no entries even with the palette flag set.
    EXPECT_TRUE(lmoBuildPalette(Layout(24, 8, 16, 8, 8, 8, 0)).empty());
}
