#pragma once
// The 3D view of an opened model as the tool framework reaches it: look-and-feel mode, camera, model
// view, redraw, reset and the model clipping plane. The real view overrides these; the base keeps the
// clipping plane itself and does nothing else, so tool views work before a window exists.

#include "hvpexVec3.h"
#include "tvView.h"
#include "uiCommandTable.h"

class ILumoCamera;
class QImage;
class tvICadSys;

class CNativeTVView : public tvView {
public:
    CNativeTVView* AsTVView() override { return this; }

    // The look-and-feel's navigation mode (6 is probe).
    virtual int GetCadMode() const { return 0; }
    virtual ILumoCamera* GetCamera() const { return nullptr; }
    // False (matrix untouched) without a camera.
    virtual bool GetModelView(double matrix[16]) const;
    virtual void SetViewMatrix(const double matrix[16]);
    // Update now, erase, invalidate.
    virtual void Redraw() {}
    // The Reset command: along the clipping plane's normal while clipping is on, else the tool view's
    // reset, else the camera's.
    virtual void ResetView() {}
    // The view's own camera reset: the model fitted in the default orientation.
    virtual void ResetCamera() {}

    virtual void GetClipPlane(hvpexVec3* point, hvpexVec3* normal) const;
    virtual void SetClipPlane(const hvpexVec3& point, const hvpexVec3& normal);
    // The current tool changed (started, stopped or replaced) by a tool command: the thickness checker's
    // clip state comes back.
    virtual void OnToolSwitched() {}
    // Clipping on at the plane through point with that normal.
    virtual void ClipAtPlane(const hvpexVec3& point, const hvpexVec3& normal) { SetClipPlane(point, normal); }

    // The tools' two-pass drawing: back faces drawn, and picked, apart from front faces.
    void SetTwoPass(bool on) { m_twoPass = on ? 1 : 0; }
    bool GetTwoPass() const { return m_twoPass != 0; }
    // The look-and-feel's probe and select modes; nothing without a look-and-feel.
    virtual void EnterProbeMode() {}
    virtual void EnterSelectMode() {}

    // The view's own commands with their update rules (its menus, tool bars and context menu), its message
    // map: the child frame routes to them.
    uiCommandTable& GetCommands() { return m_commands; }
    const uiCommandTable& GetCommands() const { return m_commands; }
    // The view's look-and-feel; null before it has one.
    virtual tvICadSys* GetLookFeel() const { return nullptr; }
    // The client area in pixels; 0 x 0 without a window.
    virtual void GetClientSize(int& width, int& height) const { width = height = 0; }
    // The client area scaled to width x height; false when it cannot be had.
    virtual bool CaptureClient(int width, int height, QImage* out);
    // Clipping goes on with the plane counted as placed by the clipping plane (an imported section).
    virtual void SwitchClippingOn() {}
    // While the print preview runs the hot keys do nothing.
    virtual bool IsPrintPreview() const { return false; }

private:
    unsigned char m_twoPass = 0;
    uiCommandTable m_commands;
    hvpexVec3 m_clipPoint{0, 0, 0};
    hvpexVec3 m_clipNormal{0, 0, 1};
};
