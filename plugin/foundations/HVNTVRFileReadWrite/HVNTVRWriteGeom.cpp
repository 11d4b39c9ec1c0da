/*
 * Writes a geometry tree depth first: each record goes out before the items it counts, between a
 * begin and an end tag. The first failure is remembered in the writer and turns later writes into
 * no-ops, so the result needs checking only once, at the end. A failed call can therefore leave a
 * partial file behind.
 */
#include "HVNTVRWriteGeom.h"

#include <cstdio>
#include <sys/stat.h>
#include <cstring>

#include "HVNTVRDeleteFiles.h"
#include "HVNTVRGeomTags.h"

namespace {

// Does not own the stream; WriteGeomFile closes it.
class Writer {
public:
    explicit Writer(std::FILE* f) : m_f(f) {}
    void Put(const void* data, size_t size) {
        // Empty blocks are skipped, so a zero count writes nothing and its data pointer is not
        // used.
        if (m_ok && size > 0 && std::fwrite(data, 1, size, m_f) != size) m_ok = false;
    }
    void Tag(const char* text, size_t width) {
        // The width may be at most 16. Copying at most width - 1 characters keeps a NUL at the
        // end, and the zeroed buffer pads shorter tags.
        char field[16] = {};
        std::strncpy(field, text, width - 1);
        Put(field, width);
    }
    void Fail() { m_ok = false; }
    bool Ok() const { return m_ok; }

private:
    std::FILE* m_f;
    bool m_ok = true;
};

void WriteParts(Writer& w, HVNTVRDataGeom& data) {
    w.Put(&data.record, sizeof data.record);
    if (data.record.partCount > data.m_parts.GetCount()) return w.Fail();
    for (int p = 0; p < data.record.partCount && w.Ok(); ++p) {
        HVNTVRGeomPart& part = data.m_parts.Get()[p];
        w.Put(&part.record, sizeof part.record);
        if (part.record.bodyCount > part.m_bodies.GetCount()) return w.Fail();
        for (int b = 0; b < part.record.bodyCount && w.Ok(); ++b) {
            HVNTVRGeomBody& body = part.m_bodies.Get()[b];
            w.Put(&body.record, sizeof body.record);
            if (body.record.faceCount > body.m_faces.GetCount()) return w.Fail();
            for (int f = 0; f < body.record.faceCount && w.Ok(); ++f) {
                HVNTVRGeomFace& face = body.m_faces.Get()[f];
                const tvStructGeomFace& r = face.record;
                // Checked before the face record is written. A negative count would turn into a
                // huge size in the multiplications below.
                if (r.vertexCount < 0 || r.facetCount < 0 || r.vertexCount > face.m_vertices.GetCount() ||
                    r.facetCount > face.m_facets.GetCount())
                    return w.Fail();
                w.Put(&r, sizeof r);
                // Vertices come before facets: a face with 4 vertices and 2 facets writes its
                // record, 4 vertex records and then 2 facet records.
                w.Put(face.m_vertices.Get(), sizeof(tvStructGeomVertex) * r.vertexCount);
                w.Put(face.m_facets.Get(), sizeof(tvStructGeomFacet) * r.facetCount);
            }
        }
    }
}

} // namespace

unsigned char HVNTVRWriteGeom::WriteGeomFile(const char* path, HVNTVRDataGeom* data) {
    if (!path) return 0;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return 0;
    // Only a file of our own goes on the deletion list, never a device or pipe the path may name.
    struct stat st {};
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) HVNTVRDeleteFiles::MarkFileForDeletion(path);
    Writer w(f);
    w.Tag(kGeomVersion, kGeomVersionWidth);
    w.Tag(kGeomBegin, kGeomTagWidth);
    if (data) WriteParts(w, *data);
    w.Tag(kGeomEnd, kGeomTagWidth);
    // Closing flushes the buffer and can be the first call to report a full disk, so its result
    // counts too.
    const bool closed = std::fclose(f) == 0;
    return w.Ok() && closed ? 1 : 0;
}
