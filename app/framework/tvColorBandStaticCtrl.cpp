#include "tvColorBandStaticCtrl.h"

#include "hvpexColorMap.h"
#include "tvControlColors.h"

#include <QColor>
#include <QColorDialog>
#include <QCursor>
#include <QPainter>

namespace {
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

void ToRgb(tvColorRef c, double rgb[3]) {
    rgb[0] = tvRedOf(c);
    rgb[1] = tvGreenOf(c);
    rgb[2] = tvBlueOf(c);
}
} // namespace

void tvSetColorPicker(tvColorPicker picker) {
    Picker() = std::move(picker);
}

tvColorRef tvColorBandStaticCtrl::RampColor(double value) {
    hvpexColorMap map;
    map.SetRange(0.0, 100.0);
    map.SetHsl(0.0, 165.0, 255.0, 150.0);
    double r = 0, g = 0, b = 0;
    map.ValueToRgb(value, &r, &g, &b);
    return tvRGB(hvpexColorMap::RoundToInt(r), hvpexColorMap::RoundToInt(g), hvpexColorMap::RoundToInt(b));
}

tvColorBandStaticCtrl::tvColorBandStaticCtrl(QWidget* parent)
    : QWidget(parent), m_outside{tvRGB(255, 255, 255), tvRGB(255, 255, 255)} {
    setCursor(Qt::PointingHandCursor);
    ResetDefaultColors();
}

void tvColorBandStaticCtrl::ResetDefaultColors() {
    m_colors.clear();
    const double step = 100.0 / m_count;
    for (int i = 0; i < m_count; ++i)
        m_colors.push_back(RampColor(i * step + step / 2));
    RefreshOutsideColors();
}

void tvColorBandStaticCtrl::RefreshOutsideColors() {
    if (m_outsideMode) {
        if (!m_colors.empty()) m_colors.front() = m_outside[0];
        if (m_colors.size() >= 2) m_colors.back() = m_outside[1];
        return;
    }
    const tvColorRef keptAbove = m_hasOutside ? m_outside[1] : tvRGB(255, 255, 255);
    m_outside[0] = m_colors.empty() ? tvRGB(255, 255, 255) : m_colors.front();
    m_outside[1] = m_colors.size() >= 2 ? m_colors.back() : keptAbove;
    m_hasOutside = true;
}

void tvColorBandStaticCtrl::ResetBands(bool colorEditing, int intervalCount) {
    m_editing = colorEditing;
    m_count = std::max(intervalCount, 0);
    setCursor(Qt::PointingHandCursor);
    m_selected = -1;
    m_outsideMode = false;
    ResetDefaultColors();
    update();
}

void tvColorBandStaticCtrl::SetIntervalCount(int n) {
    int count = static_cast<int>(m_colors.size());
    if (n < 0 || n == count) return;
    if (n < count) {
        // The first n - 1 colours and the last; one band keeps only the first.
        const tvColorRef last = m_colors.back();
        m_colors.resize(static_cast<size_t>(n <= 1 ? n : n - 1));
        if (n > 1) m_colors.push_back(last);
    } else if (count == 0) {
        m_count = n;
        ResetDefaultColors();
        return;
    } else {
        int a = n - count;
        if (count == 1) {
            m_colors.push_back(m_outside[1]);
            ++count;
            --a;
        }
        // New colours step in HSL from the last but one towards the last.
        const QColor p = tvToQColor(m_colors[count - 2]).toHsl(), q = tvToQColor(m_colors[count - 1]).toHsl();
        const int hueP = std::max(p.hslHue(), 0), hueQ = std::max(q.hslHue(), 0);
        const int dh = (hueQ - hueP) / (a + 1), dl = (q.lightness() - p.lightness()) / (a + 1),
                  ds = (q.hslSaturation() - p.hslSaturation()) / (a + 1);
        const tvColorRef last = m_colors.back();
        m_colors.pop_back();
        for (int s = 1; s <= a; ++s) {
            const QColor c =
                QColor::fromHsl(hueP + s * dh, p.hslSaturation() + s * ds, p.lightness() + s * dl).toRgb();
            m_colors.push_back(tvRGB(c.red(), c.green(), c.blue()));
        }
        m_colors.push_back(last);
    }
    m_count = static_cast<int>(m_colors.size());
    update();
}

void tvColorBandStaticCtrl::SetColors(const std::vector<tvColorRef>& colors) {
    m_colors = colors;
    m_count = static_cast<int>(m_colors.size());
    RefreshOutsideColors();
    update();
}

void tvColorBandStaticCtrl::GetColorRGB(int i, double rgb[3]) const {
    ToRgb(m_colors[static_cast<size_t>(i)], rgb);
}

void tvColorBandStaticCtrl::GetOutsideColorRGB(int i, double rgb[3]) const {
    ToRgb(m_outside[i], rgb);
}

int tvColorBandStaticCtrl::BandAt(int y) const {
    for (int i = 0; i < m_count; ++i)
        if (y < static_cast<int>(static_cast<double>(height()) / m_count * (i + 1))) return i;
    return -1;
}

void tvColorBandStaticCtrl::SetOutsideMode(bool on) {
    m_outsideMode = on;
    m_count = on ? 2 : static_cast<int>(m_colors.size());
    update();
}

bool tvColorBandStaticCtrl::EditBand(int i) {
    if (i < 0) return false;
    m_selected = i;
    repaint();
    const tvColorRef initial = m_outsideMode ? m_outside[i] : m_colors[static_cast<size_t>(i)];
    const std::optional<tvColorRef> chosen = PickColor(initial);
    if (chosen) {
        if (m_outsideMode)
            m_outside[i] = *chosen;
        else
            m_colors[static_cast<size_t>(i)] = *chosen;
        RefreshOutsideColors();
    }
    m_selected = -1;
    repaint();
    return chosen.has_value();
}

bool tvColorBandStaticCtrl::EditColorAt(int y) {
    return m_editing && EditBand(BandAt(y));
}

void tvColorBandStaticCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height();
    if (m_editing || m_outsideMode) {
        if (m_count <= 0) return;
        const double band = static_cast<double>(h) / m_count;
        for (int i = 0; i < m_count; ++i) {
            const int top = static_cast<int>(i * band), bottom = static_cast<int>((i + 1) * band);
            const tvColorRef c = m_outsideMode
                                     ? m_outside[std::min(i, 1)]
                                     : m_colors[static_cast<size_t>(std::min<int>(i, m_colors.size() - 1))];
            p.fillRect(0, top, width(), bottom - top, tvToQColor(c));
            if (i == m_selected) {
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
        p.setPen(tvToQColor(RampColor(y * 100.0 / h)));
        p.drawLine(0, y, width() - 1, y);
    }
}
