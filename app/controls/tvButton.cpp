/*
 * Draws a push button whose face is a colour swatch with the caption over it. Painting works
 * inward on one rectangle: ring, outline, frame, then the swatch and the text. SetColor only
 * stores the colour and asks for a repaint; pressing, focus and clicks are left to QPushButton.
 */
#include "tvButton.h"

#include "tvControlColors.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

tvButton::tvButton(QWidget* parent) : QPushButton(parent) {}

tvButton::tvButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void tvButton::SetColor(tvColorRef colour) {
    m_colour = colour;
    update();
}

void tvButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const bool enabled = isEnabled();
    const bool pushed = isDown();
    QRect r = rect();

    // Outer ring, with the focus rectangle on it.
    painter.fillRect(r, face);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r;
        focus.backgroundColor = face;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        focus.backgroundColor = pal.color(QPalette::ButtonText);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    // The three insets, 2 + 1 + 2, add up to the 5 pixels a side that SwatchRect uses, so they
    // have to change together. A 75 by 23 button leaves a swatch of 65 by 13.
    r.adjust(2, 2, -2, -2);
    painter.setPen(pal.color(QPalette::Shadow));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and height,
    // hence the -1.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
    qDrawWinButton(&painter, r, pal, pushed, nullptr);
    r.adjust(2, 2, -2, -2);

    painter.fillRect(r, tvToQColor(m_colour));
    if (!enabled) {
        // Checkered with the button face: every pixel whose x + y is even.
        painter.setPen(face);
        // The start shifts by one where left + y is odd: with left = 5, row 5 starts at x = 5 and
        // row 6 at x = 6.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left() + ((r.left() + y) & 1); x <= r.right(); x += 2)
                painter.drawPoint(x, y);
    }

    if (text().isEmpty()) return;
    painter.setFont(font());
    QRect textRect = r;
    // Growing only the right and bottom edges by 2 moves the centre by 1, so the caption follows
    // the press.
    if (pushed) textRect.adjust(0, 0, 2, 2);
    QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width());
    const int align = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    if (!enabled) {
        painter.setPen(pal.color(QPalette::Light));
        // The light copy goes first, one pixel down and right, so that the disabled text lies over
        // it and looks engraved.
        painter.drawText(textRect.translated(1, 1), align, shown);
        painter.setPen(pal.color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(textRect, align, shown);
        return;
    }
    painter.setPen(pal.color(QPalette::ButtonText));
    painter.drawText(textRect, align, shown);
}
