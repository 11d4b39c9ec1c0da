#pragma once
// The colours of the profile edges, from the colour-band panel: its band colours (discrete), its hue
// ramp with each edge end blended from its neighbours (continuous), or its two outside colours when
// thickness outside the range is shown. No GL here, so the colours can be checked headless.

#include "hvpexColorMap.h"

class hvpexLoop;
class tvIPanelDlgColorBand;

struct Sec2DColoring {
    // False (a view without results) or no panel: every edge in the no-result grey.
    bool hasResults = false;
    const tvIPanelDlgColorBand* band = nullptr; // observed
    bool showOutside = false;
};

// The grey of an edge or edge end without a colour.
constexpr float kSec2DGrey = 0.2f;

// Made once per drawing: the panel's range is read here.
class Sec2DEdgeColorizer {
public:
    explicit Sec2DEdgeColorizer(const Sec2DColoring& coloring);
    // The start and end colour (red, green, blue in 0..1) of edge `index` of the loop.
    void Colors(hvpexLoop& loop, int index, float start[3], float end[3]) const;

private:
    Sec2DColoring m_coloring;
    hvpexColorMap m_ramp; // continuous mode: hue 0 at the panel's minimum to 165 at its maximum
    bool m_continuous = false;
};
