/*
 * Sorts widgets into control kinds and colours them through their palettes. A window's paint
 * handler calls tvForEachControl, which finds the controls that belong to that window and passes
 * each with its kind to a callback; the callback may then call tvSetControlColors. The two
 * conversion functions translate between the program's colour value and QColor.
 */
#include "tvControlColors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

QColor tvToQColor(tvColorRef c) {
    return QColor(tvRedOf(c), tvGreenOf(c), tvBlueOf(c));
}

// The alpha of the QColor is dropped.
tvColorRef tvFromQColor(const QColor& c) {
    return tvRGB(c.red(), c.green(), c.blue());
}

std::optional<tvControlKind> tvControlKindOf(const QWidget* widget) {
    // Has to stand before the QDialog test, because a QMessageBox is a QDialog too.
    if (qobject_cast<const QMessageBox*>(widget)) return tvControlKind::MessageBox;
    if (qobject_cast<const QDialog*>(widget)) return tvControlKind::Dialog;
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QGroupBox*>(widget))
        return tvControlKind::Button;
    if (qobject_cast<const QLabel*>(widget)) return tvControlKind::Static;
    if (qobject_cast<const QScrollBar*>(widget)) return tvControlKind::ScrollBar;
    if (qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QComboBox*>(widget))
        return tvControlKind::ListBox;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
        qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return tvControlKind::Edit;
    return std::nullopt;
}

void tvSetControlColors(QWidget* widget, const QColor& text, const QColor& background) {
    QPalette p = widget->palette();
    // Setting a palette schedules a repaint, and paint handlers call this function, so without the
    // early return a window would keep repainting itself.
    if (p.color(QPalette::WindowText) == text && p.color(QPalette::ButtonText) == text &&
        p.color(QPalette::Window) == background && p.color(QPalette::Button) == background)
        return;
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Button, background);
    widget->setPalette(p);
}

void tvForEachControl(QWidget* parent, const std::function<void(QWidget*, tvControlKind)>& answer) {
    // The search covers all levels below parent, so controls in plain container widgets are found
    // as well.
    for (QWidget* child : parent->findChildren<QWidget*>()) {
        // A control inside an edit, list, nested dialog or other compound control belongs to it, not to
        // the window; a group box only frames its controls.
        bool inner = false;
        // Looks at the ancestors between the child and parent. The line edit inside a spin box is
        // skipped because the spin box has a kind, while a check box in a group box is reported. A
        // nested dialog is itself reported, but its contents are not.
        for (QWidget* up = child->parentWidget(); up && up != parent; up = up->parentWidget())
            if (tvControlKindOf(up) && !qobject_cast<QGroupBox*>(up)) inner = true;
        if (inner) continue;
        if (std::optional<tvControlKind> kind = tvControlKindOf(child)) answer(child, *kind);
    }
}
