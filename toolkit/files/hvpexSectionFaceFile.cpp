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

constexpr size_t kSectionFaceSize = 12;
constexpr size_t kFacetSize = 72;
constexpr size_t kPositionSize = 24;

int LocalIndex(hvpexLibFace* face, hvpexLibVertex* v) {
    int n = face->GetVertexCount();
    int id = v->GetId();
    if (id >= 0 && id < n && face->GetLocalVertex(id) == v) return id;
    for (int i = 0; i < n; ++i)
        if (face->GetLocalVertex(i) == v) return i;
    return -1;
}

void WriteEmptyLoop(hvpexFileOut& out) {
    uint8_t b[12] = {};
    out.Bytes(b, sizeof b);
}

} // namespace

int hvpexSectionFace::WriteToFile(hvpexPayloadWriter& w, hvpexFacetNumbering& bodyFacets) {
    hvpexFileOut& out = *w.out;
    const bool meshed = w.mode == 2;
    int points = meshed ? GetVertexCount() : 0;
    int facets = meshed ? GetFacetCount() : 0;
    uint8_t h[kSectionFaceSize];
    PutI32(h, 0, GetInnerLoopCount());
    PutI32(h, 4, points);
    PutI32(h, 8, facets);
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
        std::memset(b, 0, sizeof b);
        for (int c = 0; c < 3; ++c) {
            int vi = LocalIndex(this, f->GetVertex(c));
            if (vi < 0) return 0;
            PutI32(b, 4 * c, vi);
        }
        PutF64(b, 16, f->GetThickness());
        int oppId = -1, oppFace = -1;
        bodyFacets.Find(f->GetOppositeFacet(), &oppId, &oppFace);
        PutI32(b, 24, oppId);
        PutI32(b, 28, oppFace);
        out.Bytes(b, sizeof b);
    }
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
    int32_t innerCount = GetI32(h, 0), pointCount = GetI32(h, 4), facetCount = GetI32(h, 8);
    if (!in.CanHold(pointCount, sz[hvpexSizePosition])) return 0;
    std::vector<hvpexVec3> points(static_cast<size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i) {
        uint8_t p[kPositionSize] = {};
        if (!in.Record(sz[hvpexSizePosition], p, sizeof p)) return 0;
        points[i] = hvpexVec3(GetF64(p, 0), GetF64(p, 8), GetF64(p, 16));
    }
    if (!in.CanHold(facetCount, sz[hvpexSizeFacet])) return 0;
    std::vector<uint8_t> records(static_cast<size_t>(facetCount) * kFacetSize);
    for (int k = 0; k < facetCount; ++k)
        if (!in.Record(sz[hvpexSizeFacet], records.data() + static_cast<size_t>(k) * kFacetSize, kFacetSize))
            return 0;

    const bool edges = r.mode == 1;
    auto readLoop = [&](std::unique_ptr<hvpexLoop>& loop) {
        loop = std::make_unique<hvpexLoop>();
        return edges ? loop->ReadEdges(r) : loop->ReadPoints(r);
    };
    std::unique_ptr<hvpexLoop> outer;
    if (!readLoop(outer)) return 0;
    SetOuterLoop(outer.release());
    const int64_t loopSize = sz[edges ? hvpexSizeEdgeLoop : hvpexSizePointLoop];
    if (!in.CanHold(innerCount, loopSize)) return 0;
    for (int i = 0; i < innerCount; ++i) {
        std::unique_ptr<hvpexLoop> inner;
        if (!readLoop(inner)) return 0;
        AddInnerLoop(inner.release());
    }

    if (r.mode == 2) {
        std::vector<hvpexLibVertex*> vertices(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            vertices[i] = AddVertex(points[i].x, points[i].y, points[i].z, 0);
        for (int k = 0; k < facetCount; ++k) {
            const uint8_t* b = records.data() + static_cast<size_t>(k) * kFacetSize;
            int32_t c[3] = {GetI32(b, 0), GetI32(b, 4), GetI32(b, 8)};
            for (int32_t ci : c)
                if (ci < 0 || ci >= pointCount) return 0;
            hvpexLibFacet* f =
                AddFacet(vertices[c[0]], vertices[c[1]], vertices[c[2]], r.sectionFacetCounter, 0);
            if (!f) return 0;
            ++r.sectionFacetCounter;
            f->SetThickness(GetF64(b, 16));
            hvpexLibFacet* opposite = nullptr;
            if (!hvpexResolveFacet(r, GetBody(), GetI32(b, 28), GetI32(b, 24), &opposite)) return 0;
            f->SetOppositeFacet(opposite);
        }
    }
    m_lastSize = size;
    RelinkVertices();
    return 1;
}
