#pragma once
// The "Access Failure" dialog of the settings step: the stored settings file is missing; Continue with
// the default file, Load a settings file, or Cancel (start-up ends).

#include "tvDialog.h"

class tvOptionsSheet;

class tvSettingsErrMsgDlg : public tvDialog {
public:
    tvSettingsErrMsgDlg(tvOptionsSheet* sheet, QWidget* parent);

    void OnContinue();
    void OnLoad();

private:
    tvOptionsSheet* m_sheet;
};
