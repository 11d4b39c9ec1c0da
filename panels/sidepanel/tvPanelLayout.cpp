/*
 * Stacks captioned sections down a strip, each taking a fixed pitch plus its dialog's height while
 * expanded, and turns a scroll position counted in steps into a pixel offset. Expanding,
 * collapsing or a new height sends the view to the top and renews the scroll limits; adding a
 * section does not renew them. Layout applies the offset and stores the caption rectangles that
 * Click tests later, so clicks are matched against the last layout.
 */
#include "tvPanelLayout.h"

#include <algorithm>

void tvPanelLayout::SetHeight(int height) {
    m_client.bottom = height;
    ResetScroll();
    RecomputeScroll();
}

int tvPanelLayout::AddSection(const std::string& caption, const void* dialog, int width, int height) {
    tvPanelSection section;
    section.caption = caption.substr(0, kMaxCaption);
    section.basePosition = kSectionPitch * GetSectionCount() - 1;
    section.dialog = dialog;
    section.dialogWidth = dialog ? width : 0;
    section.dialogHeight = dialog ? height : 0;
    m_sections.push_back(section);
    return GetSectionCount() - 1;
}

bool tvPanelLayout::ExpandSection(const void* dialog, bool expand) {
    bool changed = false;
    for (tvPanelSection& s : m_sections) {
        // Sections already in the wanted state are skipped, so a call that changes nothing keeps
        // the scroll position.
        if (s.dialog != dialog || s.expanded == expand) continue;
        s.expanded = expand;
        changed = true;
    }
    if (changed) {
        ResetScroll();
        RecomputeScroll();
    }
    return changed;
}

int tvPanelLayout::Click(int x, int y) {
    for (size_t i = 0; i < m_sections.size(); ++i) {
        if (!m_sections[i].captionRect.ContainsStrictly(x, y)) continue;
        m_sections[i].expanded = !m_sections[i].expanded;
        ResetScroll();
        RecomputeScroll();
        return static_cast<int>(i);
    }
    return -1;
}

int tvPanelLayout::TotalHeight() const {
    int total = kSectionPitch * GetSectionCount() - 1 + kCaptionHeight;
    for (const tvPanelSection& s : m_sections)
        if (s.expanded) total += s.dialogHeight;
    return total;
}

void tvPanelLayout::RecomputeScroll() {
    // Two sections with one expanded 160-pixel dialog make 79 + 20 + 160 = 259; in a client 200
    // high the range is 59 / 4 = 14. The range can go negative when the content fits, the maximum
    // cannot.
    m_range = (TotalHeight() - (m_client.bottom - m_client.top)) / kStep;
    m_max = std::max(0, m_range);
    m_pos = std::min(m_pos, m_max);
}

int tvPanelLayout::Scroll(tvScrollCode code, int thumbPosition) {
    int step = 0;
    switch (code) {
    case tvScrollCode::LineUp:
        step = -1;
        break;
    case tvScrollCode::LineDown:
        step = 1;
        break;
    // A page is the whole scroll range, as the panel always did.
    case tvScrollCode::PageUp:
        step = m_range < 1 ? -1 : -m_range;
        break;
    case tvScrollCode::PageDown:
        step = m_range > 0 ? m_range : 1;
        break;
    case tvScrollCode::ThumbTrack:
        step = thumbPosition - m_pos;
        break;
    case tvScrollCode::Top:
        step = -m_pos;
        break;
    case tvScrollCode::Bottom:
        step = m_max - m_pos;
        break;
    case tvScrollCode::Other:
        break;
    }
    // Keeps the position between 0 and m_max, whatever thumb position or page step was asked for.
    step = std::clamp(step, -m_pos, m_max - m_pos);
    m_pos += step;
    // Scaling by position over maximum lets the last step reach the true end: 59 * 14 / 14 = 59
    // pixels, where 14 steps of 4 give only 56.
    if (m_max != 0) m_offset = (TotalHeight() + m_client.top - m_client.bottom) * m_pos / m_max;
    return -kStep * step;
}

int tvPanelLayout::PaneWidth() const {
    return m_client.right - m_client.left + (m_range > 0 ? kScrollBarRoom : 0);
}

void tvPanelLayout::ResetScroll() {
    m_offset = 0;
    m_pos = 0;
}

std::vector<tvSectionPlace> tvPanelLayout::Layout() {
    std::vector<tvSectionPlace> places;
    int running = m_offset > 0 ? -m_offset : 0;
    for (tvPanelSection& s : m_sections) {
        tvSectionPlace place;
        place.caption.left = m_client.left + kMargin;
        place.caption.right = m_client.right - kMargin;
        // Unscrolled, the first caption runs from -1 + 20 = 19 to 39, so its dialog starts at 40.
        place.caption.top = s.basePosition + running + kCaptionHeight;
        place.caption.bottom = place.caption.top + kCaptionHeight;
        s.captionRect = place.caption;
        if (s.expanded && s.dialog) {
            place.shown = true;
            place.dialogX = place.caption.left;
            place.dialogY = place.caption.bottom + 1;
            place.dialogWidth = place.caption.right - place.caption.left;
            place.dialogHeight = s.dialogHeight;
            running += s.dialogHeight;
        }
        places.push_back(place);
    }
    return places;
}
