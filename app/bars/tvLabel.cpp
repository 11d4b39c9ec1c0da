/*
 * Shows static text in its own two colours, which each setter stores and then writes into the
 * palette through ApplyColors.
 */
#include "tvLabel.h"

#include "tvControlColors.h"

#include <QColor>
#include <QCursor>
#include <QPalette>

tvLabel::tvLabel(QWidget* parent)
    : QLabel(parent), m_background(tvRGB(192, 192, 192)), m_text(tvRGB(255, 255, 255)) {
    // A child widget does not paint its Window colour by default, so without this the background
    // would not show.
    setAutoFillBackground(true);
    ApplyColors();
}

void tvLabel::SetBackgroundColor(tvColorRef colour) {
    m_background = colour;
    ApplyColors();
}

void tvLabel::SetTextColor(tvColorRef colour) {
    m_text = colour;
    ApplyColors();
}

void tvLabel::SetHandCursor(bool on) {
    m_hand = on;
    setCursor(on ? QCursor(Qt::PointingHandCursor) : QCursor(Qt::ArrowCursor));
}

void tvLabel::ApplyColors() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, tvToQColor(m_text));
    p.setColor(QPalette::Window, tvToQColor(m_background));
    setPalette(p);
    update();
}
