/*
 * Runs each settings window modally over the active window and reduces its result to a bool, true
 * only when the window was accepted.
 */
#include "tvSettingsWindowUi.h"

#include "tvOptionsSheetWnd.h"
#include "tvSettingsErrMsgDlg.h"

#include <QApplication>

bool tvSettingsWindowUi::RunAccessFailure(tvOptionsSheet& sheet) {
    tvSettingsErrMsgDlg dialog(&sheet, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool tvSettingsWindowUi::RunSheet(tvOptionsSheet& sheet) {
    tvOptionsSheetWnd window(&sheet, QApplication::activeWindow());
    return window.exec() == QDialog::Accepted;
}
