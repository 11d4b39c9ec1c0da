/*
 * Lays out the colour texture and turns values into coordinates in it. SetBands or SetOutside
 * stores the range, the texel edges and the table and returns the texels; the three lookups read
 * that state, so they have to follow the setter of their own mode. Coordinate 0 falls on the first
 * texel, a pad texel in both layouts, and so serves for values without a colour.
 */
#include "tvColorTexMap.h"

#include "tvDisplayPrecision.h"

#include <cmath>

namespace {

// The running bounds of the table are shown numbers: rounded as the display rounds them.
double RoundToDisplay(double v) {
    const double scale = tvGetDecimalScale();
    return scale > 0.0 ? std::round(v * scale) / scale : v;
}

tvTexel FromColorRef(tvColorRef c) {
    return {static_cast<uint8_t>(c & 0xff), static_cast<uint8_t>((c >> 8) & 0xff),
            static_cast<uint8_t>((c >> 16) & 0xff), 102};
}

} // namespace

std::vector<tvTexel> tvColorTexMap::SetBands(const std::vector<tvTexel>& colors,
                                             const std::vector<double>& boundaries) {
    const int n = static_cast<int>(colors.size());
    const int bands = static_cast<int>(boundaries.size()) - 1;
    if (n < 1 || bands < 1) return {};

    // The width is the smallest power of two that holds the colours and a pad texel at each end: 5
    // colours give 8 texels, 1 pad before and 2 after.
    int width = 1;
    while (width < n + 2)
        width *= 2;
    const int spare = width - (n + 2);
    const int before = spare / 2 + 1;
    std::vector<tvTexel> texels(static_cast<size_t>(before), kPadTexel);
    texels.insert(texels.end(), colors.begin(), colors.end());
    texels.resize(static_cast<size_t>(width), kPadTexel);

    m_lowest = static_cast<float>(boundaries.front());
    m_highest = static_cast<float>(boundaries.back());
    m_t0 = static_cast<float>(before) / static_cast<float>(width);
    m_t1 = static_cast<float>(before + n) / static_cast<float>(width);
    m_table.clear();

    const float e = (m_t1 - m_t0) / static_cast<float>(n);
    const float g = static_cast<float>(n) / static_cast<float>(bands);
    double value = boundaries.front();
    float coord = m_t0;
    for (int i = 0; i < bands; ++i) {
        const float lo = m_t0 + e * g * static_cast<float>(i);
        const float hi = m_t0 + e * g * static_cast<float>(i + 1);
        const double step = (boundaries[static_cast<size_t>(i) + 1] - boundaries[static_cast<size_t>(i)]) / g;
        for (int k = 0; k < n; ++k) {
            const float left = m_t0 + e * static_cast<float>(k);
            if (left < lo || left >= hi) continue;
            // An entry pairs an upper bound with the centre of the texel below it; the first holds
            // the left edge of the first colour instead. Two colours over 0, 1, 2 give (0, 0.25),
            // (1, 0.375), (2, 0.625), so 0.5 maps to 0.375.
            m_table.push_back({static_cast<float>(RoundToDisplay(value)), coord});
            value += step;
            coord = left + 0.5f * e;
        }
    }
    m_table.push_back({static_cast<float>(value), coord});
    return texels;
}

std::vector<tvTexel> tvColorTexMap::SetOutside(const std::vector<double>& boundaries, tvColorRef below,
                                               tvColorRef above) {
    if (boundaries.empty()) return {};
    m_lowest = static_cast<float>(boundaries.front());
    m_highest = static_cast<float>(boundaries.back());
    m_t0 = 0.25f;
    m_t1 = 0.75f;
    m_table.clear();
    return {kPadTexel, FromColorRef(below), FromColorRef(above), kPadTexel};
}

float tvColorTexMap::FacetCoord(double value, double tol) const {
    if (!InRange(value, tol)) return 0.0f;
    for (const Entry& entry : m_table)
        if (value < entry.bound + tol) return entry.coord;
    return 0.0f;
}

float tvColorTexMap::VertexCoord(double value, double tol) const {
    if (!InRange(value, tol) || m_table.empty()) return 0.0f;
    constexpr size_t kStep = 16;
    size_t j = 0;
    // Jumps 16 entries while the bound at the far end is still too low. This relies on ascending
    // bounds: no skipped entry can then match.
    while (j + kStep < m_table.size() && !(value < m_table[j + kStep].bound + tol))
        j += kStep;
    for (; j < m_table.size(); ++j)
        if (value < m_table[j].bound + tol) return m_table[j].coord;
    // Rounded bounds can leave a value in range yet past the whole table; it takes the last colour
    // here, but the pad in FacetCoord.
    return m_table.back().coord;
}

float tvColorTexMap::OutsideCoord(double value, double tol) const {
    if (value <= 0.0) return 0.0f;
    if (value < m_lowest - tol) return kBelowCoord;
    if (value > m_highest + tol) return kAboveCoord;
    return 0.0f;
}
