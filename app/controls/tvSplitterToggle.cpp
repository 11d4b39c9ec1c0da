/*
 * Decides from the y of each mouse event whether the bar toggles its panel or is dragged;
 * m_dragging carries that choice from press to release.
 */
#include "tvSplitterToggle.h"

#include <cstdlib>

bool tvSplitterToggle::OnMark(int y) const {
    // The bound is exclusive: with the mark at 100, 57 to 143 hit.
    return m_enabled && std::abs(y - m_markY) < kMarkHalfHeight;
}

bool tvSplitterToggle::Press(int y) {
    if (OnMark(y)) return false;
    m_dragging = true;
    return true;
}

std::optional<int> tvSplitterToggle::Release(int y, int baseWidth) {
    if (OnMark(y) && !m_dragging) {
        int width = baseWidth + (m_arrowRight ? kExpandedExtra : kCollapsedExtra);
        m_arrowRight = !m_arrowRight;
        return width;
    }
    m_dragging = false;
    return std::nullopt;
}

bool tvSplitterToggle::Move(int y) {
    m_overMark = false;
    if (OnMark(y) && !m_dragging) {
        m_overMark = true;
        return true;
    }
    return false;
}
