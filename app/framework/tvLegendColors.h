#pragma once
// What the colour-band legend holds without its window: the band colours and the two outside-range
// colours, the default ramp from red (thin) through green to blue (thick), the growing and shrinking of
// the colour list with the interval count (new colours stepped in HLS), and the colour tables it hands
// the display mesh.

#include "tvColor.h"
#include "tvMeshColorTable.h"

#include <vector>

class tvLegendColors {
public:
    static constexpr std::uint8_t kTexelAlpha = 0x66;

    // Four default bands, colour editing and the hand cursor on, nothing selected, outside mode off.
    tvLegendColors();

    // The default ramp's colour of a value in 0..100.
    static tvColorRef RampColor(double value);

    void SetColorEditing(bool on) { m_editing = on; }
    bool IsColorEditing() const { return m_editing; }
    void SetHandCursor(bool on) { m_handCursor = on; }
    bool HasHandCursor() const { return m_handCursor; }
    void SetSelected(int band) { m_selected = band; }
    int GetSelected() const { return m_selected; }
    int GetIntervalCount() const { return m_count; }
    bool IsOutsideMode() const { return m_outsideMode; }
    // Interval count 2 while on, else the number of band colours.
    void SetOutsideMode(bool on);

    const std::vector<tvColorRef>& GetBandColors() const { return m_colors; }
    // Entry 0 below the range, 1 above it; white before there is one.
    tvColorRef GetOutsideColor(int i) const;
    // Channels 0..255; black for a band that does not exist.
    void GetColorRGB(int i, double rgb[3]) const;
    void GetOutsideColorRGB(int i, double rgb[3]) const;
    // The outside colours in outside mode, else the band colours.
    std::vector<tvColorRef> GetColors() const;
    // The colour of stripe i as painted: the outside colour in outside mode, else the band colour.
    tvColorRef StripeColor(int i) const;

    // The band under a row of a legend `height` pixels high; -1 below the last band or without bands.
    int BandAt(int y, int height) const;

    void ResetDefaultColors();
    void RefreshOutsideColors();
    // Removes colours before the last one, or adds colours stepped in HLS before it; below 1 is refused.
    void SetIntervalCount(int n);
    // Band colours := the list; the interval count is its size.
    void SetColors(const std::vector<tvColorRef>& colors);
    void ResetBands(bool colorEditing, int n);
    // The colour a user edit of band i starts from, and stores the chosen one (outside colours in outside
    // mode).
    tvColorRef EditableColor(int i) const;
    void SetEditedColor(int i, tvColorRef color);

    // A smooth ramp over the boundaries, one texel per legend row; outside mode goes off.
    tvMeshColorTable ContinuousTable(const std::vector<double>& boundaries, bool outside, bool preview,
                                     int height);
    // One texel per band; with the outside flag the two outside texels (outside mode goes on).
    tvMeshColorTable DiscreteTable(const std::vector<double>& boundaries, bool outside, bool preview);

private:
    std::vector<tvColorRef> m_colors;
    std::vector<tvColorRef> m_outside;
    bool m_outsideMode = false;
    bool m_editing = true;
    int m_count = 4;
    int m_selected = -1;
    bool m_handCursor = true;
};
