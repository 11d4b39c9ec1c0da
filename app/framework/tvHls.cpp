/*
 * Converts colours between 0..255 channels and the 0..240 scale in integer arithmetic, adding half
 * the divisor where a division rounds. Going forward, the largest and smallest channels give
 * luminance, saturation and hue. Going back, luminance and saturation give a low and a high level,
 * HueToChannel picks each channel's level between them, and ToByte rescales it.
 */
#include "tvHls.h"

#include <algorithm>

namespace {
// Wraps by one turn only, so hue must lie in -240..480. The level rises from n1 over 0..40, holds
// n2 up to 120 and falls back to n1 by 160.
int HueToChannel(int n1, int n2, int hue) {
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2) return n2;
    if (hue < kHlsMax * 2 / 3)
        return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return n1;
}

int ToByte(int channel) {
    return std::clamp((channel * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
}
} // namespace

tvHls tvColorRGBToHLS(tvColorRef rgb) {
    const int r = tvRedOf(rgb), g = tvGreenOf(rgb), b = tvBlueOf(rgb);
    const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
    tvHls out;
    out.lum = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    // Greys leave here because the hue divisions need a non-zero span; black or white would also
    // make a saturation divisor zero.
    if (cMax == cMin) {
        out.sat = 0;
        out.hue = kHlsUndefinedHue;
        return out;
    }
    const int sum = cMax + cMin, span = cMax - cMin;
    if (out.lum <= kHlsMax / 2)
        out.sat = (span * kHlsMax + sum / 2) / sum;
    else
        out.sat = (span * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
    const int rDelta = ((cMax - r) * (kHlsMax / 6) + span / 2) / span;
    const int gDelta = ((cMax - g) * (kHlsMax / 6) + span / 2) / span;
    const int bDelta = ((cMax - b) * (kHlsMax / 6) + span / 2) / span;
    if (r == cMax)
        out.hue = bDelta - gDelta;
    else if (g == cMax)
        out.hue = kHlsMax / 3 + rDelta - bDelta;
    else
        out.hue = 2 * kHlsMax / 3 + gDelta - rDelta;
    // Only a red maximum can go negative: magenta gives 0 - 40, which wraps to 200.
    if (out.hue < 0) out.hue += kHlsMax;
    if (out.hue > kHlsMax) out.hue -= kHlsMax;
    return out;
}

tvColorRef tvColorHLSToRGB(int hue, int lum, int sat) {
    if (sat == 0) {
        const int grey = std::clamp(lum * kRgbMax / kHlsMax, 0, kRgbMax);
        return tvRGB(grey, grey, grey);
    }
    // Pure red (hue 0, lum 120, sat 240) gives 240 here and 0 for magic1, so the channels become
    // 255, 0, 0.
    const int magic2 = lum <= kHlsMax / 2 ? (lum * (kHlsMax + sat) + kHlsMax / 2) / kHlsMax
                                          : lum + sat - (lum * sat + kHlsMax / 2) / kHlsMax;
    const int magic1 = 2 * lum - magic2;
    return tvRGB(ToByte(HueToChannel(magic1, magic2, hue + kHlsMax / 3)),
                 ToByte(HueToChannel(magic1, magic2, hue)),
                 ToByte(HueToChannel(magic1, magic2, hue - kHlsMax / 3)));
}
