#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>

#include "hvpex3DEdge.h"
#include "hvpexFacet.h"
#include "hvpexLibVertex.h"

class hvpexLibFace;
class hvpexPtrArray;
struct hvpexDisplayRecord;

// What a scale of the geometry does with the facets' results.
enum class hvpexResultScale {
    Stay,  // the results keep their place, measure points included
    Scale, // the results go with the geometry
    Reset, // the results are reset next: a measure point at the centroid may go with it
};

// One triangle of a face with its whole per-facet result.
class hvpexLibFacet : public hvpexFacet {
public:
    hvpexLibFacet(hvpexLibVertex* a, hvpexLibVertex* b, hvpexLibVertex* c, int id, hvpexLibFace* face,
                  int tag);
    ~hvpexLibFacet() override;
    hvpexLibFacet(const hvpexLibFacet&) = delete;
    hvpexLibFacet& operator=(const hvpexLibFacet&) = delete;

    // Entity slots.
    int IsSame(hvpexEntity* other) override { return HasSameVertices(static_cast<hvpexLibFacet*>(other)); }
    int IsInBox(const hvpexBox& box) override { return OverlapsBox(box); }
    double GetValue() override { return m_value; }
    double GetDisplayValue() override { return m_displayValue; }
    void GetBoundingBox(hvpexBox& out) override;

    int HasSameVertices(hvpexLibFacet* other);
    // Triangle-box overlap with the box widened by kOverlapSlack.
    int OverlapsBox(const hvpexBox& box);
    hvpexLibVertex* const* GetVertices() const { return m_vertices; }
    hvpexLibVertex* GetVertex(int i) const {
        assert(i >= 0 && i < 3);
        return m_vertices[i];
    }
    void GetNormal(hvpexVec3& out) override { out = m_normal; }
    const hvpexVec3& Normal() const { return m_normal; }
    int SetNormal(hvpexVec3 n);
    int GetId() override { return m_id; }
    int Id() const { return m_id; }
    hvpexLibFace* GetFace() const { return m_face; }
    void SetOppositeFacet(hvpexLibFacet* f) { m_opposite = f; }
    hvpexLibFacet* GetOppositeFacet() const { return m_opposite; }
    int GetTag() override { return m_tag; }
    void SetTag(int tag) override { m_tag = tag; }
    hvpexDisplayRecord* GetDisplayRecord() override;
    // Takes ownership; frees the previous record.
    void SetDisplayRecord(hvpexDisplayRecord* record);
    double GetArea() override;
    void GetCentroid(hvpexVec3& out) override { out = m_centroid; }
    const hvpexVec3& Centroid() const { return m_centroid; }
    // The mean of the three corners as they stand, formed as the centroid is made.
    hvpexVec3 CornerMean() const {
        return (m_vertices[0]->Position() + m_vertices[1]->Position() + m_vertices[2]->Position()) / 3.0;
    }
    void GetAreaVector(hvpexVec3& out) override;
    int IsCutByPlane(const hvpexVec3& point, const hvpexVec3& normal);
    hvpexLibFacet* GetNeighbourAcrossEdge(hvpexLibVertex* a, hvpexLibVertex* b, hvpexLibVertex** other);
    hvpexLibFacet* FindFacetSharingVertices(hvpexLibVertex* a, hvpexLibVertex* b);
    // Across edge i + 1 .. i + 2 (mod 3).
    hvpexLibFacet* GetNeighbour(int i) const {
        if (i < 0 || i >= 3) return nullptr;
        const uint16_t slot = m_neighbourSlots[i];
        if (slot < kSearchShared) return m_vertices[(i + 1) % 3]->IncidentFacet(slot);
        return slot == kNoNeighbour ? nullptr : SearchNeighbour(i, slot);
    }
    int HasNeighbour(const hvpexLibFacet* f) const;
    int TouchesFace(hvpexLibFace* face);
    int IsVisited() const { return Flag(kVisited); }
    void SetVisited(int v) { SetFlag(kVisited, v); }
    int IsOnFaceBorder();
    int HasForeignNeighbour();
    double GetThickness() override { return m_value; }
    void SetThickness(double v) override { m_value = v; }
    void SetDisplayValue(double v) override { m_displayValue = v; }
    // Edges a-b, b-c, c-a.
    hvpex3DEdge GetEdge(int k) const {
        assert(k >= 0 && k < 3);
        return hvpex3DEdge{m_vertices[k], m_vertices[(k + 1) % 3]};
    }
    // The first of this facet's edges that the other facet also holds; an empty edge when none.
    hvpex3DEdge FindSharedEdge(const hvpexLibFacet* other) const;
    int HasVertex(const hvpexLibVertex* v) const {
        return m_vertices[0] == v || m_vertices[1] == v || m_vertices[2] == v;
    }
    hvpexLibVertex* FindSharedVertex(const hvpexLibFacet* other) const;
    double GetContactDistance() override { return m_contact; }
    void SetContactDistance(double v) override { m_contact = v; }
    void GetMeasurePoint(hvpexVec3& out) override { out = MeasurePoint(); }
    const hvpexVec3& MeasurePoint() const { return Flag(kMeasureAway) ? m_extras->measurePoint : m_centroid; }
    void SetMeasurePointAtVertex(const hvpexLibVertex* v);
    void SetMeasurePoint(const hvpexVec3& p) override;
    void ResetMeasurePoint();
    void SetMark(int m) { SetFlag(kMark, m); }
    int GetMark() const { return Flag(kMark); }
    int IsThinAtFaceBorder();
    int IsConcaveNeighbour(hvpexLibFacet* f);
    int MatchesEdgeFaces(hvpexLibFacet* f);
    int IsMeasurePointAtCentroid() const;
    int IsHitNearOwnFace(int mode);
    hvpexLibVertex* GetVertexAtMeasurePoint() const;
    void GetHitPoint(int mode, hvpexVec3& out);
    int SharesVertexWith(hvpexLibFacet* f);
    int HitsFaceSet(hvpexLibFace* face);
    int ComputeContactDistance(int sameSurface);
    int GetEdgeFlag() override { return Flag(kEdge); }
    int GetSteepFlag() override { return Flag(kSteep); }
    void ClassifyHit(int mode, int sameSurface);
    void SetHighlight(int on) override { SetFlag(kHighlight, on); }
    int GetHighlight() override { return Flag(kHighlight); }
    void SetEdgeFlag(int on) { SetFlag(kEdge, on); }
    void SetSteepFlag(int on) { SetFlag(kSteep, on); }
    void MarkIfFlipped();
    void SetId(int id) { m_id = id; }
    void ComputeVariation();
    double GetThicknessVariation() override { return m_extras ? m_extras->thicknessVariation : -1.0; }
    double GetContactVariation() override { return m_extras ? m_extras->contactVariation : -1.0; }
    void SetVariations(double thickness, double contact);
    void ResetResult() override;
    // ResetResult without the corners' values: facets sharing a vertex can reset on different threads.
    void ResetOwnResult();

    int IsSliver() const { return Flag(kSliver); }
    double GetLongestEdge() const;
    int IsSelected() const { return Flag(kSelected); }
    void SetSelected(int s) { SetFlag(kSelected, s); }
    // The centroid and, as asked, the results.
    void Scale(double factor, hvpexResultScale results);
    // The centroid as it was kept before a scale; a measure point at the centroid goes with it.
    void RestoreCentroid(const hvpexVec3& c);
    void ScaleResults(double factor);
    void ComputeNeighbours();
    // ComputeNeighbours where every vertex lists exactly the facets that have it as a corner, as the topology
    // build leaves them: a facet in a's list is then in b's list when b is one of its corners.
    void ComputeNeighboursFromCorners();
    // ComputeNeighboursFromCorners for a facet of block, an array that holds every facet the lists name,
    // whose corners are at hand as their vertices' ids, three per facet in block order (in any order within
    // the three): a listed facet's corners are read from the ids, a twelfth of its record in size.
    void ComputeNeighboursFromIds(const hvpexLibFacet* block, const int* ids);
    // Facets incident to the three vertices: this one once, others once per shared vertex.
    void CollectVertexFacets(hvpexPtrArray* out);

    // Interface accessors.
    hvpexFace* GetFaceInterface() override;
    hvpexFacet* GetOppositeFacetInterface() override { return m_opposite; }
    hvpexVertex* GetVertexInterface(int i) override;
    hvpexFacet* GetNeighbourInterface(int i) override { return GetNeighbour(i); }

    // Squared distance along the ray to the triangle, or -1 when the ray misses it.
    double RayHit(const hvpexVec3& origin, const hvpexVec3& direction) const;

private:
    // Lengths only: the marks of no value (0 and below) stay.
    void ScaleValues(double factor) {
        if (m_value > 0.0) m_value *= factor;
        if (m_contact > 0.0) m_contact *= factor;
    }
    // What only some runs and tools give a facet, kept apart so that a large body pays for it only where
    // it is set: a measure point away from the centroid, the variations, the display record.
    struct Extras {
        hvpexVec3 measurePoint;
        double thicknessVariation = -1.0;
        double contactVariation = -1.0;
        std::unique_ptr<hvpexDisplayRecord> record;
    };
    Extras& GetExtras();
    // Frees the extras once they hold nothing but their defaults.
    void TrimExtras();

    // A neighbour is kept as its place in the incidence list of the edge's first vertex: the lists do not
    // change once the topology is built, and a place takes two bytes where a pointer takes eight. Places
    // beyond two bytes (fans of 65533 facets and more) are searched again, by the rule that found them.
    static constexpr uint16_t kNoNeighbour = 0xFFFF;
    static constexpr uint16_t kSearchCorners = 0xFFFE;
    static constexpr uint16_t kSearchShared = 0xFFFD;
    void SetNeighbourSlot(int i, int slot, uint16_t search) {
        m_neighbourSlots[i] = slot < 0               ? kNoNeighbour
                              : slot < kSearchShared ? static_cast<uint16_t>(slot)
                                                     : search;
    }
    hvpexLibFacet* SearchNeighbour(int i, uint16_t search) const;

    // The yes/no states share one byte, in room the neighbour places leave; kMeasureAway: the measure
    // point is m_extras->measurePoint, not the centroid. Threads working on neighbouring facets may set
    // different states of one facet, so every access is atomic.
    static constexpr uint8_t kSelected = 1, kVisited = 2, kSliver = 4, kMark = 8, kEdge = 16, kSteep = 32,
                             kHighlight = 64, kMeasureAway = 128;
    int Flag(uint8_t bit) const {
        return (std::atomic_ref<uint8_t>(const_cast<uint8_t&>(m_flags)).load(std::memory_order_relaxed) &
                bit) != 0;
    }
    void SetFlag(uint8_t bit, int on) {
        std::atomic_ref<uint8_t> flags(m_flags);
        if (on)
            flags.fetch_or(bit, std::memory_order_relaxed);
        else
            flags.fetch_and(static_cast<uint8_t>(~bit), std::memory_order_relaxed);
    }

    int FaceIdOf(const hvpexLibFacet* f) const;
    int OwnFaceId() const;

    hvpexLibFace* m_face;
    hvpexLibFacet* m_opposite = nullptr;
    hvpexLibVertex* m_vertices[3];
    uint16_t m_neighbourSlots[3] = {kNoNeighbour, kNoNeighbour, kNoNeighbour};
    uint8_t m_flags = 0;
    hvpexVec3 m_normal;
    hvpexVec3 m_centroid;
    double m_value = -1.0;
    double m_contact = -1.0;
    double m_displayValue = 0.0;
    std::unique_ptr<Extras> m_extras;
    int m_id;
    int m_tag;
};
