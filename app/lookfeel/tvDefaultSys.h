/*
 * Meets the look-and-feel interface with empty handlers, fixed answers and the neutral colours, so
 * the view can call it like the CAD ones without a special case. The mode calls are not overridden
 * here and come from tvCadSysBase. The transformations and decorations are built from the view's
 * binding but only handed out, as no method here uses them.
 */
#pragma once
// The neutral look-and-feel: navigation is left to the mode commands and the tool bar, so it handles no
// input itself and always lets the context menu open.

#include "tvCadDecorations.h"
#include "tvCadSysBase.h"
#include "tvCadViewTransformations.h"
#include "tvDefaultUIParameters.h"

class tvDefaultSys : public tvCadSysBase {
public:
    explicit tvDefaultSys(const tvCadViewBinding& view);

    void OnKeyDown(const uiInputRecord&) override {}
    void OnKeyUp(const uiInputRecord&) override {}
    void OnLButtonDown(const uiInputRecord&) override {}
    void OnLButtonUp(const uiInputRecord&) override {}
    void OnMButtonDown(const uiInputRecord&) override {}
    void OnMButtonUp(const uiInputRecord&) override {}
    void OnRButtonDown(const uiInputRecord&) override {}
    void OnRButtonUp(const uiInputRecord&) override {}
    void OnMouseMove(const uiInputRecord&) override {}
    // Non-zero, so the wheel counts as handled without moving the camera.
    int OnMouseWheel(const uiInputRecord&) override { return 1; }
    bool IsNavigating() const override { return false; }
    void ClearPressedInputs() override {}
    int AcceptsOrientationHotKey() const override { return 0; }
    // Reports the cursor as dealt with but sets none; the window keeps the one it has.
    int SetModeCursor(QWidget*, int, int) override { return 1; }
    void DrawNavigationIndicator() override {}
    void DrawNavigationOverlay() override {}
    bool CanShowContextMenu() const override { return true; }
    void ResetContextMenuFlag() override {}
    void DrawBackground() override {}
    void DrawTriad() override {}
    void AnimatedFitAll() override {}
    const tvICadUIParameters* GetUIParameters() const override { return &m_parameters; }
    std::string GetDisplayName() const override { return {}; }
    // Empty, as the neutral set belongs to no CAD installation.
    std::string GetInstallEnvName() const override { return {}; }
    std::string GetHelpEnvName() const override { return {}; }
    std::string GetTutorialsEnvName() const override { return {}; }
    void AdjustMenu(QMenu*) override {}
    bool GetStyleFlag() const override { return false; }

    const tvDefaultViewTransformations& GetTransformations() const { return m_transformations; }
    const tvCadDecorations& GetDecorations() const { return m_decorations; }

private:
    tvDefaultUIParameters m_parameters;
    // Keeps a copy of the binding, so its camera stays the one given at construction.
    tvDefaultViewTransformations m_transformations;
    tvCadDecorations m_decorations;
};
