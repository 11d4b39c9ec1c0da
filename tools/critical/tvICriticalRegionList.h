#pragma once
// The critical-region list of one tool: finds its regions in the tool's results, keeps them (owned) in
// the user's order, filters small ones, draws them and draws them for picking.

#include <string>

class hvpexEdge;
class hvpexLibFacet;
class tvCriticalRegion;

class tvICriticalRegionList {
public:
    virtual ~tvICriticalRegionList() = default;

    // By the program's sort key (tvGetRegionSortKey); ties keep their order.
    virtual void Sort() = 0;
    // Deletes every region; the selection goes with them.
    virtual void Clear() = 0;
    virtual int GetCount() const = 0;
    // 0 <= index < GetCount().
    virtual tvCriticalRegion* GetAt(int index) const = 0;
    virtual void SetSelected(tvCriticalRegion* region) = 0;
    virtual tvCriticalRegion* GetSelected() const = 0;
    virtual void RedrawActiveView() = 0;
    virtual void Reverse() = 0;
    // "Less Than", "Greater Than", "Between": append the regions found (earlier ones stay), then sort.
    virtual void FindBelow(float cut) = 0;
    virtual void FindAbove(float cut) = 0;
    virtual void FindBetween(float low, float high) = 0;
    virtual void RemoveSmallerThan(double size) = 0;
    // A region of the list's kind with the active view's camera; the caller adds it.
    virtual tvCriticalRegion* NewRegion(const std::string& title) = 0;
    // A region of a 3D section's list on the section face at that position of the body; null elsewhere.
    virtual tvCriticalRegion* NewSection3DRegion(const std::string&, int /*sectionFace*/, int /*body*/) {
        return nullptr;
    }
    // A region of a 2D section's list on the loop (-1 outer, else the inner loop's index) of the section
    // face at that position of the body; null elsewhere.
    virtual tvCriticalRegion* NewSection2DRegion(const std::string&, int /*loop*/, int /*sectionFace*/,
                                                 int /*body*/) {
        return nullptr;
    }
    virtual void SetAlphaAll(float alpha) = 0;
    // Takes ownership.
    virtual void Add(tvCriticalRegion* region) = 0;
    virtual bool AnyHighlighted() const = 0;
    virtual hvpexLibFacet* GetHighlightedFacet() const = 0;
    // Every region under the GL name of its position.
    virtual void DrawForPicking() = 0;
    virtual void Draw() = 0;
    // Section lists: the regions' elements kept by id before the section is cut again, and resolved in
    // the new section after; the others do nothing.
    virtual void SaveFacetRefs() {}
    virtual void RestoreFacetRefs() {}
    // Position of the region holding the facet; -1 when none does.
    virtual int FindRegionOf(const hvpexLibFacet* facet) const = 0;
    // Position of the region holding the section edge; -1 when none does (and in lists of facets).
    virtual int FindRegionOfEdge(const hvpexEdge*) const { return -1; }
};

// The sort key of every region list: 0 title, 1 minimum, 2 maximum, 3 area or length, -1 none; 1 at start.
int tvGetRegionSortKey();
void tvSetRegionSortKey(int key);
