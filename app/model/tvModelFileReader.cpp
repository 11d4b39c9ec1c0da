/*
 * Builds library bodies, faces and facets from a model file in one forward pass. Reading descends
 * from the common record through parts and bodies to faces, and each level hands any result but Ok
 * straight up. All levels share one ByteSource, whose position and remaining byte count move
 * together, so records must be consumed in file order even when their contents are not needed. The
 * header reader takes a shorter route over the same source and touches no library.
 */
#include "tvModelFileReader.h"

#include "hvpexFaceSurface.h"
#include "hvpexImpExpCodec.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibrary.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace hvpexCodec;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads from an open file and knows how many bytes are left, so that counts can be checked before use.
class ByteSource {
public:
    // The size is found by seeking to the end and back. If that fails the count stays 0, so a
    // later read of one byte or more is refused although the file is open.
    explicit ByteSource(const std::string& path) : m_file(std::fopen(path.c_str(), "rb")) {
        if (!m_file) return;
        if (std::fseek(m_file.get(), 0, SEEK_END) == 0) {
            long size = std::ftell(m_file.get());
            if (size >= 0) m_left = static_cast<unsigned long long>(size);
        }
        std::rewind(m_file.get());
    }
    bool IsOpen() const { return m_file != nullptr; }
    unsigned long long Left() const { return m_left; }

    bool Read(void* out, size_t n) {
        // The budget is tested before the file is touched and lowered only after a full read. A
        // short read may have moved the file position without lowering the count, so the caller
        // must give up after false.
        if (n > m_left || std::fread(out, 1, n, m_file.get()) != n) return false;
        m_left -= n;
        return true;
    }
    bool Skip(size_t n) {
        if (n > m_left || std::fseek(m_file.get(), static_cast<long>(n), SEEK_CUR) != 0) return false;
        m_left -= n;
        return true;
    }
    // True when the next read finds the end of the file (the size is checked and the read tried).
    bool AtEnd() {
        unsigned char extra;
        return m_left == 0 && std::fread(&extra, 1, 1, m_file.get()) == 0;
    }

private:
    std::unique_ptr<std::FILE, FileCloser> m_file;
    unsigned long long m_left = 0;
};

// A tag field equals the tag when the text inside its width (zero-ended or not) is the tag exactly.
bool TagIs(const uint8_t field[kTvTagWidth], const char* tag) {
    // The tag must not be longer than the field, or the comparison would run past it. With the
    // seven-letter begin tag, field[7] must be 0, so a longer word that merely starts with the tag
    // is refused.
    size_t n = std::strlen(tag);
    return std::memcmp(field, tag, n) == 0 && (n == kTvTagWidth || field[n] == 0);
}

// A count read from the file: above 0 and small enough that `count` records of `size` bytes fit in the
// bytes left.
bool CountFits(int32_t count, size_t size, unsigned long long left) {
    // Dividing avoids the overflow that multiplying count by size could bring. With 100 bytes left
    // and 12-byte records the limit is 8: a count of 8 passes and 9 does not. The sign is tested
    // first because a negative count would turn into a huge unsigned one.
    return count > 0 && static_cast<unsigned long long>(count) <= left / size;
}

class ModelFileReader {
public:
    ModelFileReader(ByteSource& in, hvpexLibrary& library, const tvModelProgressFn& progress)
        : m_in(in), m_library(library), m_progress(progress) {}

    tvModelReadResult Read() {
        uint8_t tag[kTvTagWidth];
        if (!m_in.Skip(kTvVersionWidth) || !m_in.Read(tag, sizeof tag)) return tvModelReadResult::BadGeometry;
        if (!TagIs(tag, kTvBeginTag)) return tvModelReadResult::InvalidData;

        uint8_t common[kTvCommonSize];
        if (!m_in.Read(common, sizeof common)) return tvModelReadResult::BadGeometry;
        // The part count is the last four bytes of the 136-byte common record.
        int32_t partCount = GetI32(common, 132);
        if (!CountFits(partCount, kTvPartSize, m_in.Left())) return tvModelReadResult::BadGeometry;

        for (int32_t p = 0; p < partCount; ++p) {
            tvModelReadResult r = ReadPart();
            if (r != tvModelReadResult::Ok) return r;
        }

        // A file that stops before a whole end tag is reported like a wrong tag, unlike the short
        // reads above.
        if (!m_in.Read(tag, sizeof tag)) return tvModelReadResult::InvalidData;
        if (!TagIs(tag, kTvEndTag)) return tvModelReadResult::InvalidData;
        return m_in.AtEnd() ? tvModelReadResult::Ok : tvModelReadResult::Failed;
    }

private:
    tvModelReadResult ReadPart() {
        uint8_t record[kTvPartSize];
        if (!m_in.Read(record, sizeof record)) return tvModelReadResult::BadGeometry;
        int32_t bodyCount = GetI32(record, 0);
        if (!CountFits(bodyCount, kTvBodySize, m_in.Left())) return tvModelReadResult::BadGeometry;
        for (int32_t b = 0; b < bodyCount; ++b) {
            // The body enters the library before its record is read, so a failure in ReadBody
            // leaves it there, possibly without faces.
            hvpexLibBody* body = m_library.AddBody(b, nullptr, nullptr, 1.0);
            if (!body) return tvModelReadResult::Failed;
            tvModelReadResult r = ReadBody(*body, bodyCount);
            if (r != tvModelReadResult::Ok) return r;
        }
        return tvModelReadResult::Ok;
    }

    tvModelReadResult ReadBody(hvpexLibBody& body, int32_t bodyCount) {
        uint8_t record[kTvBodySize];
        if (!m_in.Read(record, sizeof record)) return tvModelReadResult::BadGeometry;
        int32_t faceCount = GetI32(record, 48);
        if (!CountFits(faceCount, kTvFaceSize, m_in.Left())) return tvModelReadResult::BadGeometry;
        // The bar's total as the CAD side has always measured it; the percent is clamped where it is shown.
        const int total = static_cast<int>(std::min<long long>(1LL * faceCount * bodyCount, INT32_MAX));
        for (int32_t f = 0; f < faceCount; ++f) {
            tvModelReadResult r = ReadFace(body, f);
            if (r != tvModelReadResult::Ok) return r;
            ++m_facesRead;
            // Asked only once the face is complete, so cancelling does not leave a face half
            // filled.
            if (m_progress && !m_progress(m_facesRead, total)) return tvModelReadResult::Cancelled;
        }
        return tvModelReadResult::Ok;
    }

    // The face is added first and filled in file order: surface record, vertex list, facet list.
    // Vertices reach the body only through the facets that name them; one that no facet uses is
    // not added.
    tvModelReadResult ReadFace(hvpexLibBody& body, int32_t id) {
        hvpexLibFace* face = body.AddFace(id, 0);
        if (!face) return tvModelReadResult::Failed;
        uint8_t record[kTvFaceSize];
        if (!m_in.Read(record, sizeof record)) return tvModelReadResult::BadGeometry;
        hvpexFaceSurface surface;
        DecodeSurface(record, surface);
        face->SetSurface(surface);
        int32_t vertexCount = GetI32(record, 80);
        int32_t facetCount = GetI32(record, 84);
        if (!CountFits(vertexCount, kTvVertexSize, m_in.Left())) return tvModelReadResult::BadGeometry;
        // Facets may use only what the vertices leave. With 100 bytes left, 4 vertices take 48,
        // and the remaining 52 allow 4 facets. The subtraction cannot wrap because the check
        // before it proved that the vertices fit.
        if (!CountFits(facetCount, kTvFacetSize, m_in.Left() - 1ULL * vertexCount * kTvVertexSize))
            return tvModelReadResult::BadGeometry;

        // Sized only after both counts have passed, so a corrupt count cannot ask for more memory
        // than the file has bytes.
        m_bytes.resize(static_cast<size_t>(vertexCount) * kTvVertexSize);
        if (!m_in.Read(m_bytes.data(), m_bytes.size())) return tvModelReadResult::BadGeometry;
        m_positions.resize(static_cast<size_t>(vertexCount) * 3);
        // Coordinates lie flat, three to a vertex: the y of vertex 2 is value 7, read from byte
        // 28.
        for (size_t i = 0; i < m_positions.size(); ++i)
            m_positions[i] = GetF32(m_bytes.data(), 4 * i);

        m_bytes.resize(static_cast<size_t>(facetCount) * kTvFacetSize);
        if (!m_in.Read(m_bytes.data(), m_bytes.size())) return tvModelReadResult::BadGeometry;
        for (int32_t t = 0; t < facetCount; ++t) {
            hvpexLibVertex* corner[3];
            for (int k = 0; k < 3; ++k) {
                int32_t index = GetI32(m_bytes.data(), kTvFacetSize * t + 4 * k);
                // Must come before the index is used on m_positions. Facets already added to this
                // face stay when a later one fails here.
                if (index < 0 || index >= vertexCount) return tvModelReadResult::BadGeometry;
                const float* p = &m_positions[3 * static_cast<size_t>(index)];
                corner[k] = body.AddVertex(p[0], p[1], p[2], 0);
            }
            // Reversed, so that the facet's normal points into the material.
            if (face->AddFacet(corner[2], corner[1], corner[0], m_nextFacetId, 0)) ++m_nextFacetId;
        }
        return tvModelReadResult::Ok;
    }

    ByteSource& m_in;
    hvpexLibrary& m_library;
    const tvModelProgressFn& m_progress;
    // Runs on through all bodies and parts, while the total passed beside it is worked out anew
    // for each body. In a part with bodies of 6 and 10 faces the total is 12 during the first and
    // 20 during the second.
    int m_facesRead = 0;
    // Raised only when AddFacet succeeds, so ids run without gaps through the file and a refused
    // facet does not end the reading.
    int m_nextFacetId = 0;
    std::vector<uint8_t> m_bytes;   // one face's raw records, reused
    std::vector<float> m_positions; // one face's vertices, reused
};

} // namespace

// Skips the begin tag without comparing it, so true means only that enough bytes were there.
bool tvReadModelHeader(const std::string& path, tvDocumentInfo* info) {
    ByteSource in(path);
    uint8_t bytes[tvDocumentInfo::kSize];
    if (!in.IsOpen() || !in.Skip(kTvVersionWidth + kTvTagWidth) || !in.Read(bytes, sizeof bytes))
        return false;
    if (info) info->Decode(bytes);
    return true;
}

tvModelReadResult tvReadModelFile(const std::string& path, hvpexLibrary& library,
                                  const tvModelProgressFn& progress) {
    ByteSource in(path);
    if (!in.IsOpen()) return tvModelReadResult::CannotOpen;
    return ModelFileReader(in, library, progress).Read();
}
