#pragma once
// A push button that shows a colour swatch (the colour choices of the settings pages and dialogs).

#include "tvColor.h"

#include <QPushButton>

class tvButton : public QPushButton {
public:
    explicit tvButton(QWidget* parent = nullptr);
    explicit tvButton(const QString& text, QWidget* parent = nullptr);

    void SetColor(tvColorRef colour);
    tvColorRef GetColor() const { return m_colour; }

    // The swatch: the client rectangle less the 2-pixel ring, the outline and the 2-pixel frame.
    QRect SwatchRect() const { return rect().adjusted(5, 5, -5, -5); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    tvColorRef m_colour = tvRGB(192, 192, 192);
};
