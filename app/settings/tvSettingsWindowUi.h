#pragma once
// The settings step's windows on screen: the access-failure dialog and the options sheet, modal over the
// program's active window.

#include "tvOptionsSheet.h"

class tvSettingsWindowUi : public tvISettingsUi {
public:
    bool RunAccessFailure(tvOptionsSheet& sheet) override;
    bool RunSheet(tvOptionsSheet& sheet) override;
};

// Batch runs wait for nobody: a missing settings file is answered with Continue (the default file),
// and the sheet is never shown.
class tvBatchSettingsUi : public tvISettingsUi {
public:
    bool RunAccessFailure(tvOptionsSheet& sheet) override { return sheet.OnAccessContinue(); }
    bool RunSheet(tvOptionsSheet&) override { return false; }
};
