#pragma once
// A read-out edit in chosen colours that remembers the status-bar pane it covers.

#include "tvColor.h"

#include <QLineEdit>

class tvEdit : public QLineEdit {
public:
    explicit tvEdit(QWidget* parent = nullptr);

    void SetBackgroundColor(tvColorRef colour);
    void SetTextColor(tvColorRef colour);
    void SetPane(int pane) { m_pane = pane; }
    int GetPane() const { return m_pane; }
    tvColorRef GetBackgroundColor() const { return m_background; }
    tvColorRef GetTextColor() const { return m_text; }
    // Until the first SetBackgroundColor the edit keeps the system's background.
    bool HasBrush() const { return m_hasBrush; }

private:
    void ApplyColors();

    tvColorRef m_background;
    tvColorRef m_text;
    int m_pane = 1;
    bool m_hasBrush = false;
};
