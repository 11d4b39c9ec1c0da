#pragma once
// A form painted in a background colour of its own (the tool panel and the critical-region panels).

#include "tvColor.h"
#include "tvProgramInfo.h"

#include <QWidget>

#include <optional>

class tvColorFormView : public QWidget {
public:
    explicit tvColorFormView(QWidget* parent = nullptr);

    void SetBackgroundColor(tvColorRef colour);
    tvColorRef GetBackgroundColor() const { return m_background; }

    // Static texts take the system's window-text colour on the form's background (a fresh brush of that
    // colour is returned); other kinds keep theirs (nullopt).
    std::optional<tvColorRef> ControlColor(QWidget* control, tvControlKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    tvColorRef m_background;
};
