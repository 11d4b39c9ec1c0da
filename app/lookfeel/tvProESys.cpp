#include "tvProESys.h"

#include "tvSetModeCursor.h"

#include "uiInput.h"

#include <cstdlib>
#include <utility>

namespace {
tvWindowPoint At(const uiInputRecord& input) {
    return {input.x, input.y};
}
} // namespace

tvProESys::tvProESys(const tvCadViewBinding& view, std::string displayLabel)
    : m_transformations(view), m_decorations(view.camera), m_label(std::move(displayLabel)),
      m_window(view.window) {}

void tvProESys::SwitchTo(int mode) {
    m_mode = mode;
    tvSetModeCursor(m_window, m_mode);
}

void tvProESys::OnLButtonDown(const uiInputRecord& input) {
    m_corner = m_anchor = m_markerAnchor = At(input);
}

void tvProESys::OnLButtonUp(const uiInputRecord& input) {
    if (m_mode == tvModeZoomWindow) {
        const bool bandShown = m_decorations.IsRubberBandShown();
        m_decorations.HideRubberBand();
        // A band too small to zoom to still has to leave the frame.
        if (!m_transformations.ZoomWindow(At(input), m_anchor) && bandShown) m_transformations.Redraw();
        m_anchor = At(input);
    }
    m_corner = At(input);
    m_moved = false;
}

void tvProESys::OnMButtonDown(const uiInputRecord& input) {
    m_anchor = m_markerAnchor = At(input);
}

void tvProESys::OnMButtonUp(const uiInputRecord&) {
    m_mode = m_commandMode;
    m_navigating = false;
    tvSetModeCursor(m_window, m_mode);
    m_spin = m_moved = false;
}

void tvProESys::OnRButtonDown(const uiInputRecord& input) {
    m_anchor = At(input);
}

void tvProESys::OnMouseMove(const uiInputRecord& input) {
    const unsigned f = input.flags;
    const tvWindowPoint point = At(input);
    // The mode is chosen once per middle drag, by the exact inputs of its first step.
    if ((f & uiMiddleButton) && !m_navigating) {
        switch (f) {
        case uiMiddleButton:
            m_spin = false;
            SwitchTo(tvModeRotate);
            m_navigating = true;
            break;
        case uiMiddleButton | uiShiftKey:
            SwitchTo(tvModePan);
            m_navigating = true;
            break;
        case uiMiddleButton | uiCtrlKey:
        case uiMiddleButton | uiCtrlKey | uiShiftKey:
            if (std::abs(point.y - m_anchor.y) < std::abs(point.x - m_anchor.x)) {
                m_spin = true;
                SwitchTo(tvModeRotate);
            } else {
                SwitchTo(tvModeZoomDynamic);
            }
            m_navigating = true;
            break;
        default:
            break;
        }
    }
    if (!m_navigating && f != uiLeftButton) return;
    switch (m_mode) {
    case tvModeRotate:
        if (m_spin)
            m_transformations.Spin(point, m_anchor);
        else
            m_transformations.Rotate(point, m_anchor);
        break;
    case tvModePan:
        m_transformations.Pan(point, m_anchor);
        break;
    case tvModeZoomDynamic:
        m_transformations.Zoom(point, m_anchor);
        break;
    case tvModeZoomWindow:
        m_corner = point;
        m_decorations.SetRubberBand(m_anchor, m_corner);
        m_transformations.Redraw();
        m_moved = true;
        return; // the band's anchor stays at the press
    default:
        return; // a select or probe drag is no navigation
    }
    m_moved = true;
    m_anchor = point;
}

int tvProESys::OnMouseWheel(const uiInputRecord& input) {
    if (!m_navigating) {
        m_transformations.WheelZoom(At(input), input.wheelDelta);
        m_anchor = At(input);
    }
    return 1;
}

int tvProESys::SetModeCursor(QWidget* window, int, int) {
    tvSetModeCursor(window, m_mode);
    return 1;
}

tvProEMarker tvProESys::GetMarker() const {
    if (!m_moved) return tvProEMarker::None;
    switch (m_mode) {
    case tvModeRotate:
        return m_spin ? tvProEMarker::Spin : tvProEMarker::Rotate;
    case tvModePan:
        return tvProEMarker::Pan;
    case tvModeZoomDynamic:
        return tvProEMarker::Zoom;
    default:
        return tvProEMarker::None;
    }
}

void tvProESys::DrawNavigationIndicator() {
    m_decorations.DrawProEMarker(GetMarker(), m_markerAnchor);
    m_decorations.DrawRubberBand();
}
