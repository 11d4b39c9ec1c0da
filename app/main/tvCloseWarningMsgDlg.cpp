/*
 * Puts a Yes/No warning to the message sink and turns the answer into a bool.
 */
#include "tvCloseWarningMsgDlg.h"

#include "uiMessageSink.h"
#include "uiStringTable.h"

namespace {
const uiStringEntry kCloseStrings[] = {{tvCloseWarningMsgDlg::kDialogId, "Do you really want to exit?"}};
} // namespace

bool tvCloseWarningMsgDlg::Confirm() {
    // A static's initialiser runs once, so repeated calls do not register the text again.
    static const bool registered = uiRegisterStrings(kCloseStrings);
    (void)registered;
    uiMessage message;
    message.id = kDialogId;
    message.text = "Do you really want to exit?";
    message.buttons = uiButtons::YesNo;
    message.icon = uiIcon::Warning;
    message.defaultAnswer = uiAnswer::No;
    return uiShow(message) == uiAnswer::Yes;
}
