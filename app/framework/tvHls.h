#pragma once
// Hue, luminance and saturation on the integer scale 0..240 (hue 0..239 in use; 160 for a grey), the
// scale the legend has always interpolated its new band colours on. Not Qt's HSL: the integer
// rounding of each step is part of the colours a legend produces.

#include "tvColor.h"

struct tvHls {
    int hue = 0;
    int lum = 0;
    int sat = 0;
    bool operator==(const tvHls&) const = default;
};

inline constexpr int kHlsMax = 240;
inline constexpr int kRgbMax = 255;
// The hue of a colour without one (grey).
inline constexpr int kHlsUndefinedHue = kHlsMax * 2 / 3;

tvHls tvColorRGBToHLS(tvColorRef rgb);
tvColorRef tvColorHLSToRGB(int hue, int lum, int sat);
