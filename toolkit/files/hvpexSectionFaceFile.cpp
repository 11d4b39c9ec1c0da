// Exchange-file records of a section face.
#include <cstring>
#include <memory>
#include <vector>

#include "hvpexImpExp.h"
#include "hvpexImpExpCodec.h"
#include "hvpexLibBody.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"

using namespace hvpexCodec;

namespace {

// Stores a section face as a header, its mesh points and facets, the outer loop and the inner
// loops. Mesh data is written only in mode 2; in other modes both counts are 0 and the loops
// follow the header directly. Facet corners index the points of this face, while opposite facets
// use the numbering of the body's facets. For that reason the reader needs the body's faces
// complete before it is called. It reads all records first and builds the mesh last.
constexpr size_t kSectionFaceSize = hvpexFileSectionFace::kSize;
constexpr size_t kFacetSize = hvpexFileFacet::kSize;
constexpr size_t kPositionSize = 24;

// Returns the position in this face's own vertex list, not in the body's. The id is a shortcut
// that must be confirmed by pointer, and -1 means the vertex is not listed.
int LocalIndex(hvpexLibFace* face, hvpexLibVertex* v) {
    int n = face->GetVertexCount();
    int id = v->GetId();
    if (id >= 0 && id < n && face->GetLocalVertex(id) == v) return id;
    for (int i = 0; i < n; ++i)
        if (face->GetLocalVertex(i) == v) return i;
    return -1;
}

// Stands in for a loop that is absent, so that the number of loops in the file still matches what
// the reader expects: one outer loop and as many inner ones as the header says.
void WriteEmptyLoop(hvpexFileOut& out) {
    uint8_t b[hvpexFileLoop::kSize];
    hvpexFileLoop().Encode(b);
    out.Bytes(b, sizeof b);
}

} // namespace

int hvpexSectionFace::WriteToFile(hvpexPayloadWriter& w, hvpexFacetNumbering& bodyFacets) {
    hvpexFileOut& out = *w.out;
    const bool meshed = w.mode == 2;
    int points = meshed ? GetVertexCount() : 0;
    int facets = meshed ? GetFacetCount() : 0;
    hvpexFileSectionFace head;
    head.innerLoopCount = GetInnerLoopCount();
    head.pointCount = points;
    head.facetCount = facets;
    uint8_t h[kSectionFaceSize];
    head.Encode(h);
    out.Bytes(h, sizeof h);
    uint8_t p[kPositionSize];
    for (int i = 0; i < points; ++i) {
        const hvpexVec3& v = GetLocalVertex(i)->Position();
        PutF64(p, 0, v.x);
        PutF64(p, 8, v.y);
        PutF64(p, 16, v.z);
        out.Bytes(p, sizeof p);
    }
    uint8_t b[kFacetSize];
    for (int k = 0; k < facets; ++k) {
        hvpexLibFacet* f = GetFacet(k);
        // Only the corners, the thickness and the opposite facet: every other field stays zero.
        hvpexFileFacet rec;
        for (int c = 0; c < 3; ++c) {
            int vi = LocalIndex(this, f->GetVertex(c));
            // The face fails to write if a corner is not in its list, since the file can name
            // corners only by index.
            if (vi < 0) return 0;
            rec.vertex[c] = vi;
        }
        rec.thickness = f->GetThickness();
        // Gives -1 for both numbers when there is no opposite facet in this body, which the reader
        // turns back into a null link.
        bodyFacets.Find(f->GetOppositeFacet(), &rec.oppositeFacet, &rec.oppositeFace);
        rec.Encode(b);
        out.Bytes(b, sizeof b);
    }
    // Section facets have a counter of their own that runs through the whole payload, apart from
    // the counter of body facets.
    w.sectionFacetCounter += facets;
    if (m_outer)
        m_outer->WriteToFile(out, w.mode);
    else
        WriteEmptyLoop(out);
    for (int i = 0; i < GetInnerLoopCount(); ++i) {
        hvpexLoop* loop = GetInnerLoop(i);
        if (loop)
            loop->WriteToFile(out, w.mode);
        else
            WriteEmptyLoop(out);
    }
    return out.Ok();
}

int hvpexSectionFace::ReadFromFile(hvpexPayloadReader& r, double size) {
    hvpexFileIn& in = *r.in;
    const int32_t* sz = r.sizes.size;
    uint8_t h[kSectionFaceSize] = {};
    if (!in.Record(sz[hvpexSizeSectionFace], h, sizeof h)) return 0;
    hvpexFileSectionFace head;
    head.Decode(h);
    int32_t innerCount = head.innerLoopCount, pointCount = head.pointCount, facetCount = head.facetCount;
    if (!in.CanHold(pointCount, sz[hvpexSizePosition])) return 0;
    std::vector<hvpexVec3> points(static_cast<size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i) {
        uint8_t p[kPositionSize] = {};
        if (!in.Record(sz[hvpexSizePosition], p, sizeof p)) return 0;
        points[i] = hvpexVec3(GetF64(p, 0), GetF64(p, 8), GetF64(p, 16));
    }
    if (!in.CanHold(facetCount, sz[hvpexSizeFacet])) return 0;
    // Kept as raw bytes because the loops come next in the file and the facets are built only
    // after them.
    std::vector<uint8_t> records(static_cast<size_t>(facetCount) * kFacetSize);
    for (int k = 0; k < facetCount; ++k)
        if (!in.Record(sz[hvpexSizeFacet], records.data() + static_cast<size_t>(k) * kFacetSize, kFacetSize))
            return 0;

    const bool edges = r.mode == 1;
    // The pointer owns the loop until it has been read in full, so a failed read frees it; release
    // then hands it to the face.
    auto readLoop = [&](std::unique_ptr<hvpexLoop>& loop) {
        loop = std::make_unique<hvpexLoop>();
        return edges ? loop->ReadEdges(r) : loop->ReadPoints(r);
    };
    std::unique_ptr<hvpexLoop> outer;
    if (!readLoop(outer)) return 0;
    SetOuterLoop(outer.release());
    const int64_t loopSize = sz[edges ? hvpexSizeEdgeLoop : hvpexSizePointLoop];
    // Checked after the outer loop is read, so that only the rest of the file counts as room for
    // the inner loops.
    if (!in.CanHold(innerCount, loopSize)) return 0;
    for (int i = 0; i < innerCount; ++i) {
        std::unique_ptr<hvpexLoop> inner;
        if (!readLoop(inner)) return 0;
        AddInnerLoop(inner.release());
    }

    // In other modes, points and facets found in the file have been read past to reach the loops,
    // but no mesh is built from them.
    if (r.mode == 2) {
        std::vector<hvpexLibVertex*> vertices(points.size());
        // The returned pointers are kept by file index, so the corners do not depend on how the
        // face orders its own vertices.
        for (size_t i = 0; i < points.size(); ++i)
            vertices[i] = AddVertex(points[i].x, points[i].y, points[i].z, 0);
        for (int k = 0; k < facetCount; ++k) {
            hvpexFileFacet rec;
            rec.Decode(records.data() + static_cast<size_t>(k) * kFacetSize);
            const int32_t* c = rec.vertex;
            // A corner index must lie between 0 and pointCount - 1, or the lookups below would go
            // outside the vector.
            for (int j = 0; j < 3; ++j)
                if (c[j] < 0 || c[j] >= pointCount) return 0;
            hvpexLibFacet* f =
                AddFacet(vertices[c[0]], vertices[c[1]], vertices[c[2]], r.sectionFacetCounter, 0);
            if (!f) return 0;
            // The next id is used up only by a facet that was added, and it carries on into the
            // next section face.
            ++r.sectionFacetCounter;
            f->SetThickness(rec.thickness);
            hvpexLibFacet* opposite = nullptr;
            // Can be resolved at once, unlike links between body facets, because the body has read
            // its own facets before its section faces.
            if (!hvpexResolveFacet(r, GetBody(), rec.oppositeFace, rec.oppositeFacet, &opposite)) return 0;
            f->SetOppositeFacet(opposite);
        }
    }
    // The size comes from the body's header and is the same for each section face read with it.
    m_lastSize = size;
    RelinkVertices();
    return 1;
}
