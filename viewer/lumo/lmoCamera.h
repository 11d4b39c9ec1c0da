#pragma once

#include "ILumoCamera.h"

#include <vector>

class lmoCameraSnapshot;
class lmoWindowsView;

// The camera of a view. Its members are public: the navigation look-and-feels read and write
// them directly.
class lmoCamera : public ILumoCamera {
public:
    lmoCamera(lmoWindowsView* view, int width, int height);
    lmoCamera(const lmoCamera&) = delete;
    lmoCamera& operator=(const lmoCamera&) = delete;

    EnumLumoError FitToBox(const double* box) override;
    EnumLumoError Resize(int width, int height) override;
    EnumLumoError ApplyProjection() override;
    int GetWidth() const override;
    int GetHeight() const override;
    EnumLumoError ResetView(bool useMatrix, const double* matrix) override;
    EnumLumoError TogglePerspective() override;
    bool IsPerspective() const override;
    EnumLumoError Project(const float* model, float* window) const override;
    EnumLumoError Unproject(const float* window, float* model) const override;
    EnumLumoError UnprojectToSphere(const float* window, float* model) const override;
    ILumoCameraSnapshot* TakeSnapshot() override;
    EnumLumoError RestoreSnapshot(const ILumoCameraSnapshot* snapshot) override;
    EnumLumoError GetModelView(double* matrix) const override;
    EnumLumoError ApplyModelView() override;
    EnumLumoError SetRotationCentre(double x, double y, double z) override;
    bool SetRotationCentreFromPick(int x, int y) override;
    EnumLumoError PickPoint(int x, int y, float* model) override;
    void SetMousePosition(int x, int y) override;
    void DrawRotationCentre() override;
    void SetMouseState(int mode, int a, int b, double x, double y, double z) override;
    virtual ~lmoCamera();
    virtual bool EqualsSnapshot(const ILumoCameraSnapshot* snapshot) const;
    // Turns the modelview in eye space, about the eye-space origin, by `degrees` about each
    // flagged axis in the order X, Y, Z.
    virtual EnumLumoError Rotate(double degrees, bool aboutX, bool aboutY, bool aboutZ);

    // Snapshots register themselves so that none outlives the camera pointing at it.
    void AttachSnapshot(lmoCameraSnapshot* snapshot);
    void DetachSnapshot(lmoCameraSnapshot* snapshot);

    bool m_perspective = false;
    double m_radius = 0.0; // half the diagonal of the fitted box
    double m_centre[3] = {0.0, 0.0, 0.0};
    int m_width;
    int m_height;
    double m_left = 0.0; // projection window before aspect correction
    double m_right = 0.0;
    double m_bottom = 0.0;
    double m_top = 0.0;
    double m_modelView[16]; // OpenGL column order
    double m_panOffset[3] = {0.0, 0.0, 0.0};
    double m_lookAt[3] = {0.0, 0.0, 0.0};
    int m_viewportCentre[2];
    int m_mousePosition[2] = {0, 0};
    int m_previousMousePosition[2] = {0, 0};
    double m_rotationCentre[3] = {0.0, 0.0, 0.0};
    double m_projectedOrigin[3] = {0.0, 0.0, 0.0}; // window x, flipped window y, depth
    int m_mouseMode = 0;
    double m_mousePoint[3] = {0.0, 0.0, 0.0};
    int m_mouseA = 0;
    int m_mouseB = 0;
    lmoWindowsView* m_view; // not owned

private:
    void DefaultOrientation();
    void Recentre();
    // Stores the modelview and loads it into GL, as the GL-side composition would leave it.
    void StoreModelView(const double matrix[16]);

    std::vector<lmoCameraSnapshot*> m_snapshots;
};
