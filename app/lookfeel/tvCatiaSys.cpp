#include "tvCatiaSys.h"

#include "tvSetModeCursor.h"

#include "uiInput.h"

namespace {
tvWindowPoint At(const uiInputRecord& input) {
    return {input.x, input.y};
}
} // namespace

tvCatiaSys::tvCatiaSys(const tvCadViewBinding& view)
    : m_transformations(view), m_decorations(view.camera), m_window(view.window) {}

void tvCatiaSys::ShowCursor() const {
    tvSetModeCursor(m_window, m_mode);
}

void tvCatiaSys::GoTo(int mode) {
    m_mode = mode;
    m_navigating = true;
    ShowCursor();
}

void tvCatiaSys::BackToCommandMode() {
    m_mode = m_commandMode;
    m_navigating = false;
    ShowCursor();
}

void tvCatiaSys::OnKeyDown(const uiInputRecord& input) {
    if (input.keyFlags & uiKeyRepeatFlag) return;
    if (input.flags & uiCtrlKey) {
        m_events.Press(tvInputCtrlKey);
        if (m_events.Front() == tvInputMiddleButton) GoTo(tvModeRotate);
    }
    if (input.flags & uiShiftKey) {
        m_events.Press(tvInputShiftKey);
        if (m_events.Front() == tvInputMiddleButton) GoTo(tvModePan);
    }
}

void tvCatiaSys::OnKeyUp(const uiInputRecord& input) {
    if (input.key == uiKeyControl) {
        if (m_events.Front() == tvInputMiddleButton) GoTo(tvModeZoomDynamic);
        m_events.Release(tvInputCtrlKey);
    } else if (input.key == uiKeyShift) {
        m_events.Release(tvInputShiftKey);
    }
}

void tvCatiaSys::OnLButtonDown(const uiInputRecord& input) {
    m_events.Press(tvInputLeftButton);
    if (m_events.Front() == tvInputMiddleButton) GoTo(tvModeRotate);
    if (RightNavigationHeld()) GoTo(tvModeRotate);
    m_corner = m_anchor = At(input);
}

void tvCatiaSys::OnLButtonUp(const uiInputRecord& input) {
    if (m_events.Front() == tvInputMiddleButton) GoTo(tvModeZoomDynamic);
    if (RightNavigationHeld()) GoTo(tvModeZoomDynamic);
    if (m_mode == tvModeZoomWindow) {
        const bool bandShown = m_decorations.IsRubberBandShown();
        m_decorations.HideRubberBand();
        // A band too small to zoom to still has to leave the frame.
        if (!m_transformations.ZoomWindow(At(input), m_anchor) && bandShown) m_transformations.Redraw();
        m_anchor = At(input);
    }
    m_corner = At(input);
    m_events.Release(tvInputLeftButton);
}

void tvCatiaSys::OnMButtonDown(const uiInputRecord& input) {
    m_events.Press(tvInputMiddleButton);
    if (m_events.Front() == tvInputMiddleButton) GoTo(tvModeCatiaCentre);
    if (m_events.Front() == tvInputCtrlKey) GoTo(tvModeZoomDynamic);
    m_anchor = At(input);
}

void tvCatiaSys::OnMButtonUp(const uiInputRecord& input) {
    if (m_mode == tvModeCatiaCentre) m_transformations.SetRotationCentreAt(At(input));
    BackToCommandMode();
    m_events.Release(tvInputMiddleButton);
}

void tvCatiaSys::OnRButtonDown(const uiInputRecord& input) {
    m_events.Press(tvInputRightButton);
    if (m_events.Front() == tvInputMiddleButton) GoTo(tvModeRotate);
    if (m_events.Front() == tvInputRightButton && input.alt) {
        m_rightNavigation = true;
        GoTo(tvModeCatiaCentre);
    }
    m_anchor = At(input);
}

void tvCatiaSys::OnRButtonUp(const uiInputRecord& input) {
    if (m_mode == tvModeCatiaCentre) m_transformations.SetRotationCentreAt(At(input));
    if (m_events.Front() == tvInputMiddleButton) GoTo(tvModeZoomDynamic);
    if (m_events.Front() == tvInputRightButton) BackToCommandMode();
    m_events.Release(tvInputRightButton);
}

void tvCatiaSys::OnMouseMove(const uiInputRecord& input) {
    // A single input held since its press: the drag pans.
    if (m_events.Count() == 1 && m_events.LastReleased() == -1) {
        if (m_events.Front() == tvInputMiddleButton) GoTo(tvModePan);
        if (RightNavigationHeld()) GoTo(tvModePan);
    }
    if (!m_navigating && !LeftAlone()) return;
    const tvWindowPoint point = At(input);
    switch (m_mode) {
    case tvModeRotate:
        m_transformations.Rotate(point, m_anchor);
        m_anchor = point;
        break;
    case tvModePan:
        m_transformations.Pan(point, m_anchor);
        m_anchor = point;
        break;
    case tvModeZoomDynamic:
        m_transformations.Zoom(point, m_anchor);
        m_anchor = point;
        break;
    case tvModeZoomWindow:
        m_corner = point;
        m_decorations.SetRubberBand(m_anchor, m_corner);
        m_transformations.Redraw();
        break;
    default:
        break;
    }
}

bool tvCatiaSys::IsNavigating() const {
    return m_navigating || LeftAlone();
}

int tvCatiaSys::SetModeCursor(QWidget* window, int, int) {
    tvSetModeCursor(window, m_mode);
    return 1;
}

void tvCatiaSys::DrawNavigationIndicator() {
    if (IsNavigating() && m_mode == tvModeRotate) m_decorations.DrawRotationIndicator();
    m_decorations.DrawRubberBand();
}

bool tvCatiaSys::CanShowContextMenu() const {
    return !m_rightNavigation && m_events.LastReleased() == -1;
}
