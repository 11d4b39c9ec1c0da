#pragma once
// The question before the program closes, asked through the message sink: No is the default, so an
// unattended run never closes by it.

class tvCloseWarningMsgDlg {
public:
    static constexpr int kDialogId = 372;
    // True only when the answer is Yes.
    static bool Confirm();
};
