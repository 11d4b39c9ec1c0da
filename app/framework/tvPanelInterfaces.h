#pragma once
// The smaller panel interfaces of a tool document, and the object the batch option "uniform" sends its
// command to. The shell only hands these on; their panels define what they do.

#include <string>

class tvIPanelDlgSummary {
public:
    virtual ~tvIPanelDlgSummary() = default;
    // After the number of decimal places changed.
    virtual void Refresh() = 0;
};

class tvIPanelDlgCalculateMethod {
public:
    virtual ~tvIPanelDlgCalculateMethod() = default;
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
    // The first region in the selected state (the report's region details): title, minimum, maximum,
    // area (2D: length) and comment; false when none is selected.
    virtual bool GetFirstSelectedRegion(std::string& title, double& min, double& max, double& area,
                                        std::string& comment) {
        (void)title, (void)min, (void)max, (void)area, (void)comment;
        return false;
    }
};

// A critical region and a 2D section profile item as the tool views receive them.
class tvCriticalRegion;
class tvProfileItem;
