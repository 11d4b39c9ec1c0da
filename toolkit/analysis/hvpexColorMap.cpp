/*
 * Turns a value into red, green and blue by its position in the range: the position picks a hue
 * between the two end hues, and HslToRgb converts it with one saturation and lightness. SetRange
 * and SetHsl come before ValueToRgb, as a new map knows only values at 0 and paints them black.
 */
#include "hvpexColorMap.h"

#include <cmath>

hvpexColorMap::hvpexColorMap() : m_hsl(new double[4]{0.0, 0.0, 0.0, 0.0}) {}

hvpexColorMap::~hvpexColorMap() {
    delete[] m_hsl;
}

void hvpexColorMap::SetHsl(double hueAtMin, double hueAtMax, double saturation, double lightness) {
    if (m_mode != 0) return;
    if (hueAtMin <= -kColorTol || hueAtMax <= -kColorTol || saturation <= -kColorTol ||
        lightness <= -kColorTol)
        return;
    m_hsl[0] = saturation;
    m_hsl[1] = lightness;
    m_hsl[2] = hueAtMin;
    m_hsl[3] = hueAtMax;
}

int hvpexColorMap::ValueToRgb(double value, double* r, double* g, double* b) const {
    const double lo = m_min, hi = m_max;
    if (hi + kColorTol < lo || value < lo - kColorTol || value > hi + kColorTol) return 0;
    double start = lo, end = hi;
    if (!(lo <= hi - kColorTol)) {
        // Widening a one-value range keeps the division below from being by zero: with lo = hi =
        // 5, the value 5 gets t = 0.5, the middle hue.
        start = lo - kColorTol;
        end = hi + kColorTol;
    }
    double t = (value - start) / (end - start);
    double hueMin = m_hsl[2], hueMax = m_hsl[3];
    double hue = m_ascending ? hueMin + t * (hueMax - hueMin) : hueMax - t * (hueMax - hueMin);
    double rr, gg, bb;
    HslToRgb(hue / 255.0, m_hsl[0] / 255.0, m_hsl[1] / 255.0, &rr, &gg, &bb);
    if (r) *r = rr;
    if (g) *g = gg;
    if (b) *b = bb;
    return 1;
}

double hvpexHueToRgb(double p, double q, double t) {
    // One turn at most is added or taken off, enough for a hue in 0..1 shifted by a third.
    if (t < -kColorTol) t += 1.0;
    if (t > 1.0 + kColorTol) t -= 1.0;
    if (6.0 * t < 1.0 - kColorTol) return p + 6.0 * t * (q - p);
    if (2.0 * t < 1.0 - kColorTol) return q;
    if (3.0 * t < 2.0 - kColorTol) return p + 6.0 * (2.0 / 3.0 - t) * (q - p);
    return p;
}

int hvpexColorMap::HslToRgb(double h, double s, double l, double* r, double* g, double* b) {
    double rr, gg, bb;
    if (s == 0.0) {
        rr = gg = bb = l;
    } else {
        double q = l < 0.50001 ? l * (1.0 + s) : l + s - l * s;
        double p = 2.0 * l - q;
        rr = hvpexHueToRgb(p, q, h + 1.0 / 3.0);
        gg = hvpexHueToRgb(p, q, h);
        bb = hvpexHueToRgb(p, q, h - 1.0 / 3.0);
    }
    int ri = RoundToInt(rr * 255.0), gi = RoundToInt(gg * 255.0), bi = RoundToInt(bb * 255.0);
    if (r) *r = ri;
    if (g) *g = gi;
    if (b) *b = bi;
    return bi;
}

int hvpexColorMap::RoundToInt(double x) {
    int k = static_cast<int>(x);
    // The cast cuts toward zero, so halves go away from it: 2.5 gives 3, -2.5 gives -3.
    if (std::fabs(x - k) < 0.49999) return k;
    return x > kColorTol ? k + 1 : k - 1;
}
