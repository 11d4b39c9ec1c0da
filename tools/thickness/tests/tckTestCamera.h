#pragma once
// A camera and a 3D view for picking without GL, shared by the tests and the pick benchmark.

#include "CNativeTVView.h"
#include "ILumoCamera.h"

// An orthographic camera looking along -z or +z: window (x, y, depth) is model (x / 10, y / 10) at a
// height from `nearZ` (depth 0) to `farZ` (depth 1).
class tckTestCamera : public ILumoCamera {
public:
    double nearZ = 10, farZ = -10;
    EnumLumoError FitToBox(const double*) override { return LUMO_OK; }
    EnumLumoError Resize(int, int) override { return LUMO_OK; }
    EnumLumoError ApplyProjection() override { return LUMO_OK; }
    int GetWidth() const override { return 100; }
    int GetHeight() const override { return 100; }
    EnumLumoError ResetView(bool, const double*) override { return LUMO_OK; }
    EnumLumoError TogglePerspective() override { return LUMO_OK; }
    bool IsPerspective() const override { return false; }
    EnumLumoError Project(const float*, float*) const override { return LUMO_OK; }
    EnumLumoError Unproject(const float* w, float* m) const override {
        m[0] = w[0] / 10.0f;
        m[1] = w[1] / 10.0f;
        m[2] = static_cast<float>(nearZ + (farZ - nearZ) * w[2]);
        return LUMO_OK;
    }
    EnumLumoError UnprojectToSphere(const float*, float*) const override { return LUMO_OK; }
    ILumoCameraSnapshot* TakeSnapshot() override { return nullptr; }
    EnumLumoError RestoreSnapshot(const ILumoCameraSnapshot*) override { return LUMO_OK; }
    EnumLumoError GetModelView(double*) const override { return LUMO_OK; }
    EnumLumoError ApplyModelView() override { return LUMO_OK; }
    EnumLumoError SetRotationCentre(double, double, double) override { return LUMO_OK; }
    bool SetRotationCentreFromPick(int, int) override { return false; }
    EnumLumoError PickPoint(int, int, float*) override { return LUMO_OK; }
    void SetMousePosition(int, int) override {}
    void DrawRotationCentre() override {}
    void SetMouseState(int, int, int, double, double, double) override {}
};

// A 3D view in probe mode with that camera.
class tckTestView : public CNativeTVView {
public:
    int GetCadMode() const override { return 6; }
    ILumoCamera* GetCamera() const override { return const_cast<tckTestCamera*>(&camera); }
    tckTestCamera camera;
};
