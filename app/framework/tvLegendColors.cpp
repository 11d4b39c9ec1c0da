/*
 * Keeps two colour lists, the bands and the pair for values outside the range, and turns them into
 * stripes for painting and texels for the mesh. RefreshOutsideColors ties the lists together:
 * outside mode decides which one is the source and which is overwritten. The interval count is
 * what the legend shows, so it can be 2 while the band list keeps its full length. Building a
 * table is not a pure query, since it can also switch outside mode and the count.
 */
#include "tvLegendColors.h"

#include "hvpexColorMap.h"
#include "tvHls.h"

#include <algorithm>

namespace {
constexpr tvColorRef kWhite = tvRGB(255, 255, 255);
// The ramp's hues at its ends and its saturation and lightness, on the 0..255 scale.
constexpr double kRampHueLow = 0.0, kRampHueHigh = 165.0, kRampSaturation = 255.0, kRampLightness = 150.0;

void ToRgb(tvColorRef c, double rgb[3]) {
    rgb[0] = tvRedOf(c);
    rgb[1] = tvGreenOf(c);
    rgb[2] = tvBlueOf(c);
}

// Channel order is red, green, blue, alpha; every texel gets the same alpha, 0x66 or 102 of 255.
std::array<std::uint8_t, 4> Texel(tvColorRef c) {
    return {static_cast<std::uint8_t>(tvRedOf(c)), static_cast<std::uint8_t>(tvGreenOf(c)),
            static_cast<std::uint8_t>(tvBlueOf(c)), tvLegendColors::kTexelAlpha};
}

tvColorRef MapColor(const hvpexColorMap& map, double value) {
    double r = 0, g = 0, b = 0;
    map.ValueToRgb(value, &r, &g, &b);
    return tvRGB(hvpexColorMap::RoundToInt(r), hvpexColorMap::RoundToInt(g), hvpexColorMap::RoundToInt(b));
}
} // namespace

// The range is fixed at 0..100, so default colours depend on a band's position in the legend and
// not on the measured values.
tvColorRef tvLegendColors::RampColor(double value) {
    hvpexColorMap map;
    map.SetRange(0.0, 100.0);
    map.SetHsl(kRampHueLow, kRampHueHigh, kRampSaturation, kRampLightness);
    return MapColor(map, value);
}

tvLegendColors::tvLegendColors() {
    ResetDefaultColors();
}

// Only the count changes with the mode; both colour lists stay as they are, so switching off
// brings the full set of bands back.
void tvLegendColors::SetOutsideMode(bool on) {
    m_outsideMode = on;
    m_count = on ? 2 : static_cast<int>(m_colors.size());
}

tvColorRef tvLegendColors::GetOutsideColor(int i) const {
    return i >= 0 && i < static_cast<int>(m_outside.size()) ? m_outside[static_cast<size_t>(i)] : kWhite;
}

void tvLegendColors::GetColorRGB(int i, double rgb[3]) const {
    ToRgb(i >= 0 && i < static_cast<int>(m_colors.size()) ? m_colors[static_cast<size_t>(i)] : 0, rgb);
}

void tvLegendColors::GetOutsideColorRGB(int i, double rgb[3]) const {
    ToRgb(GetOutsideColor(i), rgb);
}

std::vector<tvColorRef> tvLegendColors::GetColors() const {
    return m_outsideMode ? m_outside : m_colors;
}

// An index past the end repeats the last colour instead of turning white, in contrast to
// EditableColor.
tvColorRef tvLegendColors::StripeColor(int i) const {
    if (m_outsideMode) return GetOutsideColor(std::min(i, 1));
    if (m_colors.empty()) return kWhite;
    return m_colors[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(m_colors.size()) - 1))];
}

// Each lower edge is computed from the full height and then truncated, so rounding does not add up
// from band to band. With 4 bands in 90 rows the edges are 22, 45, 67 and 90: row 22 is already
// band 1, and row 90 gives -1. A negative row counts as band 0.
int tvLegendColors::BandAt(int y, int height) const {
    if (m_count <= 0) return -1;
    for (int i = 0; i < m_count; ++i)
        if (y < static_cast<int>(static_cast<double>(height) / m_count * (i + 1))) return i;
    return -1;
}

void tvLegendColors::ResetDefaultColors() {
    m_colors.clear();
    if (m_count > 0) {
        // Each band takes the ramp colour at its middle: 4 bands have a step of 25 and sample
        // 12.5, 37.5, 62.5 and 87.5.
        const double step = 100.0 / m_count;
        for (int i = 0; i < m_count; ++i)
            m_colors.push_back(RampColor(i * step + step / 2));
    }
    RefreshOutsideColors();
}

// In outside mode the outside pair overwrites the first and last band; otherwise those two bands
// overwrite the pair. Callers therefore have to set the mode before they call this, or the wrong
// list wins.
void tvLegendColors::RefreshOutsideColors() {
    if (m_outsideMode) {
        if (!m_colors.empty()) m_colors.front() = GetOutsideColor(0);
        if (m_colors.size() >= 2) m_colors.back() = GetOutsideColor(1);
        return;
    }
    const tvColorRef below = m_colors.empty() ? GetOutsideColor(0) : m_colors.front();
    tvColorRef above = kWhite;
    if (m_colors.size() >= 2)
        above = m_colors.back();
    else if (m_outside.size() == 2)
        above = m_outside[1];
    m_outside = {below, above};
}

// The end colours survive while at least two bands remain: going from 6 to 4 keeps bands 0, 1, 2
// and 5. New colours all go between the last two bands, so the earlier ones do not shift.
void tvLegendColors::SetIntervalCount(int n) {
    if (n < 1) return;
    int count = static_cast<int>(m_colors.size());
    if (count == 0) {
        m_count = n;
        ResetDefaultColors();
        return;
    }
    if (n < count) {
        // The first n - 1 colours and the last; one band keeps only the first.
        const tvColorRef last = m_colors.back();
        m_colors.resize(static_cast<size_t>(n == 1 ? 1 : n - 1));
        if (n > 1) m_colors.push_back(last);
    } else if (n > count) {
        int a = n - count;
        if (count == 1) {
            // The stored upper colour becomes the second end, so shrinking to one band and growing
            // again brings the former last colour back. It counts as one of the added bands, hence
            // the decrement.
            m_colors.push_back(GetOutsideColor(1));
            ++count;
            --a;
        }
        if (a > 0) {
            const tvHls p = tvColorRGBToHLS(m_colors[static_cast<size_t>(count - 2)]);
            const tvHls q = tvColorRGBToHLS(m_colors[static_cast<size_t>(count - 1)]);
            // The gap is split into a + 1 steps so that neither end is repeated: hues 0 and 160
            // with 3 new bands give 40, 80 and 120. Integer division drops the remainder, which
            // falls into the final step to the last colour.
            const int dh = (q.hue - p.hue) / (a + 1), dl = (q.lum - p.lum) / (a + 1),
                      ds = (q.sat - p.sat) / (a + 1);
            const tvColorRef last = m_colors.back();
            m_colors.pop_back();
            for (int s = 1; s <= a; ++s)
                m_colors.push_back(tvColorHLSToRGB(p.hue + s * dh, p.lum + s * dl, p.sat + s * ds));
            m_colors.push_back(last);
        }
    }
    m_count = m_outsideMode ? 2 : static_cast<int>(m_colors.size());
}

// In outside mode the ends of the given list are replaced by the outside pair straight away.
void tvLegendColors::SetColors(const std::vector<tvColorRef>& colors) {
    m_colors = colors;
    m_count = static_cast<int>(m_colors.size());
    RefreshOutsideColors();
}

void tvLegendColors::ResetBands(bool colorEditing, int n) {
    m_editing = colorEditing;
    m_count = std::max(n, 0);
    m_handCursor = true;
    m_selected = -1;
    // Has to be cleared before the reset below, so that the new ramp's ends flow into the outside
    // pair and not the other way round.
    m_outsideMode = false;
    ResetDefaultColors();
}

tvColorRef tvLegendColors::EditableColor(int i) const {
    if (m_outsideMode) return GetOutsideColor(i);
    return i >= 0 && i < static_cast<int>(m_colors.size()) ? m_colors[static_cast<size_t>(i)] : kWhite;
}

void tvLegendColors::SetEditedColor(int i, tvColorRef color) {
    if (m_outsideMode) {
        if (i >= 0 && i < static_cast<int>(m_outside.size())) m_outside[static_cast<size_t>(i)] = color;
    } else if (i >= 0 && i < static_cast<int>(m_colors.size())) {
        m_colors[static_cast<size_t>(i)] = color;
    }
    // Carries the edit into the other list; editing the first or last band also changes the
    // matching outside colour.
    RefreshOutsideColors();
}

tvMeshColorTable tvLegendColors::ContinuousTable(const std::vector<double>& boundaries, bool outside,
                                                 bool preview, int height) {
    tvMeshColorTable table;
    m_outsideMode = false;
    m_count = static_cast<int>(m_colors.size());
    // Without boundaries or bands the caller gets an empty table, yet outside mode is already off
    // by then.
    if (boundaries.empty() || m_colors.empty()) return table;
    const double low = boundaries.front(), high = boundaries.back();
    hvpexColorMap map;
    map.SetRange(low, high);
    map.SetHsl(kRampHueLow, kRampHueHigh, kRampSaturation, kRampLightness);
    const int rows = std::max(height, 1);
    const float step = static_cast<float>((high - low) / rows);
    for (int i = 0; i < rows; ++i)
        table.texels.push_back(Texel(MapColor(map, (i + 0.5) * step + low)));
    table.boundaries = boundaries;
    table.continuous = true;
    table.outside = outside;
    table.preview = preview;
    table.first = m_colors.front();
    table.second = m_colors.back();
    return table;
}

tvMeshColorTable tvLegendColors::DiscreteTable(const std::vector<double>& boundaries, bool outside,
                                               bool preview) {
    tvMeshColorTable table;
    if (!outside) {
        m_outsideMode = false;
        m_count = static_cast<int>(m_colors.size());
        for (tvColorRef c : m_colors)
            table.texels.push_back(Texel(c));
    } else if (!m_colors.empty()) {
        table.texels.push_back(Texel(m_colors.front()));
        tvColorRef second = GetOutsideColor(1);
        if (m_colors.size() == 1)
            second = tvRedOf(m_colors.front()) < 120 ? tvRGB(255, 0, 0) : tvRGB(0, 0, 255);
        table.texels.push_back(Texel(second));
        m_outsideMode = true;
        m_count = 2;
    }
    table.boundaries = boundaries;
    table.outside = outside;
    table.preview = preview;
    table.first = GetOutsideColor(0);
    table.second = GetOutsideColor(1);
    return table;
}
