#pragma once
// The CAD look-and-feel of one 3D view: its mouse and keyboard navigation, modes, cursors, background,
// triad, animated fit, colour set and the environment variables of the CAD installation, help and
// tutorials. The 3D view hands it every input record before anything else sees it.

#include <string>

class QMenu;
class QWidget;
class tvICadUIParameters;
class uiCommandState;
struct uiInputRecord;

class tvICadSys {
public:
    virtual ~tvICadSys() = default;

    virtual void OnKeyDown(const uiInputRecord& input) = 0;
    virtual void OnKeyUp(const uiInputRecord& input) = 0;
    virtual void OnLButtonDown(const uiInputRecord& input) = 0;
    virtual void OnLButtonUp(const uiInputRecord& input) = 0;
    virtual void OnMButtonDown(const uiInputRecord& input) = 0;
    virtual void OnMButtonUp(const uiInputRecord& input) = 0;
    virtual void OnRButtonDown(const uiInputRecord& input) = 0;
    virtual void OnRButtonUp(const uiInputRecord& input) = 0;
    virtual void OnMouseMove(const uiInputRecord& input) = 0;
    // Non-zero: the wheel was handled.
    virtual int OnMouseWheel(const uiInputRecord& input) = 0;
    // The view captures the mouse while this is true.
    virtual bool IsNavigating() const = 0;
    virtual void ClearPressedInputs() = 0;
    // Non-zero: the main frame passes Ctrl+D (standard orientation) on.
    virtual int AcceptsOrientationHotKey() const = 0;
    // From the view's cursor message; 1 when the cursor was dealt with.
    virtual int SetModeCursor(QWidget* window, int hitTest, int message) = 0;
    virtual void DrawNavigationIndicator() = 0;
    virtual void DrawNavigationOverlay() = 0;

    // A second choice of the current mode turns it off (back to Select). Returns the new mode.
    virtual int SetMode(int mode) = 0;
    virtual void UpdateModeCommand(uiCommandState& command, int mode) const = 0;
    // As SetMode, toggling back to Select only when flag is 1.
    virtual int SetModeIf(int mode, int flag) = 0;
    virtual void UpdateModeCommandIf(uiCommandState& command, int mode, int flag) const = 0;
    virtual int GetMode() const = 0;
    virtual int EnterSelectMode() = 0;
    virtual int EnterProbeMode() = 0;

    virtual bool CanShowContextMenu() const = 0;
    virtual void ResetContextMenuFlag() = 0;
    virtual void DrawBackground() = 0;
    virtual void DrawTriad() = 0;
    virtual void AnimatedFitAll() = 0;
    // Owned by the look-and-feel; valid while it lives.
    virtual const tvICadUIParameters* GetUIParameters() const = 0;
    virtual std::string GetDisplayName() const = 0;
    virtual std::string GetInstallEnvName() const = 0;
    virtual std::string GetHelpEnvName() const = 0;
    virtual std::string GetTutorialsEnvName() const = 0;
    virtual void AdjustMenu(QMenu* menu) = 0;
    virtual bool GetStyleFlag() const = 0;
};
