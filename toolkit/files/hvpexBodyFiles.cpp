// Body files: ASCII STL, triangle XML, point and value lists out; STL (ASCII or binary) and triangle XML in.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <bit>
#include <emmintrin.h>
#endif

#include <pugixml.hpp>

#include "hvpexLargeBuffer.h"
#include "hvpexLibBody.h"
#include "hvpexPointMerge.h"
#include "hvpexSectionFace.h"
#include "hvpexThreads.h"
#include "hvpexTextUtil.h"

namespace {

// Closes the file and reports whether everything written reached it.
int Finish(FILE* f, bool ok) {
    if (std::ferror(f)) ok = false;
    if (std::fclose(f) != 0) ok = false;
    return ok ? 1 : 0;
}

template <class Fn> void ForEachFacet(hvpexLibBody* body, bool sectionFaces, Fn fn) {
    int n = sectionFaces ? body->GetSectionFaceCount() : body->GetFaceCount();
    for (int i = 0; i < n; ++i) {
        hvpexLibFace* face = sectionFaces ? body->GetSectionFace(i) : body->GetFace(i);
        for (int k = 0; k < face->GetFacetCount(); ++k)
            fn(face->GetFacet(k));
    }
}

int WriteTriangleXml(hvpexLibBody* body, const char* path) {
    FILE* f = std::fopen(path, "w");
    if (!f) return 0;
    bool ok = std::fprintf(f, "<?xml version=\"1.0\" ?>\n<SESSION> \n") > 0;
    ForEachFacet(body, false, [&](hvpexLibFacet* t) {
        ok = ok && std::fprintf(f, "<TRIANGLE> \n") > 0;
        for (int c = 2; c >= 0; --c) {
            const hvpexVec3& p = t->GetVertex(c)->Position();
            ok = ok && std::fprintf(f, "\t<POINT> %f\t %f\t %f </POINT>\n", p.x, p.y, p.z) > 0;
        }
        ok = ok && std::fprintf(f, "\t<VALUE> %f </VALUE>\n</TRIANGLE> \n", t->GetThickness()) > 0;
    });
    ok = ok && std::fprintf(f, "</SESSION>\n") > 0;
    return Finish(f, ok);
}

int WritePointList(hvpexLibBody* body, const char* path) {
    FILE* f = std::fopen(path, "w");
    if (!f) return 0;
    bool ok = true;
    ForEachFacet(body, false, [&](hvpexLibFacet* t) {
        for (int c = 0; c < 3; ++c) {
            const hvpexVec3& p = t->GetVertex(c)->Position();
            ok = ok && std::fprintf(f, "%10.5f\t%10.5f\t%10.5f\n", p.x, p.y, p.z) > 0;
        }
    });
    return Finish(f, ok);
}

int WriteValueList(hvpexLibBody* body, const char* path) {
    FILE* f = std::fopen(path, "w");
    if (!f) return 0;
    bool ok = true;
    ForEachFacet(body, body->GetSectionFaceCount() > 0, [&](hvpexLibFacet* t) {
        for (int c = 0; c < 3; ++c) {
            const hvpexVec3& p = t->GetVertex(c)->Position();
            ok = ok && std::fprintf(f, "%10.8f\t%10.8f\t%10.8f\t", p.x, p.y, p.z) > 0;
        }
        const hvpexVec3& n = t->Normal();
        ok = ok && std::fprintf(f, "%10.8f\t%10.8f\t%10.8f\t%10.8f\n", n.x, n.y, n.z, t->GetThickness()) > 0;
    });
    return Finish(f, ok);
}

bool Finite(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Parses "<keyword> x y z"; false unless three finite numbers follow the first word.
bool ParseTriple(const std::string& line, double out[3], const char* keyword) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) return false;
    if (keyword && !hvpexPrefixEqualsNoCase(word.c_str(), keyword, static_cast<int>(std::strlen(keyword))))
        return false;
    for (int i = 0; i < 3; ++i) {
        std::string tok;
        if (!(in >> tok)) return false;
        char* end = nullptr;
        errno = 0;
        out[i] = std::strtod(tok.c_str(), &end);
        if (end == tok.c_str() || *end != '\0') return false;
    }
    return Finite(out, 3);
}

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

class StlReader {
    static constexpr size_t kRecord = 50; // normal, three corners, attribute bytes
    static constexpr long long kBlockRecords = 1 << 14;

    // Records lo..hi of the open file f into the soup, through block (blockRecords records); the first
    // record not read or not finite, hi when there is none. f is at record lo already unless seek.
    long long ReadRange(FILE* f, unsigned char* block, long long lo, long long hi,
                        long long blockRecords = kBlockRecords, bool seek = true) {
        if (lo >= hi) return hi;
        long long r = lo;
        if (seek && std::fseek(f, static_cast<long>(84 + kRecord * lo), SEEK_SET) != 0) return r;
        while (r < hi) {
            const size_t want = static_cast<size_t>(std::min<long long>(hi - r, blockRecords));
            const size_t got = std::fread(block, kRecord, want, f);
            const size_t good = Decode(block, got, m_binary + 9 * static_cast<size_t>(r));
            r += static_cast<long long>(good);
            if (good < want) break;
        }
        return r;
    }

    // The corners of n records into out (nine floats each); how many records lead before the first with a
    // corner that is not finite.
    static size_t Decode(const unsigned char* records, size_t n, float* out) {
#if defined(__SSE2__)
        // The file's little-endian floats are the machine's: the corners are copied as they stand, and a
        // corner is not finite when its exponent bits are all set.
        static_assert(std::endian::native == std::endian::little, "SSE2 machines are little-endian");
        const __m128i exponent = _mm_set1_epi32(0x7F800000);
        for (size_t r = 0; r < n; ++r) {
            const unsigned char* p = records + kRecord * r + 12;
            float* c = out + 9 * r;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
            uint32_t last;
            std::memcpy(&last, p + 32, sizeof last);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c + 4), b);
            std::memcpy(c + 8, &last, sizeof last);
            const __m128i open = _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(a, exponent), exponent),
                                              _mm_cmpeq_epi32(_mm_and_si128(b, exponent), exponent));
            if (_mm_movemask_epi8(open) != 0 || (last & 0x7F800000u) == 0x7F800000u) return r;
        }
        return n;
#else
        for (size_t r = 0; r < n; ++r) {
            float* c = out + 9 * r;
            bool finite = true;
            for (int i = 0; i < 9; ++i) {
                const unsigned char* p = records + kRecord * r + 12 + 4 * i;
                uint32_t bits =
                    uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
                std::memcpy(&c[i], &bits, sizeof c[i]);
                finite = finite && std::isfinite(c[i]);
            }
            if (!finite) return r;
        }
        return n;
#endif
    }

public:
    StlReader(hvpexLibBody* body, double scale) : m_body(body), m_scale(scale) {
        int tag = body->GetSourceBody() ? 1 : 0;
        m_tag = tag;
        m_face = body->AddFace(body->GetFaceCount(), tag);
    }

    // Triangles are kept until the end of the file and merged in one batch (Finish).
    void AddTriangle(const double c[9]) {
        m_ascii.insert(m_ascii.end(), c, c + 9);
    }

    // Makes the vertices and facets of the triangles read, in file order.
    void Finish() {
        if (!m_ascii.empty()) {
            Build(m_ascii.data(), m_ascii.size(), [&] { std::vector<double>().swap(m_ascii); });
        } else {
            // A soup in the facets' room stays: the facets are made over it.
            Build(m_binary, m_binaryFloats, [&] { hvpexFreeLarge(m_ownSoup, m_binaryFloats); });
        }
        m_face->DropFacetRoom(); // a room no batch took
    }

    int ReadAscii(const char* path) {
        std::ifstream in(path);
        if (!in) return 0;
        std::string line;
        if (!std::getline(in, line)) return 0; // the "solid" line
        auto next = [&](std::string& out) {
            while (std::getline(in, line)) {
                out = Trimmed(line);
                if (!out.empty()) return true; // blank lines carry nothing
            }
            return false;
        };
        std::string text;
        for (;;) {
            if (!next(text)) return 0; // no "endsolid": the file stopped early
            if (hvpexPrefixEqualsNoCase(text.c_str(), "endsolid", 8) && text.size() >= 8) return 1;
            if (!hvpexPrefixEqualsNoCase(text.c_str(), "facet", 5) || text.size() < 5) return 0;
            if (!next(text)) return 0; // outer loop
            double c[9];
            for (int i = 0; i < 3; ++i)
                if (!next(text) || !ParseTriple(text, c + 3 * i, "vertex")) return 0;
            if (!next(text) || !next(text)) return 0; // endloop, endfacet
            AddTriangle(c);
        }
    }

    // Records up to the end of the file; the header's count is not trusted (exporters write 0 or a stale
    // one). A record cut short fails the read. The records are read and decoded into the soup sized by the
    // file in stretches, one per page table's range of the soup, taken as threads come free: the soup's
    // pages are first touched by the thread filling them, and no thread waits for a slower one's share.
    int ReadBinary(const char* path) {
        FILE* f = std::fopen(path, "rb");
        if (!f) return 0;
        unsigned char header[84];
        bool ok = std::fread(header, 1, sizeof header, f) == sizeof header;
        long size = -1;
        if (ok && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        std::fclose(f);
        if (!ok || size < 84) return 0;
        const long long records = (size - 84) / static_cast<long long>(kRecord);
        PlaceSoup(records);
        // The records before the first that is missing or has a corner that is not finite are kept.
        std::atomic<long long> kept{records};
        if (m_room && m_body->GetVertexCount() == 0)
            ReadMerging(path, records, kept);
        else
            ReadSpread(path, records, kept);
        const long long good = kept.load();
        m_binaryFloats = 9 * static_cast<size_t>(good);
        return good == records && (size - 84) % static_cast<long long>(kRecord) == 0 ? 1 : 0;
    }

    // The body vertex ids of facet t's corners at 3t .. 3t + 2, when the read made every facet of the body
    // from merged corners (for BuildTopology); null otherwise.
    std::unique_ptr<int[]> TakeCornerIds() {
        return std::move(m_cornerIds);
    }
    // The read placed the vertices' incidence lists and made the facets' neighbours (BuildTopology need
    // not).
    bool ListsMade() const {
        return m_listsMade;
    }

private:
    // Corner i of corners (three coordinates each), scaled.
    template <class T> hvpexVec3 Corner(const T* corners, int i) const {
        const T* c = corners + 3 * size_t(i);
        return hvpexVec3(c[0] * m_scale, c[1] * m_scale, c[2] * m_scale);
    }

    // Lowers kept to end, the first record a stretch could not read, unless an earlier stretch's is lower.
    static void KeepBefore(std::atomic<long long>& kept, long long end) {
        long long least = kept.load(std::memory_order_relaxed);
        while (end < least && !kept.compare_exchange_weak(least, end, std::memory_order_relaxed)) {
        }
    }

    // The records read into the soup on all threads, in stretches one per page table's range of the soup
    // (see ReadBinary); kept lowered to the first record not read.
    void ReadSpread(const char* path, long long records, std::atomic<long long>& kept) {
        const int threads = hvpexThreadCountFor(records);
        // Stretches in lanes (threads at work at once read far apart), several per range so that the last
        // ones taken are short.
        const hvpexPageStretches stretches(m_binary, 9 * sizeof(float), records, 8LL * threads);
        // The threads' blocks in the merge's scratch where they fit: its pages are the merge's then, and a
        // thread freeing a block of its own would hand pages back to the system, every thread waiting on
        // that.
        const size_t blockBytes = kRecord * kBlockRecords;
        unsigned char* blocks = m_scratch && static_cast<size_t>(threads) * blockBytes <= m_scratchBytes
                                    ? static_cast<unsigned char*>(m_scratch)
                                    : nullptr;
#pragma omp parallel num_threads(threads)
        {
            FILE* own = nullptr; // opened by the thread once it takes a stretch
            std::unique_ptr<unsigned char[]> heapBlock;
            unsigned char* block = nullptr;
            hvpexPageStretchesShared(stretches, [&](long long lo, long long hi) {
                if (lo >= hi || lo >= kept.load(std::memory_order_relaxed)) return; // none kept there
                if (!block) {
                    own = std::fopen(path, "rb");
                    if (blocks) {
                        block = blocks + static_cast<size_t>(omp_get_thread_num()) * blockBytes;
                    } else {
                        heapBlock.reset(new unsigned char[blockBytes]);
                        block = heapBlock.get();
                    }
                }
                const long long end = own ? ReadRange(own, block, lo, hi) : lo;
                if (end < hi) KeepBefore(kept, end);
            });
            if (own) std::fclose(own);
        }
    }

    // The records read and merged in one pass: each stretch of corners is read into the soup by the thread
    // that hashes it next, while its lines are still in that thread's cache. A stretch that cannot be read
    // whole ends the merge; the records before the first bad one are in the soup then, and are merged when
    // the facets are made, as any other soup.
    void ReadMerging(const char* path, long long records, std::atomic<long long>& kept) {
        struct Reading {
            FILE* file = nullptr;
            bool opened = false;
            long long at = -1;                      // the record the file is at, -1 when not known
            std::unique_ptr<unsigned char[]> block; // when the merge's spare scratch is too small
        };
        const int count = static_cast<int>(3 * records);
        std::vector<Reading> readings(static_cast<size_t>(hvpexThreadCountFor(count)));
        auto fill = [&](int lo, int hi, std::byte* spare, size_t spareBytes) {
            const long long from = lo / 3, to = hi / 3;
            if (from >= to) return true;
            if (from >= kept.load(std::memory_order_relaxed)) return false; // none kept there
            const size_t t = static_cast<size_t>(omp_get_thread_num());
            assert(t < readings.size());
            Reading& own = readings[t];
            if (!own.opened) {
                own.opened = true;
                own.file = std::fopen(path, "rb");
            }
            unsigned char* block = reinterpret_cast<unsigned char*>(spare);
            long long blockRecords =
                std::min<long long>(kBlockRecords, static_cast<long long>(spareBytes / kRecord));
            if (blockRecords < std::min(to - from, kBlockRecords)) {
                if (!own.block) own.block.reset(new unsigned char[kRecord * kBlockRecords]);
                block = own.block.get();
                blockRecords = kBlockRecords;
            }
            const long long end =
                own.file ? ReadRange(own.file, block, from, to, blockRecords, own.at != from) : from;
            own.at = end == to ? to : -1;
            if (end == to) return true;
            KeepBefore(kept, end);
            return false;
        };
        auto point = [this](int i) { return Corner(m_binary, i); };
        hvpexPointMerge::Merge(count, point, m_index, m_first, m_scratch, m_scratchBytes, fill, 3);
        for (Reading& r : readings)
            if (r.file) std::fclose(r.file);
        // A merge refused over the whole soup is not tried again.
        m_mergeTried = kept.load() == records;
    }

    // The soup of a file of n records goes into the room where its facets will be made, followed by the
    // merge's scratch, so that the facets are made in pages these touched rather than in fresh ones (the
    // first touch of a page costs more than filling it, and spreads badly over threads).
    void PlaceSoup(long long records) {
        const size_t floats = 9 * static_cast<size_t>(records);
        if (records <= 0 || records > std::numeric_limits<int>::max() / 3) {
            m_ownSoup.reset(new float[floats]);
            m_binary = m_ownSoup.get();
            return;
        }
        const int n = static_cast<int>(records);
        m_room = m_face->ReserveFacetRoom(n);
        std::byte* room = static_cast<std::byte*>(m_room);
        const size_t bytes = hvpexLibFace::FacetRoomBytes(n);
        m_binary = new (room) float[floats];
        const size_t at = (sizeof(float) * floats + 63) / 64 * 64;
        if (at < bytes) {
            m_scratch = room + at;
            m_scratchBytes = bytes - at;
        }
    }

    // corners: three coordinates per corner, n in all; drop() frees them.
    template <class T, class Drop> void Build(const T* corners, size_t n, Drop drop) {
        const int count = static_cast<int>(n / 3);
        auto point = [&](int i) { return Corner(corners, i); };
        // Corner c of triangle t, reversed: the file's triangles face outwards, the body's facets into the
        // material.
        auto reversed = [](size_t i) { return i - i % 3 + 2 - i % 3; };
        std::unique_ptr<int[]> index = std::move(m_index);
        hvpexPointMerge::FirstPoints first;
        first.swap(m_first);
        if (index || (!m_mergeTried && m_body->GetVertexCount() == 0 &&
                      hvpexPointMerge::Merge(count, point, index, first, m_scratch, m_scratchBytes))) {
            // The facets take their corners from the merge's index: no list of corners beside the facets.
            const int* merged = index.get();
            const int triangles = count / 3;
            // When every triangle makes its facet, the index holds the corners of the body's facets: the
            // lists are placed from it before the facets are made in the room, and the facets make their
            // neighbours.
            const int vertices = static_cast<int>(first.size());
            auto position = [&](int k) { return point(first[k]); };
            // A soup in the facets' room frees nothing when dropped, so it stays while the lists are
            // placed, and the vertices are made with them; any other soup goes first.
            const bool soupInRoom = m_room && static_cast<const void*>(corners) == m_room;
            hvpexLibVertex* made = nullptr;
            if (soupInRoom) {
                int placed = 0;
                made = m_body->AppendVerticesPlacingIncidence(vertices, m_tag, position, merged, triangles,
                                                              static_cast<hvpexLibFacet*>(m_room), placed);
                m_listsMade = placed != 0;
            } else {
                made = m_body->AppendVertices(vertices, m_tag, position);
            }
            drop(); // the soup goes as soon as the body holds its vertices
            hvpexPointMerge::FirstPoints().swap(first);
            if (!m_room) m_room = m_face->ReserveFacetRoom(triangles);
            hvpexLibFacet* const block = static_cast<hvpexLibFacet*>(m_room);
            if (!soupInRoom) m_listsMade = block && m_body->PlaceIncidence(merged, triangles, block) != 0;
            const int facets = m_face->AddFacetsFrom(
                triangles, [made, merged, reversed](size_t k) { return made + merged[reversed(k)]; },
                m_nextId, m_tag, m_listsMade ? merged : nullptr);
            assert(!m_listsMade || m_face->FacetBlock() == block);
            m_nextId += facets;
            if (!m_listsMade && facets == triangles && m_body->GetFaceCount() == 1) {
                m_cornerIds = std::move(index);
                return;
            }
            hvpexFreeLarge(index, static_cast<size_t>(count));
            return;
        }
        std::unique_ptr<hvpexLibVertex*[]> vertices(new hvpexLibVertex*[static_cast<size_t>(count)]);
        for (int i = 0; i < count; ++i) {
            hvpexVec3 p = point(i);
            vertices[reversed(static_cast<size_t>(i))] = m_body->AddVertex(p.x, p.y, p.z, m_tag);
        }
        drop();
        m_nextId += m_face->AddFacets(count / 3, vertices.get(), m_nextId, m_tag);
    }

    hvpexLibBody* m_body;
    double m_scale;
    std::vector<double> m_ascii;
    float* m_binary = nullptr; // the soup, in the facets' room or m_ownSoup
    std::unique_ptr<float[]> m_ownSoup;
    size_t m_binaryFloats = 0;
    void* m_room = nullptr;    // the facets' room, reserved in the face
    void* m_scratch = nullptr; // the rest of the facets' room, for the merge
    size_t m_scratchBytes = 0;
    std::unique_ptr<int[]> m_cornerIds;
    // The read's own merge of the soup (ReadMerging): its answer (no index when refused), and whether that is
    // final.
    std::unique_ptr<int[]> m_index;
    hvpexPointMerge::FirstPoints m_first;
    bool m_mergeTried = false;
    bool m_listsMade = false;
    int m_tag = 0;
    hvpexLibFace* m_face;
    int m_nextId = 0;
};

// Binary when the size matches the count in the header, when the bytes after the header are not text, or
// when the size is a whole number of records and the file does not open as ASCII STL does ("solid").
bool IsBinaryStl(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char head[84 + 128];
    size_t got = std::fread(head, 1, sizeof head, f);
    bool binary = false;
    if (got >= 84 && std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        uint32_t n = uint32_t(head[80]) | uint32_t(head[81]) << 8 | uint32_t(head[82]) << 16 |
                     uint32_t(head[83]) << 24;
        bool countFits = static_cast<unsigned long long>(size) == 84ull + 50ull * n;
        bool wholeRecords = (size - 84) % 50 == 0;
        bool highBit = false;
        for (size_t i = 84; i < got && !highBit; ++i)
            highBit = (head[i] & 0x80) != 0;
        bool solid = hvpexPrefixEqualsNoCase(reinterpret_cast<const char*>(head), "solid", 5) != 0;
        binary = countFits || highBit || (wholeRecords && !solid);
    }
    std::fclose(f);
    return binary;
}

int ReadTriangleXml(hvpexLibBody* body, const char* path) {
    pugi::xml_document doc;
    if (!doc.load_file(path)) return 0;
    pugi::xml_node session = doc.child("SESSION");
    if (!session) return 0;
    hvpexLibFace* face = body->AddFace(body->GetFaceCount(), body->GetSourceBody() ? 1 : 0);
    for (pugi::xml_node tri : session.children()) {
        if (tri.type() != pugi::node_element) continue;
        if (std::strcmp(tri.name(), "TRIANGLE") != 0) return 0;
        hvpexLibVertex* v[3];
        int n = 0;
        for (pugi::xml_node pt : tri.children("POINT")) {
            if (n == 3) return 0;
            double c[3];
            std::string line = std::string("p ") + pt.text().get();
            if (!ParseTriple(line, c, nullptr)) return 0;
            v[n++] = face->AddVertex(c[0], c[1], c[2], 0);
        }
        pugi::xml_node value = tri.child("VALUE");
        if (n != 3 || !value) return 0;
        char* end = nullptr;
        std::string text = Trimmed(value.text().get());
        double val = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(val)) return 0;
        hvpexLibFacet* f = face->AddFacet(v[2], v[1], v[0], face->GetFacetCount(), 0);
        if (!f) return 0; // two corners merged: the file is not what the writer made
        f->SetThickness(val);
    }
    return 1;
}

} // namespace

int hvpexLibBody::ExportByExtension(const char* path) {
    if (!path) return 0;
    if (hvpexEndsWith(path, ".stl")) return ExportStl(path);
    if (hvpexEndsWith(path, ".xml")) return WriteTriangleXml(this, path);
    if (hvpexEndsWith(path, ".pt")) return WritePointList(this, path);
    if (hvpexEndsWith(path, ".val")) return WriteValueList(this, path);
    return 0;
}

int hvpexLibBody::ExportStl(const char* path) {
    if (!path) return 0;
    FILE* f = std::fopen(path, "w");
    if (!f) return 0;
    bool ok = std::fprintf(f, "solid \n") > 0;
    ForEachFacet(this, false, [&](hvpexLibFacet* t) {
        const hvpexVec3& n = t->Normal();
        ok = ok && std::fprintf(f, "\tfacet normal %f %f %f\n\t\touter loop\n", -n.x, -n.y, -n.z) > 0;
        for (int c = 2; c >= 0; --c) {
            const hvpexVec3& p = t->GetVertex(c)->Position();
            ok = ok && std::fprintf(f, "\t\t\tvertex %f %f %f\n", p.x, p.y, p.z) > 0;
        }
        ok = ok && std::fprintf(f, "\t\tendloop\n\tendfacet\n") > 0;
    });
    ok = ok && std::fprintf(f, "endsolid \n") > 0;
    return Finish(f, ok);
}

int hvpexLibBody::ImportFile(const char* path, double scale) {
    if (!path) return 0;
    if (hvpexEndsWith(path, ".stl") || hvpexEndsWith(path, ".STL")) {
        bool binary = IsBinaryStl(path);
        StlReader reader(this, scale);
        int ok = binary ? reader.ReadBinary(path) : reader.ReadAscii(path);
        reader.Finish();
        BuildTopology(reader.TakeCornerIds(), reader.ListsMade());
        return ok;
    }
    if (hvpexEndsWith(path, ".xml")) return ReadTriangleXml(this, path);
    return 0;
}
