/*
 * Copies analysis results out of the bodies into flat record lists and writes them back later. No
 * record points at its facet or edge: saving and restoring make the same walk, and position alone
 * ties a value to its place. For the section types a recut normally comes between the two, since
 * it makes the faces that take the values. Restoring empties the lists, so a snapshot serves for
 * one restore.
 */
#include "hvpexReserveData.h"

#include <algorithm>

#include "hvpexEdge.h"
#include "hvpexErrorCode.h"
#include "hvpexGeometry.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"

namespace {

// The array holds untyped pointers, so the cast is valid only while nothing but hvpexLibBody
// objects is put into it.
hvpexLibBody* BodyAt(const hvpexPtrArray& bodies, int i) {
    return static_cast<hvpexLibBody*>(bodies.GetAt(i));
}

// Outer loop first, then the inner loops in order.
template <class Fn> void ForEachLoop(hvpexSectionFace* face, Fn fn) {
    if (hvpexLoop* outer = face->GetOuterLoop()) fn(*outer);
    for (int k = 0; k < face->GetInnerLoopCount(); ++k)
        if (hvpexLoop* inner = face->GetInnerLoop(k)) fn(*inner);
}

// Save and Restore of the 2D snapshot both depend on this order; a change here must apply to both,
// or values land on other edges.
template <class Fn> void ForEachSectionEdge(hvpexLibBody* body, Fn fn) {
    for (int f = 0; f < body->GetSectionFaceCount(); ++f)
        ForEachLoop(body->GetSectionFace(f), [&](hvpexLoop& loop) {
            for (int e = 0; e < loop.GetEdgeCount(); ++e)
                fn(*loop.GetEdge(e));
        });
}

// Cuts every body again with the plane. A body the plane misses is no failure as long as another is cut,
// so that the later bodies are still cut and restored.
int CutBodies(const hvpexPtrArray& bodies, const hvpexVec3& point, const hvpexVec3& normal, double size,
              bool measure2D) {
    // The plane's normal is normalized in a copy, as the caller's is const.
    hvpexVec3 n = normal;
    hvpexNormalize(n);
    int missed = 0;
    for (int b = 0; b < bodies.GetCount(); ++b) {
        hvpexLibBody* body = BodyAt(bodies, b);
        // Old section faces have to go first: restoring counts faces and edges from the start of
        // the body, so leftovers would take values meant for the new cut.
        body->ClearSectionFaces();
        body->BuildSectionGrid();
        hvpexVec3 p = point;
        int rc = body->CutByPlane(p, n);
        if (rc == hvpexPlaneMissesBody) {
            ++missed;
            continue;
        }
        // A real failure ends the cutting at once, and later bodies keep whatever section faces
        // they had. RestoreResults still calls Restore after that, which is why the restoring
        // loops check what is present.
        if (rc != 0) return rc;
        if (measure2D) {
            body->PrepareSectionLoops(n, size);
            rc = body->MeasureSections2D(size, 0, nullptr);
            if (rc != 0) return rc;
        }
    }
    // With three bodies, two misses return 0 and three return the miss code. The test for missed >
    // 0 keeps an empty body list, where 0 == 0, from counting as a miss.
    return missed > 0 && missed == bodies.GetCount() ? hvpexPlaneMissesBody : 0;
}

} // namespace

// The default for snapshots whose values sit on the ordinary facets, which need no cut before they
// are restored.
int hvpexReserveData::Recut(const hvpexPtrArray& bodies, const hvpexVec3& point, const hvpexVec3& normal,
                            double size) {
    (void)bodies, (void)point, (void)normal, (void)size;
    return 0;
}

// Thickness checker.

int hvpexReserveTck::CountFacets(const hvpexPtrArray& bodies) {
    // Used by Save only to size the reservation; a differing total would cost a reallocation but
    // lose no record.
    int n = 0;
    for (int b = 0; b < bodies.GetCount(); ++b)
        n += BodyAt(bodies, b)->GetFacetCount();
    return n;
}

void hvpexReserveTck::Save(const hvpexPtrArray& bodies) {
    m_records.clear();
    m_records.reserve(CountFacets(bodies));
    for (int b = 0; b < bodies.GetCount(); ++b) {
        hvpexLibBody* body = BodyAt(bodies, b);
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            hvpexLibFace* face = body->GetFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet* facet = face->GetFacet(k);
                Record r;
                r.thickness = facet->GetThickness();
                r.contact = facet->GetContactDistance();
                facet->GetMeasurePoint(r.point);
                r.edgeFlag = facet->GetEdgeFlag();
                r.steepFlag = facet->GetSteepFlag();
                m_records.push_back(r);
            }
        }
    }
}

// Expects the faces and facets in the order they had at Save, since nothing in a record identifies
// its facet. The repeated test on next ends all three loops once the records run out; facets
// beyond that keep their present values.
void hvpexReserveTck::Restore(const hvpexPtrArray& bodies) {
    size_t next = 0;
    for (int b = 0; b < bodies.GetCount() && next < m_records.size(); ++b) {
        hvpexLibBody* body = BodyAt(bodies, b);
        for (int f = 0; f < body->GetFaceCount() && next < m_records.size(); ++f) {
            hvpexLibFace* face = body->GetFace(f);
            for (int k = 0; k < face->GetFacetCount() && next < m_records.size(); ++k) {
                hvpexLibFacet* facet = face->GetFacet(k);
                const Record& r = m_records[next++];
                facet->SetThickness(r.thickness);
                facet->SetContactDistance(r.contact);
                facet->SetMeasurePoint(r.point);
                facet->SetEdgeFlag(r.edgeFlag);
                facet->SetSteepFlag(r.steepFlag);
                // Hits of the run in between belong to another result.
                facet->SetOppositeFacet(nullptr);
            }
        }
    }
    // Swapping with an empty vector frees the memory, which clear() would keep reserved.
    std::vector<Record>().swap(m_records);
}

// 2D section.

int hvpexReserveSec2D::CountSectionEdges(const hvpexPtrArray& bodies) {
    int n = 0;
    for (int b = 0; b < bodies.GetCount(); ++b)
        ForEachSectionEdge(BodyAt(bodies, b), [&](hvpexEdge&) { ++n; });
    return n;
}

void hvpexReserveSec2D::Save(const hvpexPtrArray& bodies) {
    m_records.clear();
    m_bodyCounts.clear();
    m_records.reserve(CountSectionEdges(bodies));
    for (int b = 0; b < bodies.GetCount(); ++b) {
        // The growth of the list gives this body's share: bodies with 4 and 6 edges store the
        // counts 4 and 6.
        size_t before = m_records.size();
        ForEachSectionEdge(BodyAt(bodies, b), [&](hvpexEdge& e) {
            m_records.push_back({e.GetThickness(), e.GetContactDistance()});
        });
        m_bodyCounts.push_back(static_cast<int>(m_records.size() - before));
    }
}

int hvpexReserveSec2D::Recut(const hvpexPtrArray& bodies, const hvpexVec3& point, const hvpexVec3& normal,
                             double size) {
    // Measures as well as cuts, so that edges without a saved value still carry a result of the
    // new cut.
    return CutBodies(bodies, point, normal, size, true);
}

void hvpexReserveSec2D::Restore(const hvpexPtrArray& bodies) {
    size_t first = 0;
    int n = std::min(bodies.GetCount(), static_cast<int>(m_bodyCounts.size()));
    for (int b = 0; b < n; ++b) {
        // Per body, so that a body with fewer edges than before does not shift the values of the next.
        size_t end = first + m_bodyCounts[b], next = first;
        ForEachSectionEdge(BodyAt(bodies, b), [&](hvpexEdge& e) {
            if (next >= end) return;
            e.SetThickness(m_records[next].thickness);
            e.SetContactDistance(m_records[next].contact);
            ++next;
        });
        // Moves on by the saved count, not by the edges written. If the first body saved 4 records
        // and now has 3 edges, the next body still starts at record 4.
        first = end;
    }
    std::vector<Record>().swap(m_records);
    m_bodyCounts.clear();
}

// 3D section.

int hvpexReserveSec3D::CountSectionFacets(const hvpexPtrArray& bodies, int* faceCount) {
    int facets = 0, faces = 0;
    for (int b = 0; b < bodies.GetCount(); ++b) {
        hvpexLibBody* body = BodyAt(bodies, b);
        faces += body->GetSectionFaceCount();
        for (int f = 0; f < body->GetSectionFaceCount(); ++f)
            facets += body->GetSectionFace(f)->GetFacetCount();
    }
    // Callers that need only the facet total may pass null.
    if (faceCount) *faceCount = faces;
    return facets;
}

void hvpexReserveSec3D::Save(const hvpexPtrArray& bodies) {
    int faces = 0;
    m_records.clear();
    m_faceCounts.clear();
    m_bodyFaces.clear();
    m_records.reserve(CountSectionFacets(bodies, &faces));
    m_faceCounts.reserve(faces);
    for (int b = 0; b < bodies.GetCount(); ++b) {
        hvpexLibBody* body = BodyAt(bodies, b);
        for (int f = 0; f < body->GetSectionFaceCount(); ++f) {
            hvpexSectionFace* face = body->GetSectionFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet* facet = face->GetFacet(k);
                Record r;
                // The corners are copied by value because the facets they belong to are removed at
                // the end of this body's turn.
                for (int c = 0; c < 3; ++c)
                    r.corners[c] = facet->GetVertex(c)->Position();
                r.thickness = facet->GetThickness();
                m_records.push_back(r);
            }
            m_faceCounts.push_back(face->GetFacetCount());
        }
        // The face count must be taken before ClearSectionFaces, which would leave nothing to
        // count.
        m_bodyFaces.push_back(body->GetSectionFaceCount());
        body->ClearSectionFaces();
    }
}

int hvpexReserveSec3D::Recut(const hvpexPtrArray& bodies, const hvpexVec3& point, const hvpexVec3& normal,
                             double size) {
    // Only cuts: the saved facets already hold both mesh and thickness, and Restore puts them on
    // the new faces.
    return CutBodies(bodies, point, normal, size, false);
}

// Rebuilds the saved facets on the section faces now present. Since Save removed the old faces,
// nothing is written unless a cut has made new ones.
void hvpexReserveSec3D::Restore(const hvpexPtrArray& bodies) {
    size_t record = 0, faceSlot = 0;
    int id = 0;
    int n = std::min(bodies.GetCount(), static_cast<int>(m_bodyFaces.size()));
    for (int b = 0; b < n; ++b) {
        hvpexLibBody* body = BodyAt(bodies, b);
        int saved = m_bodyFaces[b];
        // Saved faces with no counterpart are skipped but still counted. With face counts 10, 6
        // and 8 and two faces in the first body, a recut giving it just one writes 10 facets, yet
        // the second body correctly starts at record 16.
        int present = std::min(saved, body->GetSectionFaceCount());
        for (int f = 0; f < saved; ++f) {
            int count = m_faceCounts[faceSlot + f];
            if (f < present) {
                hvpexSectionFace* face = body->GetSectionFace(f);
                for (int k = 0; k < count; ++k) {
                    const Record& r = m_records[record + k];
                    hvpexLibVertex* v[3];
                    for (int c = 0; c < 3; ++c)
                        v[c] = face->AddVertex(r.corners[c].x, r.corners[c].y, r.corners[c].z, 0);
                    if (hvpexLibFacet* facet = face->AddFacet(v[0], v[1], v[2], id, 0))
                        facet->SetThickness(r.thickness);
                    // Runs on across faces and bodies, and also advances when AddFacet returns
                    // null, so a facet that was not made leaves a gap in the numbers.
                    ++id;
                }
                face->RelinkVertices();
            }
            record += count;
        }
        faceSlot += saved;
    }
    std::vector<Record>().swap(m_records);
    m_faceCounts.clear();
    m_bodyFaces.clear();
}

// The caller owns the object. Each number has to agree with IsType of the class made for it,
// because RestoreResults finds a stored snapshot that way.
hvpexReserveData* hvpexCreateReserveData(int type) {
    switch (type) {
    case 0:
        return new hvpexReserveTck;
    case 1:
        return new hvpexReserveSec2D;
    case 2:
        return new hvpexReserveSec3D;
    default:
        return nullptr;
    }
}
