#pragma once

#include "lmoTypes.h"

class ILumoCameraSnapshot;

// The camera of a view. Window points have their origin at the top left (y grows downward).
class ILumoCamera {
public:
    // Centre and radius from the box (6 doubles), default orientation, projection applied.
    virtual EnumLumoError FitToBox(const double* box) = 0;
    virtual EnumLumoError Resize(int width, int height) = 0;
    virtual EnumLumoError ApplyProjection() = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // With the flag, orientation = matrix followed by a translation by -centre; else default.
    virtual EnumLumoError ResetView(bool useMatrix, const double* matrix) = 0;
    virtual EnumLumoError TogglePerspective() = 0;
    virtual bool IsPerspective() const = 0;
    // Model point to window point (x, y from the top left, depth).
    virtual EnumLumoError Project(const float* model, float* window) const = 0;
    // Window point (x, y, depth) to model point.
    virtual EnumLumoError Unproject(const float* window, float* model) const = 0;
    virtual EnumLumoError UnprojectToSphere(const float* window, float* model) const = 0;
    virtual ILumoCameraSnapshot* TakeSnapshot() = 0;
    virtual EnumLumoError RestoreSnapshot(const ILumoCameraSnapshot* snapshot) = 0;
    virtual EnumLumoError GetModelView(double* matrix) const = 0;
    virtual EnumLumoError ApplyModelView() = 0;
    // Re-centres the view so that the point lies at the middle of the window.
    virtual EnumLumoError SetRotationCentre(double x, double y, double z) = 0;
    virtual bool SetRotationCentreFromPick(int x, int y) = 0;
    // The model point of the nearest picked surface under the window point.
    virtual EnumLumoError PickPoint(int x, int y, float* model) = 0;
    virtual void SetMousePosition(int x, int y) = 0;
    virtual void DrawRotationCentre() = 0;
    // Kept for the navigation code; the library never reads them.
    virtual void SetMouseState(int mode, int a, int b, double x, double y, double z) = 0;

protected:
    ~ILumoCamera() = default;
};
