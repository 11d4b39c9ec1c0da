/*
 * Builds one mesh triangle, finds its neighbours through the incidence lists of its corners, and
 * keeps and classifies the thickness and contact values measured on it. One of the
 * ComputeNeighbours variants has to run once those lists are complete, because GetNeighbour reads
 * places in them. Measuring then relies on an order: the value and the opposite facet are set from
 * outside, ComputeContactDistance derives the contact distance, and ClassifyHit reads all three.
 * ComputeVariation compares the finished values with those of surrounding facets on the same face.
 * Rarely needed results sit in a separately allocated record that the setters create on demand and
 * free once it holds only defaults.
 */
#include "hvpexLibFacet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hvpex3DEdge.h"
#include "hvpexDisplayRecord.h"
#include "hvpexFaceSurface.h"
#include "hvpexGeometry.h"
#include "hvpexLibFace.h"
#include "hvpexLibVertex.h"
#include "hvpexPtrArray.h"
#include "hvpexTolerances.h"

namespace {

// The tolerance applies per axis and is strict, so points match inside a small cube, not a sphere.
bool SamePoint(const hvpexVec3& a, const hvpexVec3& b) {
    return std::fabs(a.x - b.x) < kSamePointTol && std::fabs(a.y - b.y) < kSamePointTol &&
           std::fabs(a.z - b.z) < kSamePointTol;
}

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to an identical NaN.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const hvpexVec3& a, const hvpexVec3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// Place in a's list of the neighbour of facet self across a-b, -1 for none: the first other facet with b
// as a corner, or (SlotSharing) the first other facet also in b's list.
inline int SlotByCorners(const hvpexLibFacet* self, const hvpexLibVertex* a, const hvpexLibVertex* b) {
    hvpexLibFacet* const* items = a->IncidentList()->begin();
    const int n = a->IncidentCount();
    for (int k = 0; k < n; ++k)
        if (items[k] != self && items[k]->HasVertex(b)) return k;
    return -1;
}
// SlotByCorners where ids[3 k .. 3 k + 2] are the corners of block[k], b's id being bId.
inline int SlotByIds(const hvpexLibFacet* self, const hvpexLibVertex* a, int bId, const hvpexLibFacet* block,
                     const int* ids) {
    hvpexLibFacet* const* items = a->IncidentList()->begin();
    const int n = a->IncidentCount();
    for (int k = 0; k < n; ++k) {
        if (items[k] == self) continue;
        // The pointer difference is the facet's index in block: for block + 5 the corners are
        // ids[15] to ids[17]. A listed facet outside block would index past its ids.
        const int* corners = ids + 3 * (items[k] - block);
        if (corners[0] == bId || corners[1] == bId || corners[2] == bId) return k;
    }
    return -1;
}
int SlotSharing(const hvpexLibFacet* self, const hvpexLibVertex* a, const hvpexLibVertex* b) {
    if (!a || !b) return -1;
    // The result is a place in a's list, not b's, so it must be read back through a. The cost is
    // the product of both fan sizes.
    for (int i = 0; i < a->IncidentCount(); ++i) {
        const hvpexLibFacet* f = a->IncidentFacet(i);
        if (f == self) continue;
        for (int j = 0; j < b->IncidentCount(); ++j)
            if (b->IncidentFacet(j) == f) return i;
    }
    return -1;
}

bool SameSurfaceGroup(const hvpexLibFace* a, const hvpexLibFace* b) {
    // A face without a surface belongs to no group, not even together with itself.
    if (!a || !b || !a->GetSurface() || !b->GetSurface()) return false;
    return hvpexSameSurfaceGroup(a->GetSurface()->group, b->GetSurface()->group);
}

} // namespace

static_assert(sizeof(void*) != 8 || sizeof(hvpexLibFacet) <= 144, "a large body holds millions of facets");

hvpexLibFacet::hvpexLibFacet(hvpexLibVertex* a, hvpexLibVertex* b, hvpexLibVertex* c, int id,
                             hvpexLibFace* face, int tag)
    : m_face(face), m_vertices{a, b, c}, m_id(id), m_tag(tag) {
    const hvpexVec3 &pa = a->Position(), &pb = b->Position(), &pc = c->Position();
    m_centroid = CornerMean();
    hvpexVec3 n = hvpexCross(pb - pa, pc - pa);
    hvpexNormalize(n);
    m_normal = n;
    bool sliver = true;
    // A zero normal means the corners span no plane; the facet then stays a sliver and the ratio
    // below is never formed.
    if (n.x != 0.0 || n.y != 0.0 || n.z != 0.0) {
        double l0 = (pa - pb).Length(), l1 = (pb - pc).Length(), l2 = (pc - pa).Length();
        double area = hvpexCross(pa - pb, pb - pc).Length() / 2.0;
        double longest = std::max({l0, l1, l2});
        // The area test comes first and guards the division. With a longest edge of 10, a height
        // of 0.3 gives 100 / 1.5 = 66.7, a sliver, while a height of 0.5 gives 100 / 2.5 = 40,
        // which is not.
        sliver = area <= 0.0 || longest * longest / area > 60.0;
    }
    // No other thread sees the facet yet: a plain store, where an atomic one would wait for every store
    // of the record before it (facets are made by the million).
    m_flags = sliver ? kSliver : 0;
}

// The constructor does not enter the facet in its corners' lists, but the destructor takes it out
// of them, so the vertices must outlive the facet.
hvpexLibFacet::~hvpexLibFacet() {
    m_extras.reset();
    for (hvpexLibVertex* v : m_vertices)
        v->RemoveIncidentFacet(this);
}

void hvpexLibFacet::GetBoundingBox(hvpexBox& out) {
    hvpexTriangleBox(m_vertices[0]->Position(), m_vertices[1]->Position(), m_vertices[2]->Position(), out);
}

// Corners are matched by position, not by pointer, and in any order, so two triangles with
// opposite winding still count as the same.
int hvpexLibFacet::HasSameVertices(hvpexLibFacet* other) {
    if (other == this) return 1;
    for (hvpexLibVertex* v : other->m_vertices) {
        bool found = false;
        for (hvpexLibVertex* w : m_vertices)
            if (w->IsSamePosition(v)) found = true;
        if (!found) return 0;
    }
    return 1;
}

int hvpexLibFacet::OverlapsBox(const hvpexBox& box) {
    // Works on a copy to leave the caller's box alone; m[0] to m[2] are the low bounds and m[3] to
    // m[5] the high ones.
    hvpexBox wide = box;
    for (int i = 0; i < 3; ++i) {
        wide.m[i] -= kOverlapSlack;
        wide.m[i + 3] += kOverlapSlack;
    }
    return hvpexTriangleBoxOverlap(wide, m_vertices[0]->Position(), m_vertices[1]->Position(),
                                   m_vertices[2]->Position());
}

// n is the caller's vector by copy. The result is stored whatever hvpexNormalize returns, and that
// return value is passed on.
int hvpexLibFacet::SetNormal(hvpexVec3 n) {
    int ok = hvpexNormalize(n);
    m_normal = n;
    return ok;
}

// The reference holds only until TrimExtras or ResetOwnResult frees the record, so don't keep it
// across a call to another setter.
hvpexLibFacet::Extras& hvpexLibFacet::GetExtras() {
    if (!m_extras) m_extras = std::make_unique<Extras>();
    return *m_extras;
}

// To be called after a change that may bring a field back to its default. A set kMeasureAway keeps
// the record alive, since MeasurePoint reads through it without a null test.
void hvpexLibFacet::TrimExtras() {
    if (m_extras && !Flag(kMeasureAway) && !m_extras->record &&
        SameBits(m_extras->thicknessVariation, -1.0) && SameBits(m_extras->contactVariation, -1.0))
        m_extras.reset();
}

hvpexDisplayRecord* hvpexLibFacet::GetDisplayRecord() {
    return m_extras ? m_extras->record.get() : nullptr;
}

void hvpexLibFacet::SetDisplayRecord(hvpexDisplayRecord* record) {
    // Without this return, handing in the record already held would delete it and keep a dangling
    // pointer. It also spares an allocation when null is set on a facet without extras.
    if (record == GetDisplayRecord()) return;
    GetExtras().record.reset(record);
    TrimExtras();
}

void hvpexLibFacet::SetMeasurePoint(const hvpexVec3& p) {
    // Compared by bits: a point equal to the centroid only by value (0 and -0) is still kept apart.
    if (SameBits(p, m_centroid)) {
        ResetMeasurePoint();
        return;
    }
    // The point is stored before the flag goes up, because the flag sends MeasurePoint to
    // m_extras.
    GetExtras().measurePoint = p;
    SetFlag(kMeasureAway, 1);
}

void hvpexLibFacet::ResetMeasurePoint() {
    // The flag has to fall first: TrimExtras keeps the record as long as it is set.
    SetFlag(kMeasureAway, 0);
    TrimExtras();
}

void hvpexLibFacet::SetVariations(double thickness, double contact) {
    // Storing defaults where nothing is stored must not allocate a record.
    if (!m_extras && SameBits(thickness, -1.0) && SameBits(contact, -1.0)) return;
    Extras& e = GetExtras();
    e.thicknessVariation = thickness;
    e.contactVariation = contact;
    TrimExtras();
}

// With the measure point at a centroid of (2, 0, 0) and a factor of 3, Stay leaves the point at
// (2, 0, 0) while the centroid moves to (6, 0, 0); Scale takes both to (6, 0, 0) without a record.
// The vertices are not moved here.
void hvpexLibFacet::Scale(double factor, hvpexResultScale results) {
    const bool atCentroid = !Flag(kMeasureAway);
    // Kept in place, a measure point at the centroid needs a record of its own; going with the centroid,
    // or reset next, it needs none.
    if (atCentroid && results == hvpexResultScale::Stay) {
        GetExtras().measurePoint = m_centroid;
        SetFlag(kMeasureAway, 1);
    }
    m_centroid *= factor;
    if (results != hvpexResultScale::Scale) return;
    ScaleValues(factor);
    if (!atCentroid) SetMeasurePoint(m_extras->measurePoint * factor);
}

// c should be the saved centroid itself: one recovered by dividing the factor out again may differ
// in the last bit, and the measure point would then stay apart.
void hvpexLibFacet::RestoreCentroid(const hvpexVec3& c) {
    m_centroid = c;
    // A measure point that kept its place through the scale is the centroid again.
    if (Flag(kMeasureAway) && SameBits(m_extras->measurePoint, c)) ResetMeasurePoint();
}

double hvpexLibFacet::GetArea() {
    hvpexVec3 a;
    GetAreaVector(a);
    return a.Length();
}

// The length is the area and the direction follows the corner order: (0, 0, 0), (2, 0, 0), (0, 2,
// 0) gives (0, 0, 2), so an area of 2. It is taken from the current vertex positions, not from
// m_normal.
void hvpexLibFacet::GetAreaVector(hvpexVec3& out) {
    const hvpexVec3& a = m_vertices[0]->Position();
    out = hvpexCross(m_vertices[1]->Position() - a, m_vertices[2]->Position() - a) * 0.5;
}

int hvpexLibFacet::IsCutByPlane(const hvpexVec3& point, const hvpexVec3& normal) {
    int above = 0, below = 0, on = 0;
    bool onPlane[3];
    for (int i = 0; i < 3; ++i) {
        double d = hvpexDot(normal, m_vertices[i]->Position() - point);
        // d is a true distance only for a normal of unit length; otherwise this tolerance scales
        // with it.
        onPlane[i] = std::fabs(d) < 1e-8;
        if (onPlane[i])
            ++on;
        else if (d > 0)
            ++above;
        else
            ++below;
    }
    // One or two corners on the plane count as a touch; a facet lying wholly in the plane is not
    // cut.
    bool cut = (above > 0 && below > 0) || (on > 0 && on < 3);
    if (!cut) return 0;
    double angle = hvpexAngleBetween(m_normal, normal);
    // Angles are in degrees. A facet within about half a degree of parallel to the plane, facing
    // either way, is not cut even when its corners lie on both sides.
    if (angle < 0.50001 || (angle > 179.49999 && angle < 180.50001)) return 0;
    if (on == 0) return 1;
    // A touching vertex whose convex in-plane neighbour lies on the plane: that neighbour takes the cut.
    for (int i = 0; i < 3; ++i) {
        if (!onPlane[i]) continue;
        hvpexLibVertex* v = m_vertices[i];
        for (int k = 0; k < v->IncidentCount(); ++k) {
            hvpexLibFacet* f = v->IncidentFacet(k);
            if (f->m_id == m_id) continue;
            if (!hvpexFacing(m_centroid, m_normal, f->m_centroid, f->m_normal)) continue;
            bool inPlane = true;
            for (hvpexLibVertex* w : f->m_vertices)
                if (std::fabs(hvpexDot(normal, w->Position() - point)) >= 1e-8) inPlane = false;
            if (inPlane) return 0;
        }
    }
    return 1;
}

hvpexLibFacet* hvpexLibFacet::FindFacetSharingVertices(hvpexLibVertex* a, hvpexLibVertex* b) {
    int slot = SlotSharing(this, a, b);
    return slot < 0 ? nullptr : a->IncidentFacet(slot);
}

// other receives the neighbour's corner off the shared edge, or null when there is no neighbour;
// pass null if it is not wanted.
hvpexLibFacet* hvpexLibFacet::GetNeighbourAcrossEdge(hvpexLibVertex* a, hvpexLibVertex* b,
                                                     hvpexLibVertex** other) {
    hvpexLibFacet* f = FindFacetSharingVertices(a, b);
    if (other) {
        *other = nullptr;
        if (f)
            for (hvpexLibVertex* v : f->m_vertices)
                if (v != a && v != b) *other = v;
    }
    return f;
}

int hvpexLibFacet::HasNeighbour(const hvpexLibFacet* f) const {
    return f && (GetNeighbour(0) == f || GetNeighbour(1) == f || GetNeighbour(2) == f);
}

int hvpexLibFacet::FaceIdOf(const hvpexLibFacet* f) const {
    return f->m_face->Id();
}
int hvpexLibFacet::OwnFaceId() const {
    return m_face->Id();
}

// Edge neighbours also appear in the corner fans, so the first loop is only a quick way out; the
// second adds facets that touch at a single corner. A facet does not touch its own face.
int hvpexLibFacet::TouchesFace(hvpexLibFace* face) {
    int id = face->Id();
    if (OwnFaceId() == id) return 0;
    for (int i = 0; i < 3; ++i)
        if (hvpexLibFacet* n = GetNeighbour(i); n && FaceIdOf(n) == id) return 1;
    for (hvpexLibVertex* v : m_vertices)
        for (int k = 0; k < v->IncidentCount(); ++k)
            if (FaceIdOf(v->IncidentFacet(k)) == id) return 1;
    return 0;
}

// An open edge, one without a neighbour, counts as foreign too.
int hvpexLibFacet::HasForeignNeighbour() {
    for (int i = 0; i < 3; ++i)
        if (hvpexLibFacet* n = GetNeighbour(i); !n || FaceIdOf(n) != OwnFaceId()) return 1;
    return 0;
}

int hvpexLibFacet::IsOnFaceBorder() {
    if (HasForeignNeighbour()) return 1;
    for (hvpexLibVertex* v : m_vertices)
        for (int k = 0; k < v->IncidentCount(); ++k)
            if (FaceIdOf(v->IncidentFacet(k)) != OwnFaceId()) return 1;
    return 0;
}

// Corners are compared by pointer, so coincident but separate vertices share nothing. The edge
// runs in this facet's direction, and the empty edge tests as false.
hvpex3DEdge hvpexLibFacet::FindSharedEdge(const hvpexLibFacet* other) const {
    for (int k = 0; k < 3; ++k) {
        hvpex3DEdge e = GetEdge(k);
        if (other->HasVertex(e.first) && other->HasVertex(e.second)) return e;
    }
    return hvpex3DEdge{};
}

hvpexLibVertex* hvpexLibFacet::FindSharedVertex(const hvpexLibFacet* other) const {
    for (hvpexLibVertex* v : m_vertices)
        for (hvpexLibVertex* o : other->m_vertices)
            if (v == o) return v;
    return nullptr;
}

void hvpexLibFacet::SetMeasurePointAtVertex(const hvpexLibVertex* v) {
    SetMeasurePoint(v->Position());
}

// The test on m_value also shuts out the negative marks for a value that was not measured.
int hvpexLibFacet::IsThinAtFaceBorder() {
    return HasForeignNeighbour() && m_value > kZeroTol && m_opposite && m_opposite->m_face != m_face;
}

int hvpexLibFacet::IsConcaveNeighbour(hvpexLibFacet* f) {
    // -2.0 is the mark MarkIfFlipped leaves; the normal of such a facet, or of a sliver, is no
    // basis for judging concavity.
    if (f->m_value == -2.0 || f->IsSliver() || f->m_face == m_face) return 0;
    return hvpexFacing(m_centroid, m_normal, f->m_centroid, f->m_normal) ? 0 : 1;
}

int hvpexLibFacet::MatchesEdgeFaces(hvpexLibFacet* f) {
    if (!f || !m_opposite || !f->m_opposite) return 0;
    return FaceIdOf(f) == OwnFaceId() && FaceIdOf(m_opposite) == FaceIdOf(f->m_opposite);
}

// Judged by tolerance, not by kMeasureAway: a point stored apart because its bits differ can still
// count as being at the centroid.
int hvpexLibFacet::IsMeasurePointAtCentroid() const {
    return SamePoint(MeasurePoint(), m_centroid);
}

hvpexLibVertex* hvpexLibFacet::GetVertexAtMeasurePoint() const {
    if (IsMeasurePointAtCentroid()) return nullptr;
    for (hvpexLibVertex* v : m_vertices)
        if (SamePoint(v->Position(), MeasurePoint())) return v;
    return nullptr;
}

// From a measure point at the origin with normal (0, 0, -1) and value 4, mode 0 gives (0, 0, -4).
// Mode 2 takes the centre (0, 0, -2) and returns the point of the opposite triangle closest to it.
// In other modes, or in mode 2 without an opposite facet, out is left as it was.
void hvpexLibFacet::GetHitPoint(int mode, hvpexVec3& out) {
    if (mode == 0) {
        out = MeasurePoint() + m_normal * m_value;
    } else if (mode == 2 && m_opposite) {
        hvpexVec3 centre = MeasurePoint() + m_normal * (m_value / 2.0);
        hvpexClosestPointOnTriangle(centre, m_opposite->m_vertices[0]->Position(),
                                    m_opposite->m_vertices[1]->Position(),
                                    m_opposite->m_vertices[2]->Position(), out);
    }
}

// Facets are matched by id, so ids must be unique among the facets compared. A facet shares
// vertices with itself.
int hvpexLibFacet::SharesVertexWith(hvpexLibFacet* f) {
    if (!f) return 0;
    for (hvpexLibVertex* v : m_vertices)
        for (int k = 0; k < v->IncidentCount(); ++k)
            if (v->IncidentFacet(k)->m_id == f->m_id) return 1;
    return 0;
}

int hvpexLibFacet::IsHitNearOwnFace(int mode) {
    hvpexLibFacet* opp = m_opposite;
    if (!opp) return 0;
    // When the opposite facet adjoins this one, its face alone decides and the hit point is not
    // needed.
    if (SharesVertexWith(opp)) return FaceIdOf(opp) == OwnFaceId();
    hvpexVec3 hit;
    GetHitPoint(mode, hit);
    // The loop tests the hit only on the opposite facet's edges, as FindSharedEdge gives them: a hit on
    // none of them, as nearly every one is, needs no neighbour read.
    if (!hvpexPointOnTriangleEdge(opp->m_vertices[0]->Position(), opp->m_vertices[1]->Position(),
                                  opp->m_vertices[2]->Position(), hit))
        return 0;
    for (int i = 0; i < 3; ++i) {
        hvpexLibFacet* r = opp->GetNeighbour(i);
        if (!r) continue;
        hvpex3DEdge e = opp->FindSharedEdge(r);
        if (!e) continue;
        const hvpexVec3 &ea = e.first->Position(), &eb = e.second->Position();
        if (!hvpexPointOnSegment(ea, eb, hit)) continue;
        if (FaceIdOf(r) == OwnFaceId() && SharesVertexWith(r)) return 1;
        // A hit at an end of the edge touches the whole fan of that vertex, so facets that are not
        // edge neighbours of the opposite one count as well.
        for (hvpexLibVertex* end : {e.first, e.second}) {
            if (!SamePoint(hit, end->Position())) continue;
            for (int k = 0; k < end->IncidentCount(); ++k) {
                hvpexLibFacet* g = end->IncidentFacet(k);
                if (FaceIdOf(g) == OwnFaceId() && SharesVertexWith(g)) return 1;
            }
        }
    }
    return 0;
}

int hvpexLibFacet::HitsFaceSet(hvpexLibFace* face) {
    hvpexLibFacet* opp = m_opposite;
    if (!opp) return 0;
    if (face->IsAdjacentFace(opp->m_face)) return 1;
    // Inside a face, all facets around the opposite one belong to the face just tested, so no
    // other face can be reached.
    if (!opp->IsOnFaceBorder()) return 0;
    hvpexVec3 hit;
    GetHitPoint(2, hit);
    for (int i = 0; i < 3; ++i) {
        hvpexLibFacet* r = opp->GetNeighbour(i);
        if (!r || FaceIdOf(r) == FaceIdOf(opp)) continue;
        hvpex3DEdge e = opp->FindSharedEdge(r);
        if (!e || !hvpexPointOnSegment(e.first->Position(), e.second->Position(), hit)) continue;
        if (face->IsAdjacentFace(r->m_face)) return 1;
        for (hvpexLibVertex* end : {e.first, e.second}) {
            if (!SamePoint(hit, end->Position())) continue;
            for (int k = 0; k < end->IncidentCount(); ++k)
                if (face->IsAdjacentFace(end->IncidentFacet(k)->m_face)) return 1;
        }
    }
    return 0;
}

// Returns 1 only when the thickness was copied for a shared surface group. 0 covers both a
// distance measured to the mode 2 hit point and a missing opposite facet, which leaves m_contact
// unchanged.
int hvpexLibFacet::ComputeContactDistance(int sameSurface) {
    if (!m_opposite) return 0;
    if (sameSurface && SameSurfaceGroup(m_face, m_opposite->m_face)) {
        m_contact = m_value;
        return 1;
    }
    hvpexVec3 hit;
    GetHitPoint(2, hit);
    m_contact = (MeasurePoint() - hit).Length();
    return 0;
}

// In mode 2 this needs m_contact from ComputeContactDistance. At most one of the two flags ends up
// set, with kEdge going first. A value of 3 with a contact distance of 1 gives a ratio of 3 and is
// steep; a value of 2.9 is not.
void hvpexLibFacet::ClassifyHit(int mode, int sameSurface) {
    SetFlag(kEdge | kSteep, 0);
    if (!m_opposite) return;
    if (sameSurface && SameSurfaceGroup(m_face, m_opposite->m_face)) return;
    if (IsHitNearOwnFace(mode)) {
        SetFlag(kEdge, 1);
    } else if (mode == 2 && m_contact > 0.0) {
        // A zero or unset contact distance says nothing about steepness.
        SetFlag(kSteep, m_value / m_contact > 2.92379);
    }
}

void hvpexLibFacet::CollectVertexFacets(hvpexPtrArray* out) {
    out->Add(this);
    for (hvpexLibVertex* v : m_vertices)
        for (int k = 0; k < v->IncidentCount(); ++k)
            if (v->IncidentFacet(k) != this) out->Add(v->IncidentFacet(k));
}

// A neighbour across an edge sits in two corner fans and so weighs double against one touching at
// a corner. With no other facets around, the sum gives no negative product and the value stays.
void hvpexLibFacet::MarkIfFlipped() {
    hvpexVec3 sum;
    for (hvpexLibVertex* v : m_vertices)
        for (int k = 0; k < v->IncidentCount(); ++k) {
            hvpexLibFacet* f = v->IncidentFacet(k);
            if (f->m_id != m_id) sum += f->m_normal;
        }
    if (hvpexDot(m_normal, sum) < 0.0) m_value = -2.0;
}

void hvpexLibFacet::ComputeVariation() {
    // Starts from the stored variations, so repeated calls can only raise them until a reset. With
    // no usable partner, unset ones stay at -1.0.
    double thickness = GetThicknessVariation(), contact = GetContactVariation();
    hvpexPtrArray partners;
    CollectVertexFacets(&partners);
    // Partners may come up twice, which does no harm to a maximum. For a value of 5 with partners
    // at 4 and 7.5, the thickness variation is 2.5.
    for (int i = 0; i < partners.GetCount(); ++i) {
        hvpexLibFacet* f = partners.At<hvpexLibFacet>(i);
        if (f->IsSliver() || f->m_id == m_id || FaceIdOf(f) != OwnFaceId() ||
            f->MeasurePoint() == MeasurePoint())
            continue;
        thickness = std::max(thickness, std::fabs(m_value - f->m_value));
        contact = std::max(contact, std::fabs(m_contact - f->m_contact));
    }
    SetVariations(thickness, contact);
}

// Writes to vertices that other facets share; threads resetting facets side by side need
// ResetOwnResult instead.
void hvpexLibFacet::ResetResult() {
    ResetOwnResult();
    for (hvpexLibVertex* v : m_vertices)
        v->SetValue(-1.0);
}

// A value of -2.0 survives, so a flipped facet stays marked. The opposite facet and the display
// value are not touched.
void hvpexLibFacet::ResetOwnResult() {
    // Each field is written only where it changes: a facet already at its defaults, as a fresh body's are,
    // is only read, and a pass over every facet does not write them all back to memory.
    if (m_value != -2.0 && m_value != -1.0) m_value = -1.0;
    if (m_contact != -1.0) m_contact = -1.0;
    // The record, the measure point and the variations all go back to their defaults; a sliver stays one.
    if (m_extras) m_extras.reset();
    // The mask is 255 - 4 = 251, which also drops selection, visited and highlight. kMeasureAway
    // must go along with the extras, or MeasurePoint would read through a null pointer.
    if (Flag(static_cast<uint8_t>(~kSliver))) SetFlag(static_cast<uint8_t>(~kSliver), 0);
}

double hvpexLibFacet::GetLongestEdge() const {
    const hvpexVec3 &a = m_vertices[0]->Position(), &b = m_vertices[1]->Position(),
                    &c = m_vertices[2]->Position();
    return std::max({(a - b).Length(), (b - c).Length(), (c - a).Length()});
}

// The centroid stays as it is, so a measure point that was at it gets a record of its own unless
// the product has the centroid's very bits. The variations and the display value are not scaled.
void hvpexLibFacet::ScaleResults(double factor) {
    ScaleValues(factor);
    SetMeasurePoint(MeasurePoint() * factor);
}

// Neighbour i lies opposite corner i, across GetEdge((i + 1) % 3): neighbour 0 is across the edge
// from corner 1 to corner 2. The place refers to the list of corner i + 1, the one GetNeighbour
// reads.
void hvpexLibFacet::ComputeNeighbours() {
    for (int i = 0; i < 3; ++i)
        SetNeighbourSlot(i, SlotSharing(this, m_vertices[(i + 1) % 3], m_vertices[(i + 2) % 3]),
                         kSearchShared);
}

void hvpexLibFacet::ComputeNeighboursFromCorners() {
    SetNeighbourSlot(0, SlotByCorners(this, m_vertices[1], m_vertices[2]), kSearchCorners);
    SetNeighbourSlot(1, SlotByCorners(this, m_vertices[2], m_vertices[0]), kSearchCorners);
    SetNeighbourSlot(2, SlotByCorners(this, m_vertices[0], m_vertices[1]), kSearchCorners);
}

// The ids in the array must be the ones the vertices return from Id(), since the far corner of
// each edge is looked up by that number.
void hvpexLibFacet::ComputeNeighboursFromIds(const hvpexLibFacet* block, const int* ids) {
    const hvpexLibVertex *v0 = m_vertices[0], *v1 = m_vertices[1], *v2 = m_vertices[2];
    SetNeighbourSlot(0, SlotByIds(this, v1, v2->Id(), block, ids), kSearchCorners);
    SetNeighbourSlot(1, SlotByIds(this, v2, v0->Id(), block, ids), kSearchCorners);
    SetNeighbourSlot(2, SlotByIds(this, v0, v1->Id(), block, ids), kSearchCorners);
}

// Reached only for places of 65533 and up, and walks the fan anew on each call. Using the other
// rule here could yield a different neighbour where more than two facets meet at an edge.
hvpexLibFacet* hvpexLibFacet::SearchNeighbour(int i, uint16_t search) const {
    const hvpexLibVertex* a = m_vertices[(i + 1) % 3];
    int slot = search == kSearchCorners ? SlotByCorners(this, a, m_vertices[(i + 2) % 3])
                                        : SlotSharing(this, a, m_vertices[(i + 2) % 3]);
    return slot < 0 ? nullptr : a->IncidentFacet(slot);
}

hvpexFace* hvpexLibFacet::GetFaceInterface() {
    return m_face;
}
// Takes any index and gives null outside 0 to 2, where GetVertex asserts.
hvpexVertex* hvpexLibFacet::GetVertexInterface(int i) {
    return (i >= 0 && i < 3) ? m_vertices[i] : nullptr;
}

// The direction need not have unit length. From (0, 0, 5) along (0, 0, -2) onto a triangle at z =
// 0 with normal (0, 0, 1), nd is -2 and t is 2.5, so the step is (0, 0, -5) and the result 25.
double hvpexLibFacet::RayHit(const hvpexVec3& origin, const hvpexVec3& direction) const {
    const hvpexVec3& a = m_vertices[0]->Position();
    double nd = hvpexDot(m_normal, direction);
    if (std::fabs(nd) < kZeroTol) return -1.0;
    double t = -(hvpexDot(m_normal, origin) - hvpexDot(m_normal, a)) / nd;
    // Drops hits behind the origin or right at it, such as the facet the ray starts from. t counts
    // in lengths of direction, and so does this tolerance.
    if (t <= kRayStartTol) return -1.0;
    hvpexVec3 p = origin + direction * t;
    if (!hvpexPointInTriangle(p, a, m_vertices[1]->Position(), m_vertices[2]->Position())) return -1.0;
    hvpexVec3 td = direction * t;
    return hvpexDot(td, td);
}
