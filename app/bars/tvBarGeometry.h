#pragma once
// The window-free arithmetic of the bars: where a status-bar value edit sits over its pane, and the
// recolouring of tool-bar bitmaps whose grey stands for the button face.

#include "tvColor.h"

#include <cstddef>

// Client rectangle, right and bottom exclusive.
struct tvRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const tvRect&) const = default;
};

struct tvPaneFrame {
    tvRect pane; // the pane's rectangle in the bar
    bool borderless = false;
    bool last = false;      // the bar's last pane
    bool stretches = false; // the last pane takes the rest of the bar
    int paneWidth = 0;      // the pane's own width (its indicator's)
};

struct tvBarFrame {
    int clientRight = 0;
    int edge = 2; // width of a pane's sunken edge
    bool sizeGrip = false;
    int gripWidth = 16; // a small icon's width
};

// The rectangle of the value edit over the pane.
tvRect tvPlaceValueEdit(const tvPaneFrame& pane, const tvBarFrame& bar);

// The grey that tool-bar bitmaps use for the button face.
constexpr int kButtonFaceGrey = 192;

// Every pixel of exactly RGB(192, 192, 192) takes the face colour; 24-bit pixels, blue first.
void tvRecolorBitmap(unsigned char* bgr, size_t pixelCount, tvColorRef face);
