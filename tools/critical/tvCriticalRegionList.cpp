/*
 * Owns the regions in display order and supplies what the concrete lists share. A search turns its
 * limits into a value test and hands it to FindInRange, which the derived list implements to
 * append regions. The selection is a bare pointer into the owned regions, so code that deletes
 * regions must drop it as well. The sort key is shared by all lists in the program.
 */
#include "tvCriticalRegionList.h"

#include "tvCriticalRegion.h"
#include "tvCriticalRegionHost.h"

#include "tvDisplayPrecision.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>

namespace {
// 0 sorts by title, 1 by minimum, 2 by maximum, 3 by area; Sort leaves the order alone for other
// values.
int g_sortKey = 1;

// Case-insensitive byte comparison, so "Area.10" sorts before "Area.2".
bool TitleLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}
} // namespace

int tvGetRegionSortKey() {
    return g_sortKey;
}

void tvSetRegionSortKey(int key) {
    g_sortKey = key;
}

tvCriticalRegionList::tvCriticalRegionList(tvICriticalRegionHost* host) : m_host(host) {}

// Defined here because deleting the held regions needs the complete region type, which the header
// only declares.
tvCriticalRegionList::~tvCriticalRegionList() = default;

void tvCriticalRegionList::Sort() {
    const int key = g_sortKey;
    if (key < 0 || key > 3) return;
    // Stable, so regions with equal keys keep their previous relative order.
    std::stable_sort(m_regions.begin(), m_regions.end(), [key](const auto& a, const auto& b) {
        switch (key) {
        case 0:
            return TitleLess(a->GetTitle(), b->GetTitle());
        case 1:
            return a->GetMin() < b->GetMin();
        case 2:
            return a->GetMax() < b->GetMax();
        default:
            return a->GetArea() < b->GetArea();
        }
    });
}

void tvCriticalRegionList::Clear() {
    // A selection kept past its region would be drawn after the region is gone.
    m_selected = nullptr;
    m_regions.clear();
}

void tvCriticalRegionList::RedrawActiveView() {
    if (m_host) m_host->RedrawActiveView();
}

void tvCriticalRegionList::Reverse() {
    std::reverse(m_regions.begin(), m_regions.end());
}

void tvCriticalRegionList::FindBelow(float cut) {
    // With a tolerance of 0.005, a cut of 3 finds values below 2.995, so a value displayed as
    // equal to the cut is left out.
    const double limit = static_cast<double>(cut) - tvGetHalfUnitTolerance();
    FindInRange([limit](double v) { return v < limit; }, true);
}

void tvCriticalRegionList::FindAbove(float cut) {
    const double limit = static_cast<double>(cut) + tvGetHalfUnitTolerance();
    FindInRange([limit](double v) { return v > limit; }, false);
}

void tvCriticalRegionList::FindBetween(float low, float high) {
    const double tol = tvGetHalfUnitTolerance();
    // Both limits move inwards: 2 to 3 with a tolerance of 0.005 becomes 2.005 to 2.995. Limits
    // closer than two tolerances find nothing.
    const double lo = static_cast<double>(low) + tol, hi = static_cast<double>(high) - tol;
    FindInRange([lo, hi](double v) { return lo < v && v < hi; }, false);
}

void tvCriticalRegionList::DrawPlain() {
    for (auto& r : m_regions)
        r->Draw(false);
    if (m_selected) m_selected->DrawSelected(false);
}

void tvCriticalRegionList::DrawPlainForPicking() {
    for (size_t i = 0; i < m_regions.size(); ++i) {
        // Replaces the top of the GL name stack, so the caller must have pushed a name. The names
        // are positions and go stale once the list is reordered.
        glLoadName(static_cast<GLuint>(i));
        m_regions[i]->Draw(false);
    }
}

void tvCriticalRegionList::RemoveSmallerThan(double size) {
    const double limit = size - tvGetHalfUnitTolerance();
    std::erase_if(m_regions, [&](const auto& r) {
        if (r->GetArea() >= limit) return false;
        // The selection is dropped before the region it points to is destroyed.
        if (r.get() == m_selected) m_selected = nullptr;
        return true;
    });
}

void tvCriticalRegionList::SetAlphaAll(float alpha) {
    for (auto& r : m_regions)
        r->SetAlpha(alpha);
}

// Takes ownership, so a region must be added once and not deleted by the caller.
void tvCriticalRegionList::Add(tvCriticalRegion* region) {
    if (region) m_regions.emplace_back(region);
}

bool tvCriticalRegionList::AnyHighlighted() const {
    return std::any_of(m_regions.begin(), m_regions.end(), [](const auto& r) { return r->IsSelected(); });
}

// Goes by the regions' own selected flags, which are set separately from m_selected. The first
// flagged region decides, and its representative may be null.
hvpexLibFacet* tvCriticalRegionList::GetHighlightedFacet() const {
    for (const auto& r : m_regions)
        if (r->IsSelected()) return r->GetRepresentative();
    return nullptr;
}

int tvCriticalRegionList::FindRegionOf(const hvpexLibFacet* facet) const {
    if (!facet) return -1;
    for (size_t i = 0; i < m_regions.size(); ++i)
        if (m_regions[i]->Contains(facet)) return static_cast<int>(i);
    return -1;
}
