#pragma once
// The section-plane panel of the two section tools: it owns the section plane, moves it by steps, keeps
// the section resolution, starts the computation and keeps its state in the exchange file.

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
    // A new current plane at point 1 of the create-plane dialog, for its kind.
    virtual void NewPlane() = 0;
    // After an import: the resolution, plane point and normal of the first section face.
    virtual void RestoreFromSection() = 0;
    // One of tvPlaneKindCommand selects the plane kind (with the batch points, when given) and applies it;
    // any other id leaves the panel unchanged.
    virtual void SelectPlaneKind(int commandId) = 0;
    // Computes the section on the plane when the tool document has no results yet.
    virtual void Calculate() = 0;
    // 1: the create-plane dialog applied a plane; 2: it was cancelled.
    virtual void OnPlaneDefined(int type) = 0;
    virtual void CancelCreateDialog() = 0;
    // The section tools' mesh size: 0.08, 0.04 or 0.02 (Coarse, Medium, Fine) / 100 x the camera radius.
    virtual double GetResolution() = 0;
    virtual void SetResolutionPosition(int position) = 0;
    virtual void ClearPointTexts() = 0;
    // The plane into the view's clipping plane, then the create-plane dialog's markers.
    virtual void ShowPlaneInView() = 0;
    // A model point picked in select mode at window point (x, y).
    virtual void OnPointPicked(const hvpexVec3& point, int x, int y) = 0;
    virtual void ShowCalculate(bool show) = 0;
    virtual void DeletePlane() = 0;
    // A "." at the point and the text after it, drawn in the current GL context.
    virtual void DrawLabel(const hvpexVec3& point, const std::string& text) = 0;
    // False (outputs untouched) without a current plane.
    virtual bool GetPlanePoint(hvpexVec3& out) = 0;
    virtual bool GetPlaneNormal(hvpexVec3& out) = 0;
    virtual void SetPlaneNormal(const hvpexVec3& normal) = 0;
    virtual void ReversePlaneNormal() = 0;
    // The clipping plane's translate drag moved the section plane: the offset grows by step.
    virtual void MoveByStep(double step, const hvpexVec3& newPoint) = 0;
    // The create-plane dialog is open; while true the clipping plane takes no picks.
    virtual bool IsPlaneShown() const = 0;
    // The kind name of the current plane ("XY Plane" ...).
    virtual std::string GetPlaneKindText() = 0;
    // The create-plane dialog's points (2 and 3 only for Three Point); its kind.
    virtual int GetPlanePoints(float p1[3], float p2[3], float p3[3]) = 0;
    // "Coarse", "Medium", "Fine" or "Undefined".
    virtual std::string GetResolutionText() = 0;
    virtual float GetOffset() = 0;
    // The plane block of the exchange file.
    virtual void SaveState(hvpexImpExpPlane& block) = 0;
    virtual void RestoreState(const hvpexImpExpPlane& block) = 0;
    virtual void SetStepText(const std::string& text) = 0;
    virtual double GetStep() = 0;
    // 1 "+", -1 "-"; true when the plane moved.
    virtual bool StepPlane(int direction) = 0;
};
