/*
 * Shows a message as a modal box and translates the enums to Qt and the pressed button back.
 * Without a widget application nobody can be asked, so the message's default answer is returned at
 * once.
 */
#include "uiWindowMessageSink.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Ok leaves the switch, so a value outside the enum also ends as the Ok button.
QMessageBox::StandardButton ToQt(uiAnswer a) {
    switch (a) {
    case uiAnswer::Cancel:
        return QMessageBox::Cancel;
    case uiAnswer::Yes:
        return QMessageBox::Yes;
    case uiAnswer::No:
        return QMessageBox::No;
    case uiAnswer::Retry:
        return QMessageBox::Retry;
    case uiAnswer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(uiButtons b) {
    switch (b) {
    case uiButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case uiButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case uiButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case uiButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case uiButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Warning takes the path after the switch, which also serves a value outside the enum.
QMessageBox::Icon IconOf(uiIcon i) {
    switch (i) {
    case uiIcon::None:
        return QMessageBox::NoIcon;
    case uiIcon::Information:
        return QMessageBox::Information;
    case uiIcon::Error:
        return QMessageBox::Critical;
    case uiIcon::Question:
        return QMessageBox::Question;
    case uiIcon::Warning:
        break;
    }
    return QMessageBox::Warning;
}

// The fallback covers any result that is none of the five known buttons.
uiAnswer FromQt(int button, uiAnswer fallback) {
    switch (button) {
    case QMessageBox::Ok:
        return uiAnswer::Ok;
    case QMessageBox::Cancel:
        return uiAnswer::Cancel;
    case QMessageBox::Yes:
        return uiAnswer::Yes;
    case QMessageBox::No:
        return uiAnswer::No;
    case QMessageBox::Retry:
        return uiAnswer::Retry;
    default:
        return fallback;
    }
}
} // namespace

uiAnswer uiWindowMessageSink::Show(const uiMessage& message) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return message.defaultAnswer;
    QMessageBox box(IconOf(message.icon), QApplication::applicationDisplayName(),
                    QString::fromStdString(message.text), ButtonsOf(message.buttons),
                    QApplication::activeWindow());
    // The default should be one of the buttons shown; Qt ignores a default button that the box
    // does not contain.
    box.setDefaultButton(ToQt(message.defaultAnswer));
    // Closing the box with Escape or the title bar gives Cancel where there is one, else the default.
    uiAnswer closed = message.buttons == uiButtons::Ok || message.buttons == uiButtons::YesNo
                          ? message.defaultAnswer
                          : uiAnswer::Cancel;
    // For standard buttons exec returns the button's enum value, which is what FromQt switches on.
    return FromQt(box.exec(), closed);
}
