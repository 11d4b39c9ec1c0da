#pragma once
// The smaller panel interfaces of a tool document, and the object the batch option "uniform" sends its
// command to. The shell only hands these on; their panels define what they do.

#include "tvICollapsiblePanel.h"

class tvIPanelDlgSummary : public tvIPanelDlg {
public:
    // After the number of decimal places changed.
    virtual void Refresh() = 0;
};

class tvIPanelDlgCalculateMethod : public tvIPanelDlg {};

class tvIPanelDlgTransparency {
public:
    virtual ~tvIPanelDlgTransparency() = default;
};

class tvIPanelDlgGaTransparency {
public:
    virtual ~tvIPanelDlgGaTransparency() = default;
};

class tvICommandTarget {
public:
    virtual ~tvICommandTarget() = default;
    virtual void OnCommand(int commandId) = 0;
};

class tvICriticalRegionList {
public:
    virtual ~tvICriticalRegionList() = default;
};

// A critical region and a 2D section profile item as the tool views receive them.
class tvCriticalRegion;
class tvProfileItem;
