#pragma once
// The Pro/ENGINEER and Creo Parametric look-and-feel (one implementation, two display labels): the middle
// button rotates, with Shift it pans, with Ctrl it zooms or spins by the first direction of the drag,
// and the wheel zooms about the cursor. It draws a grey gradient, axes at the model centre and small
// markers while navigating, and animates fits and zoom windows.

#include "tvCadDecorations.h"
#include "tvCadSysBase.h"
#include "tvProEUIParameters.h"
#include "tvProEViewTransformations.h"

#include <string>

class tvProESys : public tvCadSysBase {
public:
    tvProESys(const tvCadViewBinding& view, std::string displayLabel);

    void OnKeyDown(const uiInputRecord&) override {}
    void OnKeyUp(const uiInputRecord&) override {}
    void OnLButtonDown(const uiInputRecord& input) override;
    void OnLButtonUp(const uiInputRecord& input) override;
    void OnMButtonDown(const uiInputRecord& input) override;
    void OnMButtonUp(const uiInputRecord& input) override;
    void OnRButtonDown(const uiInputRecord& input) override;
    void OnRButtonUp(const uiInputRecord&) override {}
    void OnMouseMove(const uiInputRecord& input) override;
    int OnMouseWheel(const uiInputRecord& input) override;
    bool IsNavigating() const override { return m_moved; }
    void ClearPressedInputs() override {}
    int AcceptsOrientationHotKey() const override { return 1; }
    int SetModeCursor(QWidget* window, int hitTest, int message) override;
    void DrawNavigationIndicator() override;
    void DrawNavigationOverlay() override {}
    bool CanShowContextMenu() const override { return !m_navigating; }
    void ResetContextMenuFlag() override {}
    void DrawBackground() override { m_decorations.DrawGreyGradient(); }
    void DrawTriad() override { m_decorations.DrawModelAxes(); }
    void AnimatedFitAll() override { m_transformations.AnimatedFit(); }
    const tvICadUIParameters* GetUIParameters() const override { return &m_parameters; }
    std::string GetDisplayName() const override { return m_label; }
    std::string GetInstallEnvName() const override { return "ENV_TV_PROE"; }
    std::string GetHelpEnvName() const override { return "ENV_TV_HELP_PROE"; }
    std::string GetTutorialsEnvName() const override { return "ENV_TV_HELP_PROE"; }
    void AdjustMenu(QMenu*) override {}
    bool GetStyleFlag() const override { return true; }

    const tvProEViewTransformations& GetTransformations() const { return m_transformations; }
    const tvCadDecorations& GetDecorations() const { return m_decorations; }
    bool IsSpinning() const { return m_spin; }
    // The marker the last drag step shows (None before any step).
    tvProEMarker GetMarker() const;

private:
    void SwitchTo(int mode);

    tvProEUIParameters m_parameters;
    tvProEViewTransformations m_transformations;
    tvCadDecorations m_decorations;
    tvWindowPoint m_corner;
    tvWindowPoint m_anchor;    // previous point of a drag
    bool m_navigating = false; // a middle-button drag chose a mode
    std::string m_label;
    bool m_spin = false;  // the rotate mode spins about the view axis
    bool m_moved = false; // a drag step ran since the last button release
    tvWindowPoint m_markerAnchor;
    QWidget* m_window; // not owned
};
