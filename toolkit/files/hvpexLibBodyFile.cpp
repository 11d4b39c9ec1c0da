// Exchange-file records of a body and its faces.
#include <algorithm>
#include <cstring>

#include "hvpexFaceSurface.h"
#include "hvpexImpExp.h"
#include "hvpexImpExpCodec.h"
#include "hvpexLibBody.h"
#include "hvpexSectionFace.h"
#include "kdTree.h"

using namespace hvpexCodec;

namespace {

// Stores a body as one header, its vertex positions, its faces with their facets, and its section
// faces, and rebuilds it in that order. Facets carry no id in the file: their number is their
// place in the payload, counted by a running counter that writer and reader must advance alike.
// Links between opposite facets are written as such numbers. The reader turns them back into
// pointers once the faces of the body are read, and only then reads the section faces, whose
// facets refer to the same numbers.
constexpr size_t kBodySize = hvpexFileBody::kSize;
constexpr size_t kFacetSize = hvpexFileFacet::kSize;
constexpr size_t kPositionSize = 24;
constexpr size_t kSurfaceSize = 80;

// Position of the vertex in the list, through its id when that holds; -1 when it is not listed.
template <class Owner> int VertexIndex(Owner* owner, int count, hvpexLibVertex* v) {
    // An id is only a hint for the position, so it counts only when the list really holds this
    // vertex there. Otherwise a linear search decides, at a cost that grows with the vertex count
    // for each corner.
    int id = v->GetId();
    if (id >= 0 && id < count && owner->GetVertexAt(id) == v) return id;
    for (int i = 0; i < count; ++i)
        if (owner->GetVertexAt(i) == v) return i;
    return -1;
}

// Lets VertexIndex, which calls GetVertexAt, search the vertex list of a body.
struct BodyVertices {
    hvpexLibBody* body;
    hvpexLibVertex* GetVertexAt(int i) const { return body->GetVertex(i); }
};

} // namespace

// ---- numbering ----

hvpexFacetNumbering::hvpexFacetNumbering(hvpexLibBody* body, int first) : m_body(body), m_first(first) {
    for (int i = 0; i < body->GetFaceCount(); ++i) {
        // Each face gets the number of facets in the faces before it: faces of 4, 6 and 2 facets
        // get the bases 0, 4 and 10, and the total is 12.
        m_faceBase.push_back(m_total);
        m_total += body->GetFace(i)->GetFacetCount();
    }
}

// The id is tried as an index first and confirmed by pointer; a face whose id differs from its
// position is found by the search.
int hvpexFacetNumbering::FaceIndex(const hvpexLibFace* face) const {
    int id = face->Id();
    if (id >= 0 && id < m_body->GetFaceCount() && m_body->GetFace(id) == face) return id;
    for (int i = 0; i < m_body->GetFaceCount(); ++i)
        if (m_body->GetFace(i) == face) return i;
    return -1;
}

// Gives the payload number of a facet and the index of its face, or -1 for both when the facet is
// null or not part of this body. With m_first 100, a face base of 4 and the third facet of that
// face, the number is 100 + 4 + 2 = 106.
void hvpexFacetNumbering::Find(const hvpexLibFacet* facet, int* id, int* faceId) {
    *id = *faceId = -1;
    if (!facet || !facet->GetFace() || facet->GetFace()->GetBody() != m_body) return;
    hvpexLibFace* face = facet->GetFace();
    int fi = FaceIndex(face);
    if (fi < 0) return;
    int n = face->GetFacetCount();
    if (n == 0) return;
    // The distance from the first facet's id is the position only while ids in the face are
    // consecutive, so the next test confirms it by pointer. The subtraction is done in 64 bits so
    // that two distant ids cannot overflow.
    long long pos = static_cast<long long>(facet->Id()) - face->GetFacet(0)->Id();
    if (pos < 0 || pos >= n || face->GetFacet(static_cast<int>(pos)) != facet) {
        // The slow path sorts the facets of the whole body by pointer once and keeps the result
        // for later calls. Facets added or removed after that would not be seen, so the body must
        // not change while a numbering is in use.
        if (m_sorted.empty()) {
            m_sorted.reserve(m_total);
            for (int i = 0; i < m_body->GetFaceCount(); ++i)
                for (int k = 0; k < m_body->GetFace(i)->GetFacetCount(); ++k)
                    m_sorted.emplace_back(m_body->GetFace(i)->GetFacet(k), m_faceBase[i] + k);
            std::sort(m_sorted.begin(), m_sorted.end());
        }
        // Stored indexes start at 0, so the pair with -1 sorts just before the entry of this facet
        // and lower_bound lands on it.
        auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), std::make_pair(facet, -1));
        if (it == m_sorted.end() || it->first != facet) return;
        *id = m_first + it->second;
        *faceId = fi;
        return;
    }
    *id = m_first + m_faceBase[fi] + static_cast<int>(pos);
    *faceId = fi;
}

// ---- writing ----

int hvpexLibFace::WriteToFile(hvpexPayloadWriter& w, hvpexFacetNumbering& numbering) {
    hvpexFileOut& out = *w.out;
    hvpexLibBody* body = GetBody();
    int vertexCount = body->GetVertexCount();
    BodyVertices vertices{body};
    out.Int(GetFacetCount());
    uint8_t b[kFacetSize];
    for (int k = 0; k < GetFacetCount(); ++k) {
        hvpexLibFacet* f = GetFacet(k);
        hvpexFileFacet rec;
        for (int c = 0; c < 3; ++c) {
            int vi = VertexIndex(&vertices, vertexCount, f->GetVertex(c));
            if (vi < 0) return 0; // a corner the body does not list cannot be stored
            rec.vertex[c] = vi;
        }
        rec.thickness = f->GetThickness();
        int oppId = -1, oppFace = -1;
        // An opposite facet in another body cannot be named by this body's ids: stored as none.
        numbering.Find(f->GetOppositeFacet(), &oppId, &oppFace);
        rec.oppositeFacet = oppId;
        rec.oppositeFace = oppFace;
        rec.contact = f->GetContactDistance();
        const hvpexVec3& m = f->MeasurePoint();
        rec.measurePoint[0] = m.x;
        rec.measurePoint[1] = m.y;
        rec.measurePoint[2] = m.z;
        // The flags are stored only along with an opposite facet that has a number in this body;
        // without one they are written as 0.
        rec.edgeFlag = oppId >= 0 ? f->GetEdgeFlag() : 0;
        rec.steepFlag = oppId >= 0 ? f->GetSteepFlag() : 0;
        rec.Encode(b);
        out.Bytes(b, sizeof b);
    }
    uint8_t s[kSurfaceSize];
    // A face without a surface still writes a default one, because the reader expects a surface
    // record after the facets of each face.
    EncodeSurface(GetSurface() ? *GetSurface() : hvpexFaceSurface(), s);
    out.Bytes(s, sizeof s);
    return out.Ok();
}

int hvpexLibBody::WriteToFile(hvpexPayloadWriter& w) {
    hvpexFileOut& out = *w.out;
    hvpexFileBody rec;
    rec.faceCount = GetFaceCount();
    rec.sectionFaceCount = GetSectionFaceCount();
    rec.vertexCount = GetVertexCount();
    hvpexBox box;
    GetBoundingBox(box);
    for (int i = 0; i < 6; ++i)
        rec.box[i] = box.m[i];
    // The header has room for one normal and one size, taken from the first section face; on
    // reading they are given to each section face of the body.
    if (GetSectionFaceCount() > 0) {
        hvpexVec3 n;
        GetSectionFace(0)->GetNormal(n);
        rec.normal[0] = n.x;
        rec.normal[1] = n.y;
        rec.normal[2] = n.z;
        rec.measureSize = GetSectionFace(0)->GetLastSize();
    }
    uint8_t b[kBodySize];
    rec.Encode(b);
    out.Bytes(b, sizeof b);
    uint8_t p[kPositionSize];
    for (int i = 0; i < GetVertexCount(); ++i) {
        const hvpexVec3& v = GetVertex(i)->Position();
        PutF64(p, 0, v.x);
        PutF64(p, 8, v.y);
        PutF64(p, 16, v.z);
        out.Bytes(p, sizeof p);
    }
    // Starts at the number of facets written by earlier bodies. The section faces below use the
    // same object, so their opposite facets get the numbers under which the body's facets were
    // just stored.
    hvpexFacetNumbering numbering(this, w.facetCounter);
    for (int i = 0; i < GetFaceCount(); ++i)
        if (!GetFace(i)->WriteToFile(w, numbering)) return 0;
    // Raised once per body, after its faces. Section facets are counted separately and do not
    // shift these numbers.
    w.facetCounter += numbering.Total();
    for (int i = 0; i < GetSectionFaceCount(); ++i)
        if (!GetSectionFace(i)->WriteToFile(w, numbering)) return 0;
    return out.Ok();
}

// ---- reading ----

int hvpexLibBody::ReadFromFile(hvpexPayloadReader& r) {
    hvpexFileIn& in = *r.in;
    const int32_t* sz = r.sizes.size;
    uint8_t b[kBodySize] = {};
    if (!in.Record(sz[hvpexSizeBody], b, sizeof b)) return 0;
    hvpexFileBody rec;
    rec.Decode(b);
    int faceCount = rec.faceCount, sectionCount = rec.sectionFaceCount, vertexCount = rec.vertexCount;
    // Counts from the file are compared with what the file can still hold before memory is
    // reserved for them.
    if (!in.CanHold(vertexCount, sz[hvpexSizePosition])) return 0;
    if (!in.CanHold(faceCount, static_cast<int64_t>(sz[hvpexSizeFacetCount]) + sz[hvpexSizeSurface]))
        return 0;
    if (!m_box) m_box = std::make_unique<hvpexBox>();
    for (int i = 0; i < 6; ++i)
        m_box->m[i] = rec.box[i];
    hvpexVec3 normal(rec.normal[0], rec.normal[1], rec.normal[2]);
    double size = rec.measureSize;

    // The file's vertex ids index this list; the positions are taken as they are, not merged.
    std::vector<hvpexLibVertex*> vertices(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        uint8_t p[kPositionSize] = {};
        if (!in.Record(sz[hvpexSizePosition], p, sizeof p)) return 0;
        // Corners are looked up through the local vector and not through m_vertices, which may
        // already hold vertices when the file is read into a present body.
        hvpexLibVertex* v = m_vertexStore.Make(i, GetF64(p, 0), GetF64(p, 8), GetF64(p, 16), 0);
        m_vertices.Add(v);
        vertices[i] = v;
    }
    // The hash no longer matches the list; AddVertex rebuilds it from the list when it is needed.
    m_hash.reset();

    r.bodyFacets.clear();
    // Entry i of bodyFacets is the facet numbered bodyFirstFacet + i, which hvpexResolveFacet
    // relies on.
    r.bodyFirstFacet = r.facetCounter;
    std::vector<int32_t> pairs; // opposite face id, opposite facet id per facet read
    std::vector<hvpexLibFacet*> read;
    const int64_t facetSize = sz[hvpexSizeFacet];
    for (int i = 0; i < faceCount; ++i) {
        uint8_t nb[4] = {};
        if (!in.Record(sz[hvpexSizeFacetCount], nb, sizeof nb)) return 0;
        int32_t n = GetI32(nb, 0);
        if (!in.CanHold(n, facetSize)) return 0;
        // The facet records are buffered because the surface follows them in the file, while a new
        // face is given its surface before its facets are built.
        std::vector<uint8_t> records(static_cast<size_t>(n) * kFacetSize);
        for (int k = 0; k < n; ++k) {
            uint8_t* fb = records.data() + static_cast<size_t>(k) * kFacetSize;
            // Files of 2.1 carry 64-byte facets: the flags stay 0.
            if (!in.Record(facetSize, fb, kFacetSize)) return 0;
        }
        uint8_t sb[kSurfaceSize];
        // Filled with the default surface first, so a shorter surface record leaves defaults and
        // not zeros in the fields it lacks.
        EncodeSurface(hvpexFaceSurface(), sb);
        if (!in.Record(sz[hvpexSizeSurface], sb, sizeof sb)) return 0;
        // A face already present keeps its surface; the one from the file is read past but not
        // applied.
        hvpexLibFace* face = GetFace(i);
        bool existing = face != nullptr;
        if (!face) {
            face = AddFace(i, 0);
            hvpexFaceSurface surface;
            DecodeSurface(sb, surface);
            face->SetSurface(surface);
        }
        // The counter advances for each record, even when the facet is already there, so that
        // later numbers still match the writer's.
        for (int k = 0; k < n; ++k, ++r.facetCounter) {
            hvpexFileFacet fr;
            fr.Decode(records.data() + static_cast<size_t>(k) * kFacetSize);
            // A facet already stored under this number is kept with its values and its opposite
            // link, and its record is ignored.
            hvpexLibFacet* f = existing ? face->GetFacetById(r.facetCounter) : nullptr;
            if (!f) {
                const int32_t* c = fr.vertex;
                for (int j = 0; j < 3; ++j)
                    if (c[j] < 0 || c[j] >= vertexCount) return 0;
                f = face->AddFacet(vertices[c[0]], vertices[c[1]], vertices[c[2]], r.facetCounter, 0);
                if (!f) return 0; // two corners on one vertex: not a facet any writer stores
                f->SetThickness(fr.thickness);
                f->SetContactDistance(fr.contact);
                f->SetMeasurePoint(hvpexVec3(fr.measurePoint[0], fr.measurePoint[1], fr.measurePoint[2]));
                f->SetEdgeFlag(fr.edgeFlag);
                f->SetSteepFlag(fr.steepFlag);
                // Only numbers are kept here, since the opposite facet may belong to a face that
                // is not read yet.
                pairs.push_back(fr.oppositeFace);
                pairs.push_back(fr.oppositeFacet);
                read.push_back(f);
            }
            // Reused facets are entered too; leaving one out would move the following entries away
            // from their numbers.
            r.bodyFacets.push_back(f);
        }
    }
    if (!ResolveOppositeFacets(r, read, pairs)) return 0;

    const int64_t loopSize = sz[r.mode == 1 ? hvpexSizeEdgeLoop : hvpexSizePointLoop];
    // A section face takes at least its own record and the header of its outer loop, which is
    // written even when there is no loop.
    if (!in.CanHold(sectionCount, static_cast<int64_t>(sz[hvpexSizeSectionFace]) + loopSize)) return 0;
    // Ids continue after the section faces the body already has: with 2 present, the first one
    // read gets id 2.
    int first = GetSectionFaceCount();
    for (int i = 0; i < sectionCount; ++i) {
        hvpexSectionFace* face = new hvpexSectionFace(first + i, this, normal, 0);
        AdoptSectionFace(face);
        if (!face->ReadFromFile(r, size)) return 0;
    }
    BuildTopology();
    return 1;
}

// The pairs list holds two numbers per facet, the face and then the facet: facet 3 uses entries 6
// and 7. A link that cannot be resolved fails the read.
int hvpexLibBody::ResolveOppositeFacets(hvpexPayloadReader& r, const std::vector<hvpexLibFacet*>& facets,
                                        const std::vector<int32_t>& pairs) {
    for (size_t i = 0; i < facets.size(); ++i) {
        hvpexLibFacet* opposite = nullptr;
        if (!hvpexResolveFacet(r, this, pairs[2 * i], pairs[2 * i + 1], &opposite)) return 0;
        facets[i]->SetOppositeFacet(opposite);
    }
    return 1;
}

// Face id -1 means no opposite facet and succeeds with a null result, while other ids must name a
// present face and a facet in it. With bodyFirstFacet 100, facet 106 is looked for in entry 6 of
// bodyFacets.
int hvpexResolveFacet(hvpexPayloadReader& r, hvpexLibBody* body, int faceId, int facetId,
                      hvpexLibFacet** out) {
    *out = nullptr;
    if (faceId == -1) return 1;
    hvpexLibFace* face = body->GetFace(faceId);
    if (!face) return 0;
    long long pos = static_cast<long long>(facetId) - r.bodyFirstFacet;
    hvpexLibFacet* f = nullptr;
    if (pos >= 0 && pos < static_cast<long long>(r.bodyFacets.size())) f = r.bodyFacets[pos];
    // The entry counts only if its face and id both agree; otherwise the face is searched by id.
    if (!f || f->GetFace() != face || f->Id() != facetId) f = face->GetFacetById(facetId);
    if (!f) return 0;
    *out = f;
    return 1;
}
