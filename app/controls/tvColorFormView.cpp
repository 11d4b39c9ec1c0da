/*
 * Fills a widget with one stored colour and gives the static texts on it the same background. Each
 * paint passes over the controls again, so a new colour or a newly added label is picked up
 * without further calls.
 */
#include "tvColorFormView.h"

#include "tvControlColors.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

tvColorFormView::tvColorFormView(QWidget* parent)
    : QWidget(parent), m_background(tvFromQColor(QApplication::palette().color(QPalette::Button))) {}

void tvColorFormView::SetBackgroundColor(tvColorRef colour) {
    m_background = colour;
    update();
}

std::optional<tvColorRef> tvColorFormView::ControlColor(QWidget* control, tvControlKind kind) {
    if (kind != tvControlKind::Static) return std::nullopt;
    // Without a control nothing is recoloured, but the caller still gets the background colour.
    if (control)
        tvSetControlColors(control, QApplication::palette().color(QPalette::WindowText),
                           tvToQColor(m_background));
    return m_background;
}

void tvColorFormView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), tvToQColor(m_background));
    tvForEachControl(this, [this](QWidget* control, tvControlKind kind) { ControlColor(control, kind); });
}
