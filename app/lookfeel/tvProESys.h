#pragma once
// The Pro/ENGINEER and Creo Parametric look-and-feel (one implementation, two display labels): its colour
// set, environment names and hot-key and style answers. The middle-button mapping, the markers, the
// grey background and the axes are its navigation layer on top of this.

#include "tvCadDecorations.h"
#include "tvCadSysBase.h"
#include "tvCadViewTransformations.h"
#include "tvProEUIParameters.h"

class tvProESys : public tvCadSysBase {
public:
    tvProESys(const tvCadViewBinding& view, std::string displayLabel);

    void OnKeyDown(const uiInputRecord&) override {}
    void OnKeyUp(const uiInputRecord&) override {}
    void OnLButtonDown(const uiInputRecord&) override {}
    void OnLButtonUp(const uiInputRecord&) override {}
    void OnMButtonDown(const uiInputRecord&) override {}
    void OnMButtonUp(const uiInputRecord&) override {}
    void OnRButtonDown(const uiInputRecord&) override {}
    void OnRButtonUp(const uiInputRecord&) override {}
    void OnMouseMove(const uiInputRecord&) override {}
    int OnMouseWheel(const uiInputRecord&) override { return 1; }
    bool IsNavigating() const override { return m_moved; }
    void ClearPressedInputs() override {}
    int AcceptsOrientationHotKey() const override { return 1; }
    int SetModeCursor(QWidget* window, int hitTest, int message) override;
    void DrawNavigationIndicator() override {}
    void DrawNavigationOverlay() override {}
    bool CanShowContextMenu() const override { return !m_navigating; }
    void ResetContextMenuFlag() override {}
    void DrawBackground() override {}
    void DrawTriad() override {}
    void AnimatedFitAll() override {}
    const tvICadUIParameters* GetUIParameters() const override { return &m_parameters; }
    std::string GetDisplayName() const override { return m_label; }
    std::string GetInstallEnvName() const override { return "ENV_TV_PROE"; }
    std::string GetHelpEnvName() const override { return "ENV_TV_HELP_PROE"; }
    std::string GetTutorialsEnvName() const override { return "ENV_TV_HELP_PROE"; }
    void AdjustMenu(QMenu*) override {}
    bool GetStyleFlag() const override { return true; }

    const tvProEViewTransformations& GetTransformations() const { return m_transformations; }
    const tvCadDecorations& GetDecorations() const { return m_decorations; }

private:
    tvProEUIParameters m_parameters;
    tvProEViewTransformations m_transformations;
    tvCadDecorations m_decorations;
    std::string m_label;
    bool m_navigating = false; // a middle-button drag chose a mode
    bool m_moved = false;      // a drag step ran since the last button release
};
