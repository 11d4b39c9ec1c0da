/*
 * Turns edge display values into start and end colours. The constructor settles once whether the
 * hue ramp applies and takes its range from the panel; Colors then either asks the panel for one
 * flat colour per edge or blends each end with its neighbour. A value that finds no colour ends up
 * grey.
 */
#include "Sec2DProfileColors.h"

#include "hvpexEdge.h"
#include "hvpexLoop.h"
#include "tvIPanelDlgColorBand.h"

namespace {
void Grey(float rgb[3]) {
    rgb[0] = rgb[1] = rgb[2] = kSec2DGrey;
}

void From255(const double rgb255[3], float rgb[3]) {
    for (int k = 0; k < 3; ++k)
        rgb[k] = static_cast<float>(rgb255[k] / 255.0);
}

// The band colour, or the outside colour when thickness outside the range is shown; grey without one.
void PanelColor(const Sec2DColoring& coloring, double v, float rgb[3]) {
    double c[3];
    bool found = false;
    if (coloring.showOutside)
        coloring.band->OutsideColorOfValue(v, c, found);
    else
        coloring.band->ColorOfValue(v, c, found);
    if (found)
        From255(c, rgb);
    else
        Grey(rgb);
}

void RampColor(const hvpexColorMap& map, double v, float rgb[3]) {
    double r = 0, g = 0, b = 0;
    if (!map.ValueToRgb(v, &r, &g, &b)) {
        Grey(rgb);
        return;
    }
    const double c[3] = {r, g, b};
    From255(c, rgb);
}
} // namespace

Sec2DEdgeColorizer::Sec2DEdgeColorizer(const Sec2DColoring& coloring) : m_coloring(coloring) {
    // Dropping the band here makes Colors leave every edge grey.
    if (!coloring.hasResults) m_coloring.band = nullptr;
    const tvIPanelDlgColorBand* band = m_coloring.band;
    m_continuous = band && !coloring.showOutside && !band->IsDiscrete() && band->GetBandCount() > 0;
    if (!m_continuous) return;
    double lo = 0.0, hi = 0.0;
    band->GetMin(lo);
    band->GetMax(hi);
    m_ramp.SetHsl(0.0, 165.0, 255.0, 100.0);
    m_ramp.SetRange(lo, hi);
}

void Sec2DEdgeColorizer::Colors(hvpexLoop& loop, int index, float start[3], float end[3]) const {
    Grey(start);
    Grey(end);
    hvpexEdge* edge = loop.GetEdge(index);
    if (!m_coloring.band || !edge) return;
    const double v = edge->GetDisplayValue();
    // One colour for the whole edge; with a band that is neither discrete nor showing outside
    // values, the grey set above stays.
    if (!m_continuous) {
        if (m_coloring.showOutside || m_coloring.band->IsDiscrete()) PanelColor(m_coloring, v, start);
        for (int k = 0; k < 3; ++k)
            end[k] = start[k];
        return;
    }
    // Each end takes the mean with the neighbour it shares, so the colour runs on smoothly round the loop.
    const int n = loop.GetEdgeCount();
    // Adding n before the modulo keeps edge 0 from going negative: with n = 4 its neighbour is
    // edge 3. Values 2 and 4 meet at 3 from both sides, so adjoining ends match.
    if (hvpexEdge* before = loop.GetEdge((index + n - 1) % n))
        RampColor(m_ramp, 0.5 * (before->GetDisplayValue() + v), start);
    if (hvpexEdge* after = loop.GetEdge((index + 1) % n))
        RampColor(m_ramp, 0.5 * (v + after->GetDisplayValue()), end);
}
