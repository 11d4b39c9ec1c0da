#pragma once
// The geometry of a side panel without its window: the sections with their captions and dialog heights,
// the content height, the vertical scroll arithmetic in 4-pixel steps, the caption and dialog places of a
// paint, and the hit test of a click. The widget only moves its dialogs where this says.

#include <string>
#include <vector>

struct tvPanelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const tvPanelRect&) const = default;
    // Strictly inside: a click on the edge hits nothing.
    bool ContainsStrictly(int x, int y) const { return x > left && x < right && y > top && y < bottom; }
};

struct tvPanelSection {
    std::string caption;  // at most kMaxCaption characters
    int basePosition = 0; // 40 x index - 1
    bool expanded = true;
    const void* dialog = nullptr; // identifies the dialog; not owned
    int dialogWidth = 0, dialogHeight = 0;
    tvPanelRect captionRect; // of the last layout
};

// Where the last layout put a section: its caption and, when expanded, its dialog.
struct tvSectionPlace {
    tvPanelRect caption;
    bool shown = false;
    int dialogX = 0, dialogY = 0, dialogWidth = 0, dialogHeight = 0;
};

enum class tvScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Top, Bottom, Other };

class tvPanelLayout {
public:
    static constexpr size_t kMaxCaption = 31;
    static constexpr int kStep = 4;           // pixels per scroll step
    static constexpr int kScrollBarRoom = 17; // pane width added while the content scrolls
    static constexpr int kSectionPitch = 40;
    static constexpr int kCaptionHeight = 20;
    static constexpr int kMargin = 10;

    void SetClient(const tvPanelRect& client) { m_client = client; }
    const tvPanelRect& GetClient() const { return m_client; }
    // The client bottom takes the height; the view scrolls back to its top.
    void SetHeight(int height);

    int AddSection(const std::string& caption, const void* dialog, int width, int height);
    int GetSectionCount() const { return static_cast<int>(m_sections.size()); }
    const tvPanelSection& GetSection(int i) const { return m_sections[static_cast<size_t>(i)]; }
    // The dialog's current height, as the window reports it before a computation.
    void SetDialogHeight(int i, int height) { m_sections[static_cast<size_t>(i)].dialogHeight = height; }
    // Every section holding the dialog takes the flag; true when one changed (scrolled to the top then).
    bool ExpandSection(const void* dialog, bool expand);
    // A click: the first section whose caption holds the point toggles; its index, or -1 (no change).
    int Click(int x, int y);

    // 40 x count - 1 + 20 + the heights of the expanded sections' dialogs.
    int TotalHeight() const;
    // Scroll range, maximum and position anew after a height change, an expand or a collapse.
    void RecomputeScroll();
    // A scroll request: the position moves by the clamped step; the pixels the content moves (-4 x step).
    int Scroll(tvScrollCode code, int thumbPosition = 0);
    // Width the pane needs.
    int PaneWidth() const;

    int GetScrollRange() const { return m_range; }
    int GetScrollMax() const { return m_max; }
    int GetScrollPos() const { return m_pos; }
    int GetScrollOffset() const { return m_offset; }
    // Scroll offset and position to 0 (after a repaint that changed the sections).
    void ResetScroll();

    // The caption rectangles (stored in the sections) and the dialogs' places for a paint.
    std::vector<tvSectionPlace> Layout();

private:
    tvPanelRect m_client;
    std::vector<tvPanelSection> m_sections;
    int m_range = 0;
    int m_max = 0;
    int m_pos = 0;
    int m_offset = 0;
};
