/*
 * Keeps a text and a background colour and writes them into the widget's palette after each
 * change.
 */
#include "tvEdit.h"

#include "tvControlColors.h"

#include <QPalette>

tvEdit::tvEdit(QWidget* parent)
    : QLineEdit(parent), m_background(tvRGB(192, 192, 192)), m_text(tvRGB(0, 0, 0)) {
    ApplyColors();
}

void tvEdit::SetBackgroundColor(tvColorRef colour) {
    m_background = colour;
    m_hasBrush = true;
    ApplyColors();
}

void tvEdit::SetTextColor(tvColorRef colour) {
    m_text = colour;
    ApplyColors();
}

void tvEdit::ApplyColors() {
    QPalette p = palette();
    p.setColor(QPalette::Text, tvToQColor(m_text));
    // Before a background is chosen, the palette's own Base colour stays and m_background is
    // merely a stored value.
    if (m_hasBrush) p.setColor(QPalette::Base, tvToQColor(m_background));
    setPalette(p);
    update();
}
