/*
 * Shows a colour model, m_model, as a vertical bar and lets the user change its band colours. The
 * model holds the colours, the selection and the modes; the methods here change it, then refresh
 * the cursor or request a repaint where needed. A click position passes from EditColorAt through
 * BandAt to EditBand, which asks the picker for a colour and stores it. paintEvent reads
 * everything back from the model, so no colours are kept here.
 */
#include "tvColorBandStaticCtrl.h"

#include "tvControlColors.h"

#include <QColor>
#include <QColorDialog>
#include <QCursor>
#include <QPainter>

namespace {
// One picker is shared by every control in the process. Being a function-local static, it is built
// on first use, so setting it does not depend on start-up order.
tvColorPicker& Picker() {
    static tvColorPicker picker;
    return picker;
}

std::optional<tvColorRef> PickColor(tvColorRef initial) {
    if (Picker()) return Picker()(initial);
    const QColor chosen =
        QColorDialog::getColor(QColor(tvRedOf(initial), tvGreenOf(initial), tvBlueOf(initial)));
    if (!chosen.isValid()) return std::nullopt;
    return tvRGB(chosen.red(), chosen.green(), chosen.blue());
}
} // namespace

void tvSetColorPicker(tvColorPicker picker) {
    Picker() = std::move(picker);
}

tvColorBandStaticCtrl::tvColorBandStaticCtrl(QWidget* parent) : QWidget(parent) {
    UpdateCursor();
}

void tvColorBandStaticCtrl::UpdateCursor() {
    // The hand appears only when both settings are on, so each method that may change either of
    // them calls this afterwards.
    setCursor(m_model.HasHandCursor() && m_model.IsColorEditing() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void tvColorBandStaticCtrl::SetColorEditing(bool on) {
    m_model.SetColorEditing(on);
    UpdateCursor();
    update();
}

void tvColorBandStaticCtrl::SetHandCursor(bool on) {
    m_model.SetHandCursor(on);
    UpdateCursor();
}

void tvColorBandStaticCtrl::ResetBands(bool colorEditing, int intervalCount) {
    m_model.ResetBands(colorEditing, intervalCount);
    UpdateCursor();
    update();
}

void tvColorBandStaticCtrl::ResetDefaultColors() {
    m_model.ResetDefaultColors();
    update();
}

void tvColorBandStaticCtrl::SetIntervalCount(int n) {
    m_model.SetIntervalCount(n);
    update();
}

void tvColorBandStaticCtrl::SetColors(const std::vector<tvColorRef>& colors) {
    m_model.SetColors(colors);
    update();
}

void tvColorBandStaticCtrl::SetOutsideMode(bool on) {
    m_model.SetOutsideMode(on);
    update();
}

tvMeshColorTable tvColorBandStaticCtrl::PushContinuousColors(const std::vector<double>& boundaries,
                                                             bool outside, bool preview) {
    return m_model.ContinuousTable(boundaries, outside, preview, height());
}

tvMeshColorTable tvColorBandStaticCtrl::PushDiscreteColors(const std::vector<double>& boundaries,
                                                           bool outside, bool preview) {
    tvMeshColorTable table = m_model.DiscreteTable(boundaries, outside, preview);
    update();
    return table;
}

// A negative index, as BandAt gives below the last band, is refused before the model is touched.
// The band stays selected only while the picker is open; cancelling leaves its colour unchanged.
bool tvColorBandStaticCtrl::EditBand(int i) {
    if (i < 0) return false;
    m_model.SetSelected(i);
    // repaint() draws at once, whereas update() would merely queue the painting, so the selection
    // frame is already on screen when the picker opens.
    repaint();
    const std::optional<tvColorRef> chosen = PickColor(m_model.EditableColor(i));
    if (chosen) m_model.SetEditedColor(i, *chosen);
    m_model.SetSelected(-1);
    repaint();
    return chosen.has_value();
}

bool tvColorBandStaticCtrl::EditColorAt(int y) {
    return m_model.IsColorEditing() && EditBand(BandAt(y));
}

void tvColorBandStaticCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height();
    const int count = m_model.GetIntervalCount();
    if (m_model.IsColorEditing() || m_model.IsOutsideMode()) {
        if (count <= 0) return;
        // The band height stays fractional so that rounding leaves no gaps and the last band
        // reaches the bottom: 10 pixels in 4 bands give 2.5 each, with edges at 0, 2, 5, 7 and 10.
        const double band = static_cast<double>(h) / count;
        for (int i = 0; i < count; ++i) {
            const int top = static_cast<int>(i * band), bottom = static_cast<int>((i + 1) * band);
            p.fillRect(0, top, width(), bottom - top, tvToQColor(m_model.StripeColor(i)));
            if (i == m_model.GetSelected()) {
                p.setPen(Qt::white);
                p.drawLine(0, top, width() - 1, top);
                p.drawLine(0, top, 0, bottom - 1);
                p.setPen(Qt::black);
                p.drawLine(0, bottom - 1, width() - 1, bottom - 1);
                p.drawLine(width() - 2, top, width() - 2, bottom - 1);
            }
        }
        return;
    }
    for (int y = 0; y < h; ++y) {
        // Each pixel row takes the ramp colour at its percentage of the height; row 50 of 200 asks
        // for 25.
        p.setPen(tvToQColor(RampColor(y * 100.0 / h)));
        p.drawLine(0, y, width() - 1, y);
    }
}
