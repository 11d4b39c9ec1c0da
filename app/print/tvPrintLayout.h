#pragma once
// The geometry of a printed view: where the image of the view goes on the page, the overlays'
// orthographic window, and the legend bar's lines, colours and texts. No GL, no Qt.

#include <string>
#include <vector>

class tvIPanelDlgColorBand;

struct tvPrintRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// The image of w x h pixels fitted to the page with one scale, min(page width / w, page height / h),
// and centred; empty when any size is 0 or less.
tvPrintRect tvPrintDestination(int w, int h, int pageWidth, int pageHeight);

// The overlays' orthographic window, 20 units on the shorter side (a height of 0 counts as 1).
struct tvOverlayWindow {
    double left, right, bottom, top;
};
tvOverlayWindow tvMakeOverlayWindow(int width, int height);

// The legend bar: 120 horizontal lines from x = -9.2 to -8.8 at depth -1.5, line j at y = -3.7 - 6j/120.
inline constexpr int kLegendLines = 120;
inline constexpr double kLegendLeft = -9.2, kLegendRight = -8.8, kLegendDepth = -1.5;
inline double tvLegendLineY(int j) {
    return -3.7 - 6.0 * j / kLegendLines;
}

struct tvLegendColor {
    bool drawn = false;
    double rgb[3] = {0, 0, 0}; // 0..1
};

enum class tvLegendFont { Fixed8x13, Fixed9x15, Helvetica18 };

// A text of the overlays at its position in the overlay window.
struct tvLegendText {
    double x, y;
    tvLegendFont font;
    std::string text;
};

struct tvLegendLayout {
    bool drawn = false;               // false: the legend draws nothing (a negative minimum or maximum)
    std::vector<tvLegendColor> lines; // kLegendLines entries when drawn
    std::vector<tvLegendText> texts;
};

// The band legend from the colour-band panel; `withShares` adds the area percentages (the thickness
// checker's). A band count of 0 or less draws the bar of the continuous map and no boundary texts.
tvLegendLayout tvMakeBandLegend(const tvIPanelDlgColorBand& bands, bool withShares);
// The outside legend of the gap analysis: the two outside colours and the "> " and "< " texts.
tvLegendLayout tvMakeOutsideLegend(const tvIPanelDlgColorBand& bands);

// The units line "All units in (unit)" at (-2, -9.7).
tvLegendText tvMakeUnitsLine(const std::string& unit);
// The model-name line, centred about x = 0 at y = -8.7.
tvLegendText tvMakeTitleLine(const std::string& modelName);
