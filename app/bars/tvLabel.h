#pragma once
// A static text in chosen colours, optionally with the hand cursor (for texts that act as links).

#include "tvColor.h"

#include <QLabel>

class tvLabel : public QLabel {
public:
    explicit tvLabel(QWidget* parent = nullptr);

    void SetBackgroundColor(tvColorRef colour);
    void SetTextColor(tvColorRef colour);
    void SetHandCursor(bool on);
    bool HasHandCursor() const { return m_hand; }
    tvColorRef GetBackgroundColor() const { return m_background; }
    tvColorRef GetTextColor() const { return m_text; }

private:
    void ApplyColors();

    tvColorRef m_background;
    tvColorRef m_text;
    bool m_hand = false;
};
