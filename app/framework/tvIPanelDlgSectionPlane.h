#pragma once
// The section-plane panel of the two section tools.

#include "hvpexVec3.h"

#include <string>

struct hvpexImpExpPlane;

// Plane kinds by command id.
enum tvPlaneKindCommand : int {
    tvCmdPlaneXY = 32808,
    tvCmdPlaneYZ = 32809,
    tvCmdPlaneXZ = 32810,
    tvCmdPlaneFace = 32811,
    tvCmdPlaneThreePoints = 32815,
};

class tvIPanelDlgSectionPlane {
public:
    virtual ~tvIPanelDlgSectionPlane() = default;
    // One of tvPlaneKindCommand selects the plane kind; any other id leaves the panel unchanged.
    virtual void SelectPlaneKind(int commandId) = 0;
    // Computes the section on the plane when the tool document has no results yet.
    virtual void Calculate() = 0;
    // The clipping plane's translate drag moved the section plane.
    virtual void MoveByStep(double step, const hvpexVec3& newPoint) = 0;
    // While true the clipping plane takes no picks.
    virtual bool IsPlaneShown() const = 0;
    // The plane block of the exchange file.
    virtual void SaveState(hvpexImpExpPlane& block) = 0;
    virtual void RestoreState(const hvpexImpExpPlane& block) = 0;
    // The plane as the report shows it: its kind, the three points of its definition, the profile
    // resolution ("Coarse", "Medium", "Fine" or "Undefined") and the offset step.
    virtual std::string GetPlaneKindText() const { return {}; }
    virtual void GetPlanePoints(float points[3][3]) const { (void)points; }
    virtual std::string GetResolutionText() const { return "Undefined"; }
    virtual float GetOffset() const { return 0.0f; }
};
