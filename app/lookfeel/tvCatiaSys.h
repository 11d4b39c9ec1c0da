/*
 * Answers the view's calls for a CATIA model with constants, its own colour set and the cursor of
 * the current mode. The input handlers and drawing calls do nothing at this level, and the mode
 * calls are left to tvCadSysBase. The parts are members by value, built with the object and
 * deleted with it, so pointers and references to them end with it.
 */
#pragma once
// The CATIA look-and-feel: its colour set, environment names and held inputs. The mouse mapping, the
// triad, the rotation indicator and the background are CATIA's own navigation layer on top of this.

#include "tvCadDecorations.h"
#include "tvCadSysBase.h"
#include "tvCadViewTransformations.h"
#include "tvCatiaUIParameters.h"
#include "tvEvents.h"

class tvCatiaSys : public tvCadSysBase {
public:
    explicit tvCatiaSys(const tvCadViewBinding& view);

    void OnKeyDown(const uiInputRecord&) override {}
    void OnKeyUp(const uiInputRecord&) override {}
    void OnLButtonDown(const uiInputRecord&) override {}
    void OnLButtonUp(const uiInputRecord&) override {}
    void OnMButtonDown(const uiInputRecord&) override {}
    void OnMButtonUp(const uiInputRecord&) override {}
    void OnRButtonDown(const uiInputRecord&) override {}
    void OnRButtonUp(const uiInputRecord&) override {}
    void OnMouseMove(const uiInputRecord&) override {}
    // Non-zero tells the view that the wheel is dealt with, although nothing moves here.
    int OnMouseWheel(const uiInputRecord&) override { return 1; }
    bool IsNavigating() const override { return false; }
    // Empties the held inputs and forgets the last release as well.
    void ClearPressedInputs() override { m_events.Clear(); }
    int AcceptsOrientationHotKey() const override { return 0; }
    int SetModeCursor(QWidget* window, int hitTest, int message) override;
    void DrawNavigationIndicator() override {}
    // Goes through the virtual call, so a derived class that overrides the indicator changes the
    // overlay too.
    void DrawNavigationOverlay() override { DrawNavigationIndicator(); }
    bool CanShowContextMenu() const override { return true; }
    void ResetContextMenuFlag() override {}
    void DrawBackground() override {}
    void DrawTriad() override {}
    void AnimatedFitAll() override {}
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

private:
    tvCatiaUIParameters m_parameters;
    // Copies the binding, so a later SetBinding on the view does not reach it.
    tvCatiaViewTransformations m_transformations;
    tvCadDecorations m_decorations;
    tvEvents m_events;
};
