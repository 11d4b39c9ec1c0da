#pragma once
// The base of the program's dialogs: background and text in the colours of the active 3D view's
// look-and-feel, taken again at every erase, so an open dialog follows a model of another CAD system.

#include "tvColor.h"
#include "tvProgramInfo.h"

#include <QDialog>

#include <optional>

class tvDialog : public QDialog {
public:
    explicit tvDialog(QWidget* parent = nullptr);

    // The active look-and-feel's dialog background, RGB(236, 233, 216) without an active view.
    static tvColorRef BackgroundColor();
    // The active look-and-feel's text colour, black without an active view.
    static tvColorRef TextColor();

    // The background brush: empty until the first erase.
    const std::optional<tvColorRef>& Brush() const { return m_brush; }

    // The answer to a control's colour request: message boxes, buttons, check boxes, the dialog itself and
    // static texts take the text and background colours and get the brush; edits, lists and scroll bars
    // keep theirs (nullopt).
    std::optional<tvColorRef> ControlColor(QWidget* control, tvControlKind kind);

protected:
    // The erase: the brush in the current background colour, then the controls' colours.
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<tvColorRef> m_brush;
};
