/*
 * Turns the loops of a plane cut into a meshed face and keeps its geometry consistent through
 * changes of scale. Loops are first simplified, resampled and oriented, then mapped into a plane
 * frame and triangulated, and the triangles are lifted back into space as vertices and facets of
 * the face. One route refines the mesh, the other leaves it plain and sets up normalised plane
 * coordinates as well. Around a temporary scaling, a snapshot taken before it lets the face regain
 * its exact numbers, provided loops and mesh still have the same counts.
 */
#include "hvpexSectionFace.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "hvmshPoint2d.h"
#include "hvmshTriangle2d.h"
#include "hvmshTriangulation2d.h"
#include "hvpexLibBody.h"
#include "hvpexLoop.h"
#include "hvpexLoopList.h"
#include "hvpexMeshRecord.h"
#include "hvpexRefineSectionMesh.h"
#include "hvpexScaleRoundTrip.h"

void hvpexPlaneCoordMap::SetRectangle(double minU, double minV, double maxU, double maxV) {
    m_minU = minU;
    m_minV = minV;
    m_maxU = maxU;
    m_maxV = maxV;
    m_width = maxU - minU;
    m_height = maxV - minV;
}

void hvpexPlaneCoordMap::SetBox(const double* box) {
    hvpexVec3 a, b;
    m_frame.ToPlane(hvpexVec3(box[0], box[1], box[2]), a);
    m_frame.ToPlane(hvpexVec3(box[3], box[4], box[5]), b);
    // The frame's axes may run against the world's, so the minimum corner of the box need not map
    // to the smaller u or v; the pairs are sorted again.
    SetRectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void hvpexPlaneCoordMap::Map(const hvpexVec3& point, double* u, double* v) const {
    *u = -1.0;
    *v = -1.0;
    if (m_width == 0.0 || m_height == 0.0) return;
    hvpexVec3 q;
    m_frame.ToPlane(point, q);
    // Both axes share one divisor, which preserves the proportions. In a rectangle from (0,0) to
    // (20,10) the point (5,5) becomes (0.25, 0.25), and v ends at 0.5.
    double m = std::max(m_width, m_height);
    *u = (q.x - m_minU) / m;
    *v = (q.y - m_minV) / m;
}

void hvpexTrianglesToMesh(hvmshTriangulation2d& tri, const hvpexPlaneFrame& frame, hvpexMeshRecord& out) {
    out.Clear();
    int k = 0;
    for (hvmshTriangle2d* t : tri.GetTriangles()) {
        for (int c = 0; c < 3; ++c) {
            hvpexVec3 w;
            frame.ToWorld(hvpexVec3(t->GetCorner(c)->GetX(), t->GetCorner(c)->GetY(), 0.0), w);
            out.AddPoint(w.x, w.y, w.z);
        }
        // k is the index of the triangle's first point, so the second triangle, with points 3 to
        // 5, is stored as (5, 4, 3). Mesh counts on this order when it reads the triples back.
        out.AddTriangle(k + 2, k + 1, k);
        k += 3;
    }
}

// Snapshot behind KeepGeometry and ReturnKeptGeometry. The trip holds the factor, and the counts
// tell whether the mesh is still the one that was kept.
struct hvpexSectionFace::KeptGeometry {
    explicit KeptGeometry(double factor) : trip(factor) {}
    hvpexScaleRoundTrip trip;
    std::vector<hvpexLoop::KeptGeometry> loops; // the outer loop's (empty without one), then the inner ones
    hvpexScaleRoundTrip::Kept vertices;
    int vertexCount = 0;
    int facetCount = 0;
    // Centroids are made anew from the corners; only those that are not their corners' mean are kept, by
    // their facet's index.
    std::vector<std::pair<int, hvpexVec3>> centroids;
};

hvpexSectionFace::hvpexSectionFace(int index, hvpexLibBody* body, const hvpexVec3& normal, int selected)
    : hvpexLibFace(index, body, selected), m_inner(new hvpexLoopList()), m_normal(normal) {}

hvpexSectionFace::~hvpexSectionFace() {
    delete m_outer;
    for (int i = 0; i < m_inner->GetCount(); ++i)
        delete m_inner->GetAt(i);
    delete m_inner;
}

void hvpexSectionFace::SetOuterLoop(hvpexLoop* loop) {
    // Setting the same loop again must not reach the delete, which would leave m_outer pointing at
    // a destroyed loop.
    if (loop == m_outer) return;
    delete m_outer;
    m_outer = loop;
}

int hvpexSectionFace::AddInnerLoop(hvpexLoop* loop) {
    if (!loop) return -1;
    return m_inner->Add(loop);
}

// With a null out it just returns the point count, so a caller can ask first and then pass a
// buffer of three doubles per point. A missing loop counts as 0 points.
static int CopyLoopPoints(const hvpexLoop* loop, double* out) {
    if (!loop) return 0;
    const int n = loop->GetPointCount();
    if (out)
        for (int i = 0; i < n; ++i) {
            const hvpexLoopPoint* p = loop->GetPoint(i);
            out[3 * i] = p->x;
            out[3 * i + 1] = p->y;
            out[3 * i + 2] = p->z;
        }
    return n;
}

int hvpexSectionFace::GetOuterLoopPoints(double* out) {
    return CopyLoopPoints(m_outer, out);
}

int hvpexSectionFace::GetInnerLoopPoints(double* out, int index) {
    return CopyLoopPoints(GetInnerLoop(index), out);
}

hvpexLoop* hvpexSectionFace::GetInnerLoop(int index) {
    if (index < 0 || index >= m_inner->GetCount()) return nullptr;
    return m_inner->GetAt(index);
}

int hvpexSectionFace::GetOuterLoopPointCount() {
    return m_outer ? m_outer->GetPointCount() : 0;
}

int hvpexSectionFace::GetInnerLoopCount() {
    return m_inner->GetCount();
}

int hvpexSectionFace::GetInnerLoopPointCount(int index) {
    hvpexLoop* loop = GetInnerLoop(index);
    return loop ? loop->GetPointCount() : 0;
}

// Clearing and adding need separate passes: vertices are shared, and clearing during the second
// would wipe facets that earlier neighbours had just entered.
void hvpexSectionFace::RelinkVertices() {
    const int n = GetFacetCount();
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            GetFacet(i)->GetVertex(k)->ClearIncidentFacets();
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            GetFacet(i)->GetVertex(k)->AddIncidentFacet(GetFacet(i));
}

void hvpexSectionFace::GetPlaneCoords(const hvpexVec3& point, double* u, double* v) {
    *u = -1.0;
    *v = -1.0;
    if (m_coordMap) m_coordMap->Map(point, u, v);
}

void hvpexSectionFace::SetPlaneCoordBox(const double* box) {
    if (!box) return;
    m_coordMap = std::make_unique<hvpexPlaneCoordMap>(m_normal, hvpexVec3(box[0], box[1], box[2]));
    m_coordMap->SetBox(box);
}

int hvpexSectionFace::PrepareLoops(const hvpexVec3& normal, double size) {
    // The order matters: edges are built last, from the final points and in the final direction,
    // because the thickness measurement reads the material side from an edge's direction. The
    // prepared mark keeps a second call from simplifying and resampling the loop again.
    auto prepare = [&](hvpexLoop* loop, bool outer) {
        if (!loop || loop->IsPrepared()) return;
        loop->Simplify(0.01);
        loop->Resample(10.0 * size);
        if (outer)
            loop->OrientAsOuter(normal);
        else
            loop->OrientAsInner(normal);
        loop->BuildEdges();
        loop->SetPrepared(1);
    };
    prepare(m_outer, true);
    for (int i = 0; i < m_inner->GetCount(); ++i)
        prepare(m_inner->GetAt(i), false);
    return m_inner->GetCount();
}

int hvpexSectionFace::LoadTriangulation(const hvpexPlaneFrame& frame, hvmshTriangulation2d& tri) {
    // A region needs an outer boundary of at least four points (or a hole); the triangulation refuses less.
    if (!m_outer || (m_outer->GetPointCount() < 4 && m_inner->GetCount() == 0)) return -1;
    std::vector<double> xy;
    m_outer->ToPlanePoints(frame, xy);
    tri.SetOuterBoundary(xy.data(), m_outer->GetPointCount());
    // The count comes before the holes, which are then filled in by index.
    tri.SetHoleCount(m_inner->GetCount());
    for (int i = 0; i < m_inner->GetCount(); ++i) {
        m_inner->GetAt(i)->ToPlanePoints(frame, xy);
        tri.SetHole(xy.data(), m_inner->GetAt(i)->GetPointCount(), i);
    }
    return 0;
}

// Ids come from the counter when there is one, otherwise from firstId and the triangle's position.
// If the second of three triangles is refused, a counter starting at 100 gives 100 and 101, while
// firstId 100 gives 100 and 102.
void hvpexSectionFace::AddTriangles(hvmshTriangulation2d& tri, const hvpexPlaneFrame& frame,
                                    int* facetCounter, int firstId, const hvpexVec3& normal) {
    int index = 0;
    for (hvmshTriangle2d* t : tri.GetTriangles()) {
        hvpexLibVertex* v[3];
        for (int c = 0; c < 3; ++c) {
            hvpexVec3 w;
            frame.ToWorld(hvpexVec3(t->GetCorner(c)->GetX(), t->GetCorner(c)->GetY(), 0.0), w);
            v[c] = AddVertex(w.x, w.y, w.z, 0);
        }
        int id = facetCounter ? *facetCounter : firstId + index;
        ++index;
        hvpexLibFacet* f = AddFacet(v[0], v[1], v[2], id, 0);
        if (!f) continue;
        if (facetCounter) ++*facetCounter;
        f->SetNormal(normal);
    }
}

int hvpexSectionFace::Mesh(int* facetCounter, double size) {
    // Stored before the checks, so GetLastSize reports the size of the latest attempt even when
    // that fails.
    m_lastSize = size;
    if (!m_outer || m_outer->GetPointCount() == 0) return -1;
    hvpexPlaneFrame frame;
    // The first outer point serves as the frame's origin; the same frame has to lift the triangles
    // back, or they would land elsewhere.
    frame.Set(m_normal, m_outer->GetPointVec(0));
    hvmshTriangulation2d tri;
    int rc = LoadTriangulation(frame, tri);
    if (rc != 0) return rc;
    hvpexBox box;
    GetBody()->GetBoundingBox(box);
    double extent = std::max({box.Extent(0), box.Extent(1), box.Extent(2)});
    // size is relative to the body, not to this face: 0.02 with a largest body extent of 500 gives
    // 10.
    rc = tri.Triangulate(size, size * extent, 1);
    if (rc != 0) return rc;

    int counter = 0;
    // Without a caller's counter the ids start at 0 for this face.
    int* ids = facetCounter ? facetCounter : &counter;
    hvpexMeshRecord mesh, refined;
    hvpexTrianglesToMesh(tri, frame, mesh);
    // The refinement works on the lifted copy and leaves tri untouched, so when it reports failure
    // the triangulation can still be refined in the plane and added instead.
    if (hvpexRefineSectionMesh(mesh, 60.0 * size, refined)) {
        const int n = refined.GetTriangleCount();
        for (int i = 0; i < n; ++i) {
            hvpexLibVertex* v[3];
            // (t2, t1, t0) undoes the reversal of the lifted triples.
            for (int c = 0; c < 3; ++c) {
                const double* p = &refined.points[3 * refined.indices[3 * i + 2 - c]];
                v[c] = AddVertex(p[0], p[1], p[2], 0);
            }
            hvpexLibFacet* f = AddFacet(v[0], v[1], v[2], *ids, 0);
            if (!f) continue;
            // Advanced for accepted facets only, which keeps the ids free of gaps.
            ++*ids;
            f->SetNormal(m_normal);
        }
    } else {
        tri.Refine();
        AddTriangles(tri, frame, ids, 0, m_normal);
    }
    // Comes after the last facet, since the links are rebuilt from the complete facet list.
    RelinkVertices();
    return 0;
}

int hvpexSectionFace::TriangulatePlain(int* facetCounter, double size) {
    (void)facetCounter;
    if (!m_outer || m_outer->GetPointCount() == 0) return -1;
    hvpexPlaneFrame frame;
    frame.Set(m_normal, m_outer->GetPointVec(0));
    hvmshTriangulation2d tri;
    int rc = LoadTriangulation(frame, tri);
    if (rc != 0) return rc;
    hvpexLibBody* body = GetBody();
    hvpexBox box;
    body->GetBoundingBox(box);
    double extent = std::max({box.Extent(0), box.Extent(1), box.Extent(2)});
    rc = tri.Triangulate(size, size * extent, 0);
    if (rc != 0) return rc;

    // Uses the same normal and origin as the triangulation's frame, so that the bounding box read
    // from tri is valid in the map's coordinates.
    m_coordMap = std::make_unique<hvpexPlaneCoordMap>(m_normal, m_outer->GetPointVec(0));
    double rect[4];
    tri.GetBoundingBox(rect);
    m_coordMap->SetRectangle(rect[0], rect[1], rect[2], rect[3]);
    // Facets get the normal computed from the outer loop here, whereas Mesh gives them the section
    // normal.
    hvpexVec3 loopNormal = m_normal;
    m_outer->ComputeNormal(loopNormal);
    // Starts after the body's own facets and those of all its section faces: 1200 body facets and
    // faces with 30 and 20 give 1250 as the first id.
    int first = body->GetFacetCount();
    for (int i = 0; i < body->GetSectionFaceCount(); ++i)
        first += body->GetSectionFace(i)->GetFacetCount();
    AddTriangles(tri, frame, nullptr, first, loopNormal);
    RelinkVertices();
    return 0;
}

double hvpexSectionFace::MeanLongestEdge() {
    const int n = GetFacetCount();
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += GetFacet(i)->GetLongestEdge();
    return sum / n;
}

int hvpexSectionFace::IsMeanEdgeBelow(double factor) {
    if (GetFacetCount() == 0) return 0;
    hvpexBox box;
    GetBoundingBox(box);
    double extent = std::max({box.Extent(0), box.Extent(1), box.Extent(2)});
    // The extent is that of this face, not of the body. A mean of 2 on a face 100 across is below
    // a factor of 0.03, since the limit is 3.
    return MeanLongestEdge() < factor * extent ? 1 : 0;
}

void hvpexSectionFace::ScaleGeometry(double factor) {
    if (m_outer) m_outer->Scale(factor);
    for (int i = 0; i < m_inner->GetCount(); ++i)
        m_inner->GetAt(i)->Scale(factor);
    // The mesh is scaled with the body's own vertices, so that a run measures it at the body's scale.
    for (int i = 0; i < GetVertexCount(); ++i)
        GetLocalVertex(i)->ScaleBy(factor);
    Scale(factor);
}

// Has to run before the scaling, while the numbers are still the original ones. A snapshot left
// from an earlier call is replaced.
void hvpexSectionFace::KeepGeometry(double factor) {
    auto kept = std::make_unique<KeptGeometry>(factor);
    // Slot 0 is reserved for the outer loop even when there is none, so hole i is at i + 1 and a
    // face with two holes has three slots.
    kept->loops.resize(static_cast<size_t>(1 + m_inner->GetCount()));
    if (m_outer) m_outer->KeepGeometry(kept->trip, kept->loops[0]);
    for (int i = 0; i < m_inner->GetCount(); ++i)
        m_inner->GetAt(i)->KeepGeometry(kept->trip, kept->loops[static_cast<size_t>(i) + 1]);
    kept->vertexCount = GetVertexCount();
    for (int i = 0; i < GetVertexCount(); ++i)
        kept->vertices.Add(kept->trip, static_cast<size_t>(i), GetLocalVertex(i)->Position());
    kept->facetCount = GetFacetCount();
    for (int k = 0; k < GetFacetCount(); ++k) {
        const hvpexLibFacet* f = GetFacet(k);
        if (!hvpexScaleRoundTrip::SameBits(f->CornerMean(), f->Centroid()))
            kept->centroids.emplace_back(k, f->Centroid());
    }
    m_kept = std::move(kept);
}

void hvpexSectionFace::ReturnKeptGeometry() {
    // Moving the snapshot out empties m_kept, so it is used up whichever way the function ends and
    // a second call finds nothing.
    const std::unique_ptr<KeptGeometry> kept = std::move(m_kept);
    if (!kept) return;
    const hvpexScaleRoundTrip& trip = kept->trip;
    // If holes were added or removed meanwhile, the slots no longer match the loops and no loop is
    // restored.
    if (kept->loops.size() == static_cast<size_t>(1 + m_inner->GetCount())) {
        if (m_outer) m_outer->ReturnKeptGeometry(trip, kept->loops[0]);
        for (int i = 0; i < m_inner->GetCount(); ++i)
            m_inner->GetAt(i)->ReturnKeptGeometry(trip, kept->loops[static_cast<size_t>(i) + 1]);
    }
    // A mesh that was made anew meanwhile keeps the geometry it has.
    if (kept->vertexCount != GetVertexCount() || kept->facetCount != GetFacetCount()) return;
    // Vertices go back before the centroids, because CornerMean below has to see the restored
    // corners.
    kept->vertices.Return(
        trip, [&](size_t i) { return GetLocalVertex(static_cast<int>(i))->Position(); },
        [&](size_t i, const hvpexVec3& p) { GetLocalVertex(static_cast<int>(i))->SetPosition(p); });
    // A centroid the way back left as the scales move it goes back to the kept one or its corners' mean; a
    // measure point kept in place meanwhile is then the centroid again.
    auto own = kept->centroids.begin();
    for (int k = 0; k < GetFacetCount(); ++k) {
        hvpexLibFacet* f = GetFacet(k);
        // own advances only at its own facet. With centroids kept for facets 3 and 7, it waits at
        // 3, moves on to 7 there, and the facets between get their corners' mean.
        const hvpexVec3 c =
            own != kept->centroids.end() && own->first == k ? (own++)->second : f->CornerMean();
        // ThereAndBack gives what c becomes after scaling by the factor and back. A centroid with
        // exactly those bits has not been changed otherwise and is restored; one that differs was
        // set meanwhile and stays.
        if (hvpexScaleRoundTrip::SameBits(f->Centroid(), trip.ThereAndBack(c))) f->RestoreCentroid(c);
    }
}

// Touches measured values only; points, vertices and centroids are the business of ScaleGeometry.
void hvpexSectionFace::ScaleWithResults(double factor) {
    if (m_outer) m_outer->ScaleEdgeResults(factor);
    for (int i = 0; i < m_inner->GetCount(); ++i)
        m_inner->GetAt(i)->ScaleEdgeResults(factor);
    ScaleResults(factor);
}
