/*
 * Paints a dialog and its controls in the colours of the active look-and-feel. Each paint looks
 * the colours up afresh, stores the background as the brush, then hands the colours to the dialog
 * and to its controls by kind.
 */
#include "tvDialog.h"

#include "tvCadSysFactory.h"
#include "tvControlColors.h"
#include "tvICadUIParameters.h"

#include <QPainter>

tvDialog::tvDialog(QWidget* parent) : QDialog(parent) {}

tvColorRef tvDialog::BackgroundColor() {
    const tvICadUIParameters* p = tvGetActiveUIParameters();
    return p ? p->GetDialogBackgroundColor() : kDefaultDialogBackground;
}

tvColorRef tvDialog::TextColor() {
    const tvICadUIParameters* p = tvGetActiveUIParameters();
    return p ? p->GetTextColor() : tvRGB(0, 0, 0);
}

std::optional<tvColorRef> tvDialog::ControlColor(QWidget* control, tvControlKind kind) {
    switch (kind) {
    case tvControlKind::MessageBox:
    case tvControlKind::Button:
    case tvControlKind::Dialog:
    case tvControlKind::Static:
        if (control) tvSetControlColors(control, tvToQColor(TextColor()), tvToQColor(BackgroundColor()));
        // Before the first paint the brush is empty, so this returns nullopt even though the
        // control has been coloured.
        return m_brush;
    case tvControlKind::Edit:
    case tvControlKind::ListBox:
    case tvControlKind::ScrollBar:
        break;
    }
    return std::nullopt;
}

void tvDialog::paintEvent(QPaintEvent*) {
    // Set before the ControlColor calls below, which return it.
    m_brush = BackgroundColor();
    QPainter painter(this);
    painter.fillRect(rect(), tvToQColor(*m_brush));
    // The dialog's own palette also reaches child widgets that set no colours of their own.
    ControlColor(this, tvControlKind::Dialog);
    tvForEachControl(this, [this](QWidget* control, tvControlKind kind) { ControlColor(control, kind); });
}
