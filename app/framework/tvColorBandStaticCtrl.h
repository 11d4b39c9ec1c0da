#pragma once
// The colour-band legend: a vertical bar of band colours from the lowest band at the top to the highest,
// or a smooth ramp in continuous mode. Its colours and tables are tvLegendColors'; the window paints them
// and asks the user for a band's colour.

#include "tvLegendColors.h"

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

    void SetColorEditing(bool on);
    void SetHandCursor(bool on);
    // Colour editing and interval count; no band selected, outside mode off, default colours anew.
    void ResetBands(bool colorEditing, int intervalCount);
    void SetIntervalCount(int n);
    void SetColors(const std::vector<tvColorRef>& colors);
    void GetColorRGB(int i, double rgb[3]) const { m_model.GetColorRGB(i, rgb); }
    void GetOutsideColorRGB(int i, double rgb[3]) const { m_model.GetOutsideColorRGB(i, rgb); }
    // With colour editing on, the band under the client y takes the colour the user picks; true when
    // a colour changed.
    bool EditColorAt(int y);
    // The band under the client y; -1 below the last.
    int BandAt(int y) const { return m_model.BandAt(y, height()); }
    void SetOutsideMode(bool on);
    void RefreshOutsideColors() { m_model.RefreshOutsideColors(); }
    void ResetDefaultColors();

    // The colour tables for the display mesh (they set outside mode as they go).
    tvMeshColorTable PushContinuousColors(const std::vector<double>& boundaries, bool outside, bool preview);
    tvMeshColorTable PushDiscreteColors(const std::vector<double>& boundaries, bool outside, bool preview);

    int GetIntervalCount() const { return m_model.GetIntervalCount(); }
    // The band colours (the outside colours are GetOutsideColor's).
    const std::vector<tvColorRef>& GetColors() const { return m_model.GetBandColors(); }
    // The outside colours in outside mode, else the band colours.
    std::vector<tvColorRef> GetShownColors() const { return m_model.GetColors(); }
    bool IsColorEditing() const { return m_model.IsColorEditing(); }
    int GetSelectedBand() const { return m_model.GetSelected(); }
    bool IsOutsideMode() const { return m_model.IsOutsideMode(); }
    tvColorRef GetOutsideColor(int i) const { return m_model.GetOutsideColor(i); }
    const tvLegendColors& Model() const { return m_model; }

    static tvColorRef RampColor(double value) { return tvLegendColors::RampColor(value); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool EditBand(int i);
    void UpdateCursor();

    tvLegendColors m_model;
};
