#pragma once

#include <atomic>

#include "hvpexCompactList.h"
#include "hvpexVertex.h"

class hvpexLibFacet;
class hvpexLibFace;
class hvpexKdTreeHash;
class hvpexPtrArray;

// A vertex shared by the facets of a body (or of one face). It knows its incident facets; its 3D edges are
// the vertex pairs of those facets.
class hvpexLibVertex : public hvpexVertex {
public:
    hvpexLibVertex(int id, double x, double y, double z, int tag)
        : m_id(id), m_tag(tag), m_position(x, y, z) {}
    ~hvpexLibVertex() override;

    // 1 for this vertex or one whose every coordinate differs by less than kSamePointTol.
    int IsSame(hvpexEntity* other) override;
    int IsInBox(const hvpexBox& box) override;
    double GetValue() override { return StoredValue(); }
    double GetDisplayValue() override { return StoredValue(); }
    void GetBoundingBox(hvpexBox& out) override;
    const double* GetPointCoords() override { return &m_position.x; }
    int GetId() override { return m_id; }
    void GetPosition(hvpexVec3& out) override { out = m_position; }
    int GetTag() override { return m_tag; }
    void SetTag(int tag) override { m_tag = tag; }
    int GetFacetCount() override { return static_cast<int>(m_facets.Count()); }
    hvpexFacet* GetFacet(int i) override;
    // Mean of the incident facets' normals, normalised; zero when they cancel out.
    void GetNormal(hvpexVec3& out) override;
    double ComputeMeanThickness() override;
    void SetValue(double value) override;
    // The value back to "none" (-1) from a pass where the other facets at this vertex clear it at the same
    // time.
    void ClearValueShared() { SetValue(-1.0); }
    int HasNoSliverFacets() override;

    int IsSamePosition(const hvpexLibVertex* other) const;
    const hvpexVec3& Position() const { return m_position; }
    void SetPosition(const hvpexVec3& p) { m_position = p; }
    void MoveBy(const hvpexVec3& offset) { m_position -= offset; }
    void ScaleBy(double factor) { m_position *= factor; }
    int Id() const { return m_id; }
    void SetId(int id) { m_id = id; }

    hvpexLibFacet* IncidentFacet(int i) const { return m_facets.At(static_cast<uint32_t>(i)); }
    int IncidentCount() const { return static_cast<int>(m_facets.Count()); }
    const hvpexCompactList<hvpexLibFacet>* IncidentList() const { return &m_facets; }
    void AddIncidentFacet(hvpexLibFacet* facet) { m_facets.Add(facet); }
    void ReserveIncidentFacets(int n) { m_facets.Reserve(static_cast<uint32_t>(n)); }
    // By identity: two facets over the same corners are still two facets.
    void RemoveIncidentFacet(hvpexLibFacet* facet) { m_facets.RemoveAt(m_facets.IndexOf(facet)); }
    void ClearIncidentFacets() { m_facets.Clear(); }
    // The incidence list in room of its body's (see hvpexCompactList::Place), and out of it again.
    // A list of capacity facets placed in room, all still to be written (see hvpexCompactList::PlaceWhole).
    hvpexLibFacet** PlaceWholeIncidentFacets(void* room, int capacity) {
        return m_facets.PlaceWhole(room, static_cast<uint32_t>(capacity));
    }
    void MoveIncidentFacetsOut(const void* lo, const void* hi) { m_facets.MoveOut(lo, hi); }

    // The listed vertex at this position (within kSamePointTol) found through the hash, or a new one made in
    // the store, appended to the list and hashed.
    static hvpexLibVertex* Merge(hvpexKdTreeHash& hash, hvpexArena<hvpexLibVertex>& store,
                                 hvpexPtrArray& list, double x, double y, double z, int tag);
    int TouchesThreeFaces() const;
    void LinkAdjacentFaces();

private:
    // No analysis gives a vertex a value of its own: values other than "none" are kept in a table beside
    // the vertices, so that a large body does not pay for them.
    double StoredValue() const;

    int m_id;
    int m_tag;
    hvpexVec3 m_position;
    hvpexCompactList<hvpexLibFacet> m_facets;
};
