#pragma once
// The smaller panel interfaces of a tool document, and the object the batch option "uniform" sends its
// command to. The shell only hands these on; their panels define what they do.

#include "tvICollapsiblePanel.h"

class tvIPanelDlgSummary : public tvIPanelDlg {
public:
    // After the number of decimal places changed.
    virtual void Refresh() = 0;
    // An empty summary.
    virtual void ClearSummary() = 0;
    // The last run's range, average and time (or why there is none) in the panel's own text.
    virtual void FillSummary() = 0;
};

class tvIPanelDlgCalculateMethod : public tvIPanelDlg {
public:
    // Ends an open method dialog as Cancel; otherwise runs the document's method dialog, then the caption.
    virtual void ChangeMethod() = 0;
    // The text that names the document's method.
    virtual void UpdateCaption() = 0;
};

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
