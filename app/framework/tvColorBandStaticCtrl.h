#pragma once
// The colour-band legend: a vertical bar of band colours from the lowest band at the top to the highest,
// with the two outside-range colours. It makes its default colours from the ramp red (thin) through green
// to blue (thick), grows and shrinks its colour list with the interval count, and lets the user pick a
// band's colour.

#include "tvColor.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// Asks the user for a colour starting from initial; nullopt when cancelled. Tests install their own.
using tvColorPicker = std::function<std::optional<tvColorRef>(tvColorRef initial)>;
// An empty picker restores the system colour dialog.
void tvSetColorPicker(tvColorPicker picker);

class tvColorBandStaticCtrl : public QWidget {
public:
    explicit tvColorBandStaticCtrl(QWidget* parent = nullptr);

    // Colour editing and interval count; no band selected, outside mode off, default colours anew.
    void ResetBands(bool colorEditing, int intervalCount);
    // Adds colours interpolated before the last one, or removes colours before the last one.
    void SetIntervalCount(int n);
    // The list's copy; the interval count becomes its size.
    void SetColors(const std::vector<tvColorRef>& colors);
    // i below the interval count.
    void GetColorRGB(int i, double rgb[3]) const;
    void GetOutsideColorRGB(int i, double rgb[3]) const;
    // With colour editing on, the band under the client y takes the colour the user picks; true when
    // a colour changed.
    bool EditColorAt(int y);
    // The band under the client y; -1 below the last.
    int BandAt(int y) const;
    void SetOutsideMode(bool on);

    int GetIntervalCount() const { return m_count; }
    const std::vector<tvColorRef>& GetColors() const { return m_colors; }
    bool IsColorEditing() const { return m_editing; }
    int GetSelectedBand() const { return m_selected; }
    bool IsOutsideMode() const { return m_outsideMode; }
    tvColorRef GetOutsideColor(int i) const { return m_outside[i]; }

    // The default ramp's colour of a value in 0..100.
    static tvColorRef RampColor(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ResetDefaultColors();
    void RefreshOutsideColors();
    bool EditBand(int i);

    std::vector<tvColorRef> m_colors;
    tvColorRef m_outside[2];
    bool m_hasOutside = false;
    bool m_outsideMode = false;
    bool m_editing = true;
    int m_count = 4;
    int m_selected = -1;
};
