#pragma once

#include "lmoTypes.h"

#include <array>

// Labels in a built-in 8x17 raster font. Every glyph has solid bottom and top rows, so a string
// is drawn between two lines; the glyph of character 127 is solid and serves as fill. The
// font is compiled into 128 display lists in the context current when the helper is made.
class lmoTextDrawHelper {
public:
    lmoTextDrawHelper();
    virtual ~lmoTextDrawHelper();
    lmoTextDrawHelper(const lmoTextDrawHelper&) = delete;
    lmoTextDrawHelper& operator=(const lmoTextDrawHelper&) = delete;

    // Draws the text at the raster position (x, y, z) inside a one-pixel frame in the
    // foreground colour, over a 1 + 10n by 17 box in the background colour when one is given.
    // Bytes outside the font (below 32, above 127) are drawn as '?'.
    static EnumLumoError DrawString(const char* text, float x, float y, float z, const float* foreground,
                                    const float* background);

    // Characters 32 to 127, one byte per row, bottom row first, high bit leftmost.
    static const std::array<std::array<unsigned char, 17>, 96> theFont;
    // First of the 128 display lists of the most recently made helper.
    static unsigned int theFontOffset;

private:
    void MakeRasterFont();

    unsigned int m_lists = 0;
};
