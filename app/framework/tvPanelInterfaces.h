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
    // Fully opaque again, applied at once.
    virtual void ResetOpacity() = 0;
    // The slider's opacity to the display mesh, the tool view and the view's clipping plane.
    virtual void ApplyOpacity() = 0;
};

class tvIPanelDlgGaTransparency {
public:
    virtual ~tvIPanelDlgGaTransparency() = default;
    // Slider position / 20, from 0 (transparent) to 1 (opaque).
    virtual double GetReferenceOpacity() = 0;
    virtual double GetCompareOpacity() = 0;
};

class tvICommandTarget {
public:
    virtual ~tvICommandTarget() = default;
    virtual void OnCommand(int commandId) = 0;
};

// A tool's critical-region list (its interface lives with the regions), a critical region and a 2D
// section profile item as the tool views receive them.
class tvICriticalRegionList;
class tvCriticalRegion;
class tvProfileItem;
