/*
 * Reads a geometry file, either whole into a toolkit library or only as far as its triangle count.
 * Both entry points open a Reader and check the header first. The full read then goes through
 * parts, bodies and faces in file order and ends at the closing tag. Since reading is strictly
 * sequential, each step depends on the one before having consumed exactly its own bytes. Bodies
 * added before a failure stay in the library.
 */
#include "HVNTVRReadGeom.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "HVNTVRGeomData.h"
#include "HVNTVRGeomTags.h"
#include "hvpexFaceSurface.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibrary.h"

namespace {

// Reads with a byte budget: no read or allocation goes beyond what the file still holds.
class Reader {
public:
    // The file size becomes the byte budget. If it cannot be found out the budget stays 0, and
    // every read of data fails.
    explicit Reader(const char* path) : m_f(path ? std::fopen(path, "rb") : nullptr) {
        if (m_f && std::fseek(m_f, 0, SEEK_END) == 0) {
            long size = std::ftell(m_f);
            m_left = size > 0 ? static_cast<size_t>(size) : 0;
            std::rewind(m_f);
        }
    }
    ~Reader() {
        if (m_f) std::fclose(m_f);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool IsOpen() const { return m_f != nullptr; }
    bool Get(void* out, size_t size) {
        // The budget is checked before the file is touched, and is reduced only after a complete
        // read.
        if (size > m_left || std::fread(out, 1, size, m_f) != size) return false;
        m_left -= size;
        return true;
    }
    // True when count records of this size can still follow.
    bool Holds(long long count, size_t size) const {
        // Dividing the budget avoids an overflow that multiplying count by size could cause. With
        // 100 bytes left and records of 12 bytes, 8 are accepted and 9 are not.
        return count >= 0 && static_cast<unsigned long long>(count) <= m_left / size;
    }
    // The text of a fixed-width field equals the tag, without regard to case.
    bool Tag(const char* tag, size_t width) {
        // The width must not exceed these 16 bytes; the widest field in use has 15.
        char field[16] = {};
        if (!Get(field, width)) return false;
        // The last byte of the field is overwritten with the terminator, so a field of width 10
        // compares at most 9 characters.
        field[width - 1 < sizeof field - 1 ? width - 1 : sizeof field - 1] = '\0';
        return strcasecmp(field, tag) == 0;
    }

private:
    std::FILE* m_f;
    size_t m_left = 0;
};

bool Header(Reader& r) {
    // The order matters, because each Tag call moves the file on by its width.
    return r.Tag(kGeomVersion, kGeomVersionWidth) && r.Tag(kGeomBegin, kGeomTagWidth);
}

// One face's records into the toolkit face; false on a short file or a vertex index outside the face.
bool ReadFace(Reader& r, hvpexLibBody* body, hvpexLibFace* face, const tvStructGeomFace& rec, int& facetId) {
    if (rec.vertexCount < 0 || rec.facetCount < 0) return false;
    // Checked before the vector is sized, so that a wrong count cannot ask for more memory than
    // the file could fill.
    if (!r.Holds(rec.vertexCount, sizeof(tvStructGeomVertex))) return false;
    std::vector<tvStructGeomVertex> vertices(static_cast<size_t>(rec.vertexCount));
    if (!r.Get(vertices.data(), vertices.size() * sizeof(tvStructGeomVertex))) return false;
    if (!r.Holds(rec.facetCount, sizeof(tvStructGeomFacet))) return false;
    std::vector<tvStructGeomFacet> facets(static_cast<size_t>(rec.facetCount));
    if (!r.Get(facets.data(), facets.size() * sizeof(tvStructGeomFacet))) return false;
    for (const tvStructGeomFacet& t : facets) {
        hvpexLibVertex* w[3];
        for (int k = 0; k < 3; ++k) {
            // Indices are local to the face and start at 0, so vertexCount itself is already out
            // of range.
            if (t.v[k] < 0 || t.v[k] >= rec.vertexCount) return false;
            const tvStructGeomVertex& v = vertices[t.v[k]];
            w[k] = body->AddVertex(v.x, v.y, v.z, 0);
            if (!w[k]) return false;
        }
        // The file's triangles face out of the material, the toolkit's facets into it.
        if (face->AddFacet(w[2], w[1], w[0], facetId, 0)) ++facetId;
    }
    return true;
}

// Goes down through the nested records, each giving the count of the next level. A missing record,
// an impossible count or an element the toolkit cannot make ends the read with false.
bool ReadBodies(Reader& r, hvpexLibrary* library) {
    tvStructGeomCommonData common;
    if (!r.Get(&common, sizeof common) || common.partCount <= 0) return false;
    // Runs on through all faces, bodies and parts, so facet ids do not start again with each face.
    int facetId = 0;
    bool anyFace = false;
    for (int p = 0; p < common.partCount; ++p) {
        tvStructGeomPart part;
        if (!r.Get(&part, sizeof part) || !r.Holds(part.bodyCount, sizeof(tvStructGeomBody))) return false;
        for (int b = 0; b < part.bodyCount; ++b) {
            tvStructGeomBody bodyRec;
            if (!r.Get(&bodyRec, sizeof bodyRec) || !r.Holds(bodyRec.faceCount, sizeof(tvStructGeomFace)))
                return false;
            hvpexLibBody* body = library->AddBody(b, nullptr, nullptr, 1.0);
            if (!body) return false;
            for (int f = 0; f < bodyRec.faceCount; ++f) {
                tvStructGeomFace rec;
                if (!r.Get(&rec, sizeof rec)) return false;
                hvpexLibFace* face = body->AddFace(f, 0);
                if (!face) return false;
                // The face record's first 80 bytes are the toolkit's surface record, handed over unchanged.
                hvpexFaceSurface surface;
                for (int k = 0; k < 3; ++k) {
                    surface.axis[k] = rec.axis[k];
                    surface.centre[k] = rec.axisPoint[k];
                }
                surface.radius = rec.radius;
                surface.spineRadius = rec.secondRadius;
                surface.type = rec.kind;
                surface.group = rec.group;
                surface.scaleSwitch = rec.selected;
                surface.sameSurfaceFlag = rec.side;
                face->SetSurface(surface);
                if (!ReadFace(r, body, face, rec, facetId)) return false;
                anyFace = true;
            }
        }
    }
    // A file that is well formed but has no face counts as a failure.
    return anyFace;
}

} // namespace

unsigned char HVNTVRReadGeom::ReadGeomFile(const char* path, hvpexLibrary* library) {
    Reader r(path);
    if (!r.IsOpen() || !library || !Header(r)) return 0;
    if (!ReadBodies(r, library)) return 0;
    // Success needs the closing tag right after the last face, which shows that the counts matched
    // the data.
    return r.Tag(kGeomEnd, kGeomTagWidth) ? 1 : 0;
}

// Reads no further than the common record, so the count is the one stated there and is not
// compared with the facets. On failure count keeps its old value.
unsigned char HVNTVRReadGeom::ReadNumTriangles(const char* path, int& count) {
    Reader r(path);
    if (!r.IsOpen() || !Header(r)) return 0;
    tvStructGeomCommonData common;
    // An accepted header with a short common record gives no count.
    if (!r.Get(&common, sizeof common)) return 0;
    count = common.triangleCount;
    return 1;
}
