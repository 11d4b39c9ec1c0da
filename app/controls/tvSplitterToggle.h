#pragma once
// The panel toggle on the splitter bar: a click on the arrow mark expands the panel column to the base
// width plus 240 pixels or collapses it to the base width plus 8; a drag that starts off the mark moves
// the bar as usual.

#include <optional>

class tvSplitterToggle {
public:
    static constexpr int kMarkHalfHeight = 44;
    static constexpr int kExpandedExtra = 240;
    static constexpr int kCollapsedExtra = 8;

    void EnablePanelToggle(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    void SetMarkY(int y) { m_markY = y; }
    int MarkY() const { return m_markY; }

    bool OnMark(int y) const;
    // True when the press starts a drag.
    bool Press(int y);
    // The new width of column 0 when the release toggles the panel; nullopt when it ends a drag.
    std::optional<int> Release(int y, int baseWidth);
    // True when the move is over the mark and the default handling is skipped.
    bool Move(int y);

    // Arrows point right (">") while the panel can be expanded.
    bool ArrowRight() const { return m_arrowRight; }
    bool OverMark() const { return m_overMark; }
    bool Dragging() const { return m_dragging; }

private:
    bool m_enabled = false;
    int m_markY = 0;
    bool m_arrowRight = true;
    bool m_overMark = false;
    bool m_dragging = false;
};
