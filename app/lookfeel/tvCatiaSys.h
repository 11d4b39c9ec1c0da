#pragma once
// The CATIA look-and-feel: the middle button pans, middle with left, right or Ctrl rotates, letting the
// second input go while the middle button stays down zooms, a middle click sets the rotation centre,
// and Alt with the right button stands in for a missing middle button. It draws CATIA's blue
// gradient, a corner triad and, while rotating, the rotation indicator.

#include "tvCadDecorations.h"
#include "tvCadSysBase.h"
#include "tvCatiaUIParameters.h"
#include "tvCatiaViewTransformations.h"
#include "tvEvents.h"

class tvCatiaSys : public tvCadSysBase {
public:
    explicit tvCatiaSys(const tvCadViewBinding& view);

    void OnKeyDown(const uiInputRecord& input) override;
    void OnKeyUp(const uiInputRecord& input) override;
    void OnLButtonDown(const uiInputRecord& input) override;
    void OnLButtonUp(const uiInputRecord& input) override;
    void OnMButtonDown(const uiInputRecord& input) override;
    void OnMButtonUp(const uiInputRecord& input) override;
    void OnRButtonDown(const uiInputRecord& input) override;
    void OnRButtonUp(const uiInputRecord& input) override;
    void OnMouseMove(const uiInputRecord& input) override;
    int OnMouseWheel(const uiInputRecord&) override { return 1; }
    bool IsNavigating() const override;
    void ClearPressedInputs() override { m_events.Clear(); }
    int AcceptsOrientationHotKey() const override { return 0; }
    int SetModeCursor(QWidget* window, int hitTest, int message) override;
    void DrawNavigationIndicator() override;
    void DrawNavigationOverlay() override { DrawNavigationIndicator(); }
    bool CanShowContextMenu() const override;
    void ResetContextMenuFlag() override { m_rightNavigation = false; }
    void DrawBackground() override { m_decorations.DrawBlueGradient(); }
    void DrawTriad() override { m_decorations.DrawCornerTriad(); }
    void AnimatedFitAll() override { m_transformations.AnimatedFit(); }
    const tvICadUIParameters* GetUIParameters() const override { return &m_parameters; }
    std::string GetDisplayName() const override { return "CATIA"; }
    std::string GetInstallEnvName() const override { return "ENV_PEX_CATIA"; }
    std::string GetHelpEnvName() const override { return "ENV_PEX_HELP"; }
    std::string GetTutorialsEnvName() const override { return "ENV_PEX_TUTORIALS"; }
    void AdjustMenu(QMenu*) override {}
    bool GetStyleFlag() const override { return false; }

    tvEvents& GetEvents() { return m_events; }
    const tvCatiaViewTransformations& GetTransformations() const { return m_transformations; }
    const tvCadDecorations& GetDecorations() const { return m_decorations; }
    tvWindowPoint GetAnchor() const { return m_anchor; }
    tvWindowPoint GetCorner() const { return m_corner; }
    bool IsRightNavigation() const { return m_rightNavigation; }

private:
    // A navigation mode chosen by the inputs; the command mode stays.
    void GoTo(int mode);
    void BackToCommandMode();
    void ShowCursor() const;
    bool LeftAlone() const { return m_events.Count() == 1 && m_events.Front() == tvInputLeftButton; }
    bool RightNavigationHeld() const { return m_events.Front() == tvInputRightButton && m_rightNavigation; }

    tvCatiaUIParameters m_parameters;
    tvCatiaViewTransformations m_transformations;
    tvCadDecorations m_decorations;
    tvEvents m_events;
    tvWindowPoint m_corner;         // far corner of the last rubber band
    tvWindowPoint m_anchor;         // last press, moved along by every drag step
    bool m_rightNavigation = false; // Alt + right press, until the context-menu flag is reset
    bool m_navigating = false;      // the inputs chose a navigation mode
    QWidget* m_window;              // not owned
};
