/*
 * Holds the mode switching: each change made here writes the current and the command mode
 * together, so the checked command follows.
 */
#include "tvCadSysBase.h"

#include "uiCommandTable.h"

int tvCadSysBase::SetMode(int mode) {
    return SetModeIf(mode, 1);
}

void tvCadSysBase::UpdateModeCommand(uiCommandState& command, int mode) const {
    UpdateModeCommandIf(command, mode, 1);
}

int tvCadSysBase::SetModeIf(int mode, int flag) {
    // Choosing the current mode again leaves it: pan during pan gives select, while select stays
    // select.
    if (mode == m_mode && flag == 1) mode = tvModeSelect;
    m_mode = mode;
    m_commandMode = mode;
    return mode;
}

void tvCadSysBase::UpdateModeCommandIf(uiCommandState& command, int mode, int flag) const {
    command.SetCheck(mode == m_commandMode && flag == 1 ? 1 : 0);
}

int tvCadSysBase::EnterSelectMode() {
    m_mode = m_commandMode = tvModeSelect;
    return m_mode;
}

int tvCadSysBase::EnterProbeMode() {
    m_mode = m_commandMode = tvModeProbe;
    return m_mode;
}
