/*
 * Computes a colour table by cutting each index into red, green and blue bit fields and scaling
 * them to bytes. One exact 8-bit layout then has some entries overwritten with fixed colours.
 */
#include "lmoPalette.h"

namespace {

// The tables hold value * 255 / maximum, rounded: 3 of 7 gives 109. Any width other than 1, 2 or 3
// yields 0.
unsigned char Scale(unsigned value, int bits) {
    static const unsigned char one[] = {0, 255};
    static const unsigned char two[] = {0, 85, 170, 255};
    static const unsigned char three[] = {0, 36, 73, 109, 146, 182, 219, 255};
    switch (bits) {
    case 1:
        return one[value & 1u];
    case 2:
        return two[value & 3u];
    case 3:
        return three[value & 7u];
    default:
        return 0;
    }
}

unsigned char Channel(unsigned index, int bits, int shift) {
    // Also keeps both shifts below the width of unsigned, beyond which they are undefined.
    if (bits <= 0 || bits > 8 || shift < 0 || shift > 31) return 0;
    return Scale((index >> shift) & ((1u << bits) - 1u), bits);
}

struct StaticColour {
    unsigned index;
    unsigned char red, green, blue;
};

// The indices belong to the 3-3-2 layout and need a table of 256 entries.
const StaticColour kStaticColours[] = {
    {3, 128, 0, 0},       {24, 0, 128, 0},      {27, 128, 128, 0},    {64, 0, 0, 128},
    {67, 128, 0, 128},    {88, 0, 128, 128},    {173, 192, 192, 192}, {181, 192, 220, 192},
    {236, 166, 202, 240}, {247, 255, 251, 240}, {164, 160, 160, 164}, {91, 128, 128, 128},
};

} // namespace

std::vector<glPaletteEntry> lmoBuildPalette(const glPixelLayout& layout) {
    const int bits = layout.format.colorBits;
    // Limits the table to 4096 entries; true-colour depths get none.
    if (bits <= 0 || bits > 12) return {};
    std::vector<glPaletteEntry> entries(1u << bits);
    for (unsigned i = 0; i < entries.size(); ++i) {
        entries[i].red = Channel(i, layout.redBits, layout.redShift);
        entries[i].green = Channel(i, layout.greenBits, layout.greenShift);
        entries[i].blue = Channel(i, layout.blueBits, layout.blueShift);
        entries[i].flags = 0;
    }
    const bool systemLayout = bits == 8 && layout.redBits == 3 && layout.redShift == 0 &&
                              layout.greenBits == 3 && layout.greenShift == 3 && layout.blueBits == 2 &&
                              layout.blueShift == 6;
    if (systemLayout) {
        // Index 173 splits into red 5, green 5 and blue 2, computed as 182, 182, 170, and becomes
        // 192, 192, 192 here.
        for (const StaticColour& c : kStaticColours) {
            entries[c.index].red = c.red;
            entries[c.index].green = c.green;
            entries[c.index].blue = c.blue;
        }
    }
    return entries;
}
