#pragma once

// What a view asks of the surface it draws on.
struct glPixelFormat {
    bool doubleBuffer = true;
    int colorBits = 24; // red, green and blue together
    int alphaBits = 0;
    int depthBits = 16;
    int stencilBits = 0;
    int accumBits = 0;
};

// What a surface actually got: its format and how a pixel's colour is laid out.
struct glPixelLayout {
    glPixelFormat format;
    int redBits = 8;
    int redShift = 16;
    int greenBits = 8;
    int greenShift = 8;
    int blueBits = 8;
    int blueShift = 0;
    bool palette = false; // colour-indexed visual: its colours come from a palette
};

struct glPaletteEntry {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char flags = 0;
};
