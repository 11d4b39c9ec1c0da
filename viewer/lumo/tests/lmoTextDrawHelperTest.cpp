/*
 * Checks the bitmap font table: 96 glyphs of 17 rows for the characters 32 to 127, each stored at
 * its code minus 32, with solid first and last rows.
 */
#include <gtest/gtest.h>

#include "lmoTextDrawHelper.h"

#include <set>

TEST(lmoTextDrawHelper, GlyphsSitBetweenSolidRowsAndDifferFromEachOther) {
    const auto& font = lmoTextDrawHelper::theFont;
    std::set<std::array<unsigned char, 17>> distinct;
    for (size_t g = 0; g < 96; ++g) {
        EXPECT_EQ(font[g][0], 0xFF) << "character " << g + 32;
        EXPECT_EQ(font[g][16], 0xFF) << "character " << g + 32;
        distinct.insert(font[g]);
    }
    EXPECT_EQ(distinct.size(), 96u);
    // Character 127 is a solid block, so the blank-row check below stops at 126.
    for (unsigned char row : font[127 - 32])
        EXPECT_EQ(row, 0xFF);
    for (size_t row = 1; row < 16; ++row)
        EXPECT_EQ(font[0][row], 0) << "space row " << row;
    // Glyphs keep a blank row inside each frame line.
    for (size_t g = 0; g < 95; ++g) {
        EXPECT_EQ(font[g][1], 0) << "character " << g + 32;
        EXPECT_EQ(font[g][15], 0) << "character " << g + 32;
    }
}
