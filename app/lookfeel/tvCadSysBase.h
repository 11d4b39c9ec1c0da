#pragma once
// The navigation modes shared by every look-and-feel: the current mode and the command mode (the one a
// mode command chose last, shown checked, and the one a mouse navigation returns to).

#include "tvCadModes.h"
#include "tvICadSys.h"

class tvCadSysBase : public tvICadSys {
public:
    int SetMode(int mode) override;
    void UpdateModeCommand(uiCommandState& command, int mode) const override;
    int SetModeIf(int mode, int flag) override;
    void UpdateModeCommandIf(uiCommandState& command, int mode, int flag) const override;
    int GetMode() const override { return m_mode; }
    int EnterSelectMode() override;
    int EnterProbeMode() override;

    int GetCommandMode() const { return m_commandMode; }

protected:
    int m_mode = tvModeSelect;
    int m_commandMode = tvModeSelect;
};
