/*
 * Serialises one in-memory Model into two binary layouts: Write20 gives a 2.0 source file,
 * Expected21 the 2.1 bytes its conversion should produce. Both append to a Sink and branch on the
 * Kind that KindOf derives from the model's type text. Expected21 works from the Model and does
 * not look at Write20's output, so a change to a field usually has to be made in both walks. The
 * builders further down supply sample models, and WriteFile and ReadFile move the bytes to and
 * from disk.
 */
#include "convTestFiles.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <strings.h>

namespace convtest {

namespace {

// Append-only byte buffer. Numbers go out low byte first by shifting, so the result does not
// depend on the host's byte order. The junk flag acts in Unused, and through it in the tail that
// Text leaves.
class Sink {
public:
    explicit Sink(bool junk) : m_junk(junk) {}

    void Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void Int(std::int32_t v) {
        // 312 is 0x138 and comes out as 38 01 00 00. The cast to unsigned makes a negative value
        // shift as its two's-complement bits, so -1 gives four FF bytes.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    void Int64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Double(double d) { Int64(std::bit_cast<std::uint64_t>(d)); }
    void Byte(std::uint8_t b) { bytes.push_back(b); }
    // Bytes without meaning: zero, or garbage in junk mode.
    void Unused(std::size_t n) {
        // The garbage depends on the current offset in this Sink, so the same field gets different
        // bytes at another position. At offset 10, 10 * 31 = 0x136, whose low byte 0x36 xor 0xA5
        // gives 0x93.
        for (std::size_t i = 0; i < n; ++i)
            bytes.push_back(m_junk ? static_cast<std::uint8_t>(0xA5 ^ (bytes.size() * 31)) : 0);
    }
    // The text cut to the width (without NUL when it fills the field), the rest unused.
    void Text(const std::string& text, std::size_t width) {
        const std::size_t n = std::min(text.size(), width);
        Raw(text.data(), n);
        // "TAG" in a width of 15 gives three characters, one NUL and 11 unused bytes; a text of 15
        // or more characters gives 15 of them and no NUL.
        if (n < width) {
            Byte(0);
            Unused(width - n - 1);
        }
    }
    // A 2.1 text field: at most width - 1 characters, zero-filled.
    void Text21(const std::string& text, std::size_t width) {
        // find returns npos when there is no NUL, so min then falls back to the full size. The
        // width must be at least 1, since width - 1 is unsigned and would wrap.
        const std::string cut = text.substr(0, std::min(text.size(), text.find('\0'))).substr(0, width - 1);
        Raw(cut.data(), cut.size());
        for (std::size_t i = cut.size(); i < width; ++i)
            Byte(0);
    }
    void Zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
    // Takes 19 bytes: a 15-byte tag field, then the value. A Mark set just before it points at the
    // tag, so the integer itself lies 15 bytes further on.
    void TaggedInt(std::int32_t v) {
        Text("TAG", 15);
        Int(v);
    }
    void Mark(Marks* marks, const std::string& name) {
        // Records the offset of the next byte, so it has to be called before the field is written.
        // The first call for a name wins: inside loops that is the first body, face or facet, and
        // a map reused from an earlier call keeps its old offsets.
        if (marks != nullptr && marks->count(name) == 0) (*marks)[name] = bytes.size();
    }
    void PatchInt64(std::size_t at, std::uint64_t v) {
        // Overwrites in place without growing the buffer, so the eight bytes at that offset must
        // have been written already.
        for (int i = 0; i < 8; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    Bytes bytes;

private:
    bool m_junk;
};

// Begin and end tags pass through the converter untouched, so both writers must make the same bytes.
Bytes TagBytes(const std::string& text, bool junk) {
    // The separate Sink starts at offset 0. As junk depends on the offset, this gives the tag the
    // same tail wherever it lands in either file.
    Sink s(junk);
    s.Text(text, 15);
    return s.bytes;
}

enum class Kind { Tck, Section2D, SectionThickness };

// Case is ignored, so "section2d" selects Section2D. Tck is the fallback for every other text, not
// only for "ThicknessChecker".
Kind KindOf(const std::string& type) {
    if (strcasecmp(type.c_str(), "Section2D") == 0) return Kind::Section2D;
    if (strcasecmp(type.c_str(), "SectionThickness") == 0) return Kind::SectionThickness;
    return Kind::Tck;
}

// A facet takes 40 bytes here and 64 in Write21Facet, which drops the unused bytes, repeats the
// thickness and adds a centre point.
void Write20Facet(Sink& s, const Facet& f) {
    s.Unused(4);
    for (int k = 0; k < 3; ++k)
        s.Int(f.v[k]);
    s.Double(f.thickness);
    s.Int(f.oppositeFacet);
    s.Int(f.oppositeFace);
    s.Unused(8);
}

void Write20Point(Sink& s, const Vec3& p) {
    s.Unused(8);
    s.Double(p.x);
    s.Double(p.y);
    s.Double(p.z);
}

// Only one of the loop's two lists is written: edges for Section2D, points otherwise. The other
// list is ignored even when filled. An edge takes 40 bytes, a point record 32.
void Write20Loop(Sink& s, const Loop& loop, Kind kind, Marks* marks) {
    s.Text("LOOP", 15);
    s.Int(loop.a);
    s.Int(loop.b);
    s.Mark(marks, "loopRecordCount");
    if (kind == Kind::Section2D) {
        s.TaggedInt(static_cast<std::int32_t>(loop.edges.size()));
        for (const Edge& e : loop.edges) {
            s.Int(e.index);
            s.Unused(4);
            s.Double(e.start.x);
            s.Double(e.start.y);
            s.Double(e.start.z);
            s.Double(e.thickness);
        }
    } else {
        s.TaggedInt(static_cast<std::int32_t>(loop.points.size()));
        for (const auto& p : loop.points)
            s.Raw(p.data(), p.size());
    }
}

// Pass the vertices the facet's indices refer to, or null to get 24 zero bytes in place of the
// centre. Indices are not range-checked, so with a vertex list each must be below its size.
void Write21Facet(Sink& s, const Facet& f, const std::vector<Vec3>* vertices) {
    for (int k = 0; k < 3; ++k)
        s.Int(f.v[k]);
    s.Zeros(4);
    s.Double(f.thickness);
    s.Int(f.oppositeFacet);
    s.Int(f.oppositeFace);
    s.Double(f.thickness);
    if (vertices == nullptr) {
        s.Zeros(24);
        return;
    }
    const Vec3& a = (*vertices)[f.v[0]];
    const Vec3& b = (*vertices)[f.v[1]];
    const Vec3& c = (*vertices)[f.v[2]];
    // Mean of the three corners: (0,0,0), (3,0,0) and (0,3,0) give (1,1,0). Dividing by 3 instead
    // of multiplying can round the last bit differently, which would change the expected bytes.
    s.Double((a.x + b.x + c.x) * 0.3333333333333333);
    s.Double((a.y + b.y + c.y) * 0.3333333333333333);
    s.Double((a.z + b.z + c.z) * 0.3333333333333333);
}

} // namespace

Bytes Write20(const Model& m, bool junk, Marks* marks) {
    const Kind kind = KindOf(m.type);
    Sink s(junk);
    s.Int64(0); // payload offset, patched below
    s.Text("2.0", 15);
    const Bytes begin = TagBytes(m.beginTag, junk);
    s.Raw(begin.data(), begin.size());

    s.Mark(marks, "general");
    s.Text(m.type, 30);
    s.Text(m.method, 30);
    s.Text(m.level, 30);
    s.Text(m.cad, 30);
    s.Text(m.name, 60);
    s.Text(m.unit, 12);
    s.Double(m.sag);
    s.Double(m.step);
    s.Double(m.resolution);
    s.Byte(m.resolutionMode);
    s.Unused(7);
    for (double d : m.extra)
        s.Double(d);
    s.Unused(8);
    s.Byte(m.criticalMode);
    s.Unused(7);

    if (kind == Kind::Tck) {
        s.Text(m.ignoreText, 16);
        s.Int(m.ignoreOption);
        s.Unused(4);
        std::array<std::uint8_t, 56> header = m.regionHeader;
        const auto count = static_cast<std::uint32_t>(m.regions.size());
        // The count replaces the last four of the 56 header bytes, low byte first, so whatever the
        // model holds there never reaches the file. The copy leaves the const model alone.
        for (int i = 0; i < 4; ++i)
            header[52 + i] = static_cast<std::uint8_t>(count >> (8 * i));
        s.Mark(marks, "regionList");
        s.Raw(header.data(), header.size());
        for (const Region& r : m.regions) {
            std::array<std::uint8_t, 448> record = r.record;
            const auto refs = static_cast<std::uint32_t>(r.facets.size());
            // Same overlay as for the header: bytes 444 to 447 of the record take the number of
            // facet references that follow it.
            for (int i = 0; i < 4; ++i)
                record[444 + i] = static_cast<std::uint8_t>(refs >> (8 * i));
            s.Mark(marks, "region");
            s.Raw(record.data(), record.size());
            for (const auto& f : r.facets)
                s.Raw(f.data(), f.size());
        }
    } else {
        s.Raw(m.plane.data(), m.plane.size());
    }

    // The offset counts from the start of the file, including its own eight bytes. For a section
    // model it is 8 + 15 + 15 + 264 + 44 = 346. It must be taken before the part count is written,
    // and equals the "partCount" mark.
    const std::size_t payload = s.bytes.size();
    s.PatchInt64(0, payload);
    s.Mark(marks, "partCount");
    s.TaggedInt(static_cast<std::int32_t>(m.parts.size()));
    for (const auto& part : m.parts) {
        s.TaggedInt(0x11);
        s.Mark(marks, "bodyCount");
        s.TaggedInt(static_cast<std::int32_t>(part.size()));
        for (const Body& b : part) {
            s.TaggedInt(0x22);
            s.Mark(marks, "faceCount");
            s.TaggedInt(static_cast<std::int32_t>(b.faces.size()));
            // This count sits in the body's opening, but the section faces themselves come after
            // all faces, under "SECTIONS".
            s.Mark(marks, "sectionFaceCount");
            s.TaggedInt(static_cast<std::int32_t>(b.sectionFaces.size()));
            for (double d : b.box)
                s.Double(d);
            s.Mark(marks, "vertexCount");
            s.TaggedInt(static_cast<std::int32_t>(b.vertices.size()));
            for (const Vec3& v : b.vertices)
                Write20Point(s, v);
            for (const Face& f : b.faces) {
                s.TaggedInt(0x33);
                s.Raw(f.surface.data(), f.surface.size());
                s.Mark(marks, "facetCount");
                s.TaggedInt(static_cast<std::int32_t>(f.facets.size()));
                // Set before the loop, so for a face without facets it points at whatever follows
                // the count.
                s.Mark(marks, "facet");
                for (const Facet& x : f.facets)
                    Write20Facet(s, x);
            }
            s.Text("ENDFACES", 15);
            // Without section faces the whole block is left out, including normal and size, so
            // those two values are lost from the file.
            if (!b.sectionFaces.empty()) {
                s.Text("SECTIONS", 15);
                s.Double(b.normal.x);
                s.Double(b.normal.y);
                s.Double(b.normal.z);
                s.Double(b.size);
                for (const SectionFace& sf : b.sectionFaces) {
                    s.TaggedInt(0x44);
                    s.Mark(marks, "innerLoopCount");
                    // Counts the inner loops only, leaving out the outer one: two loops give 1,
                    // one gives 0. The cast comes before the subtraction, so an empty list gives
                    // -1 as a signed value.
                    s.TaggedInt(static_cast<std::int32_t>(sf.loops.size()) - 1);
                    for (const Loop& l : sf.loops)
                        Write20Loop(s, l, kind, marks);
                    // The section's own points and facets follow its loops here; Expected21 puts
                    // them ahead of the loops.
                    if (kind == Kind::SectionThickness) {
                        s.Mark(marks, "sectionPointCount");
                        s.TaggedInt(static_cast<std::int32_t>(sf.points.size()));
                        for (const Vec3& p : sf.points)
                            Write20Point(s, p);
                        s.Mark(marks, "sectionFacetCount");
                        s.TaggedInt(static_cast<std::int32_t>(sf.facets.size()));
                        s.Mark(marks, "sectionFacet");
                        for (const Facet& x : sf.facets)
                            Write20Facet(s, x);
                    }
                }
            }
            s.Text("ENDBODY", 15);
        }
    }
    s.Mark(marks, "endTag");
    const Bytes end = TagBytes(m.endTag, junk);
    s.Raw(end.data(), end.size());
    return s.bytes;
}

// junkSource must equal the junk flag given to Write20, as it decides the tails of the begin and
// end tags. Everything else goes through a Sink without junk, so padding is zero in either case.
Bytes Expected21(const Model& m, bool junkSource) {
    const Kind kind = KindOf(m.type);
    Sink s(false);
    s.Text21("2.1", 15);
    const Bytes begin = TagBytes(m.beginTag, junkSource);
    s.Raw(begin.data(), begin.size());

    // Byte length of the block that follows, up to and including extra: 192 for texts and padding,
    // 24 for three doubles, 8 for the mode bytes and padding, 24 for extra.
    s.Int(248);
    s.Text21(m.type, 30);
    s.Text21(m.method, 30);
    s.Text21(m.level, 30);
    s.Text21(m.cad, 30);
    s.Text21(m.name, 60);
    s.Text21(m.unit, 10);
    s.Zeros(2);
    // Step comes before sag here, while Write20 writes sag first.
    s.Double(m.step);
    s.Double(m.sag);
    s.Double(m.resolution);
    s.Byte(m.resolutionMode);
    s.Byte(m.criticalMode);
    s.Zeros(6);
    for (double d : m.extra)
        s.Double(d);

    // A length of 312 followed by exactly that much: 4 + 1 + 1 + 306. It is shared because its
    // place differs: before the region header for Tck, after the plane for sections.
    auto colorBand = [&s] {
        s.Int(312);
        s.Int(0);  // band count
        s.Byte(0); // outside range
        s.Byte(1); // discrete
        s.Zeros(306);
    };
    if (kind == Kind::Tck) {
        s.Int(20);
        s.Int(0);
        // The integer option shrinks to a flag, so 7 becomes 1. With the 4-byte zero and the
        // 15-byte text it fills the 20 bytes announced above.
        s.Byte(m.ignoreOption != 0 ? 1 : 0);
        s.Text21(m.ignoreText.substr(0, 16), 15);
        colorBand();
        std::array<std::uint8_t, 56> header = m.regionHeader;
        const auto count = static_cast<std::uint32_t>(m.regions.size());
        for (int i = 0; i < 4; ++i)
            header[52 + i] = static_cast<std::uint8_t>(count >> (8 * i));
        s.Int(56);
        s.Raw(header.data(), header.size());
        for (const Region& r : m.regions) {
            std::array<std::uint8_t, 448> record = r.record;
            const auto refs = static_cast<std::uint32_t>(r.facets.size());
            for (int i = 0; i < 4; ++i)
                record[444 + i] = static_cast<std::uint8_t>(refs >> (8 * i));
            s.Int(448);
            s.Raw(record.data(), record.size());
            for (const auto& f : r.facets) {
                s.Int(12);
                s.Raw(f.data(), f.size());
            }
        }
    } else {
        // The same 20-byte block as for Tck, but all zero.
        s.Int(20);
        s.Zeros(20);
        s.Int(44);
        s.Raw(m.plane.data(), m.plane.size());
        colorBand();
    }

    // Length of the table: 12 sizes of 4 bytes. Several match records written below, such as 96
    // for the body header, 64 for a facet and 24 for a vertex, so a change to those layouts needs
    // a matching change here.
    s.Int(48);
    for (int size : {4, 4, 96, 4, 12, 12, 12, 48, 32, 64, 24, 80})
        s.Int(size);
    s.Int(static_cast<std::int32_t>(m.parts.size()));
    for (const auto& part : m.parts) {
        s.Int(static_cast<std::int32_t>(part.size()));
        for (const Body& b : part) {
            s.Int(static_cast<std::int32_t>(b.faces.size()));
            s.Int(static_cast<std::int32_t>(b.sectionFaces.size()));
            s.Int(static_cast<std::int32_t>(b.vertices.size()));
            // Pads the three counts to 16 bytes; with 48 for the box and 32 for normal and size,
            // the body header comes to 96.
            s.Zeros(4);
            for (double d : b.box)
                s.Double(d);
            // A 2.0 body without section faces carries no normal or size, so zeros are expected
            // even if the model sets them.
            if (b.sectionFaces.empty()) {
                s.Zeros(32);
            } else {
                s.Double(b.normal.x);
                s.Double(b.normal.y);
                s.Double(b.normal.z);
                s.Double(b.size);
            }
            for (const Vec3& v : b.vertices) {
                s.Double(v.x);
                s.Double(v.y);
                s.Double(v.z);
            }
            for (const Face& f : b.faces) {
                s.Int(static_cast<std::int32_t>(f.facets.size()));
                // Facets come before the surface bytes, the reverse of Write20.
                for (const Facet& x : f.facets)
                    Write21Facet(s, x, &b.vertices);
                s.Raw(f.surface.data(), f.surface.size());
            }
            for (const SectionFace& sf : b.sectionFaces) {
                s.Int(static_cast<std::int32_t>(sf.loops.size()) - 1);
                if (kind == Kind::SectionThickness) {
                    s.Int(static_cast<std::int32_t>(sf.points.size()));
                    s.Int(static_cast<std::int32_t>(sf.facets.size()));
                    for (const Vec3& p : sf.points) {
                        s.Double(p.x);
                        s.Double(p.y);
                        s.Double(p.z);
                    }
                    for (const Facet& x : sf.facets)
                        Write21Facet(s, x, nullptr);
                } else {
                    // Both counts are still written, so the section face header stays 12 bytes
                    // long for every kind.
                    s.Int(0);
                    s.Int(0);
                }
                for (const Loop& l : sf.loops) {
                    s.Int(l.a);
                    s.Int(l.b);
                    if (kind == Kind::Section2D) {
                        s.Int(static_cast<std::int32_t>(l.edges.size()));
                        for (const Edge& e : l.edges) {
                            s.Int(e.index);
                            s.Zeros(4);
                            s.Double(e.start.x);
                            s.Double(e.start.y);
                            s.Double(e.start.z);
                            s.Double(e.thickness);
                            // The thickness is repeated, as in Write21Facet, which makes an edge
                            // 48 bytes instead of 40.
                            s.Double(e.thickness);
                        }
                    } else {
                        s.Int(static_cast<std::int32_t>(l.points.size()));
                        for (const auto& p : l.points)
                            s.Raw(p.data(), p.size());
                    }
                }
            }
        }
    }
    const Bytes end = TagBytes(m.endTag, junkSource);
    s.Raw(end.data(), end.size());
    return s.bytes;
}

namespace {

std::array<std::uint8_t, 80> Surface(std::uint8_t seed) {
    std::array<std::uint8_t, 80> s{};
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::uint8_t>(seed + 3 * i);
    return s;
}

// Values wrap modulo 256: with seed 40, element 31 is 40 + 217 = 257, stored as 1. Different seeds
// give different contents, so swapped records show up.
template <std::size_t N> std::array<std::uint8_t, N> Pattern(std::uint8_t seed) {
    std::array<std::uint8_t, N> a{};
    for (std::size_t i = 0; i < N; ++i)
        a[i] = static_cast<std::uint8_t>(seed + 7 * i);
    return a;
}

// A tetrahedron-like body of four vertices and one face of three facets.
Body SmallBody() {
    Body b;
    b.box = {0, 0, 0, 3, 3, 3};
    b.vertices = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3}};
    Face f;
    f.surface = Surface(1);
    // The corner coordinates are 0 or 3, so the centres come out whole: (1,1,0), (1,0,1) and
    // (1,1,1). The second facet has a negative thickness and -1 for both opposite indices.
    f.facets = {{{0, 1, 2}, 1.5, 2, 0}, {{0, 1, 3}, -1.0, -1, -1}, {{1, 2, 3}, 0.25, 0, 0}};
    b.faces = {f};
    return b;
}

// Fills only the fields shared by all kinds; the caller adds the ignore settings and regions or
// the plane, and the parts. Sag and step differ, so mixing up their order changes the bytes.
void SetCommon(Model& m, const char* type, const char* method) {
    m.type = type;
    m.method = method;
    m.level = "V5R19";
    m.cad = "CATIA";
    m.name = "bracket";
    m.unit = "mm";
    m.sag = 0.125;
    m.step = 2.5;
    m.resolution = 0.75;
    m.resolutionMode = 1;
    m.extra[0] = 10.5;
    m.extra[1] = -20.25;
    m.extra[2] = 30.125;
    m.criticalMode = 1;
}

} // namespace

Model ThicknessCheckerModel() {
    Model m;
    SetCommon(m, "ThicknessChecker", "RayMethod");
    m.ignoreText = "0.5";
    m.ignoreOption = 7;
    m.regionHeader = Pattern<56>(9);
    Region r1;
    r1.record = Pattern<448>(40);
    r1.facets = {Pattern<12>(100), Pattern<12>(120)};
    // This region has no facets, so its count is 0 and the next record would follow directly.
    Region r2;
    r2.record = Pattern<448>(70);
    m.regions = {r1, r2};
    m.parts = {{SmallBody()}};
    return m;
}

Model Section2DModel() {
    Model m;
    SetCommon(m, "Section2D", "SphereMethod");
    m.plane = Pattern<44>(5);
    Body b = SmallBody();
    b.normal = {0, 0, 1};
    b.size = 0.5;
    SectionFace sf;
    Loop outer;
    outer.a = 0;
    outer.b = 1;
    outer.edges = {{0, {0, 0, 1}, 1.25}, {1, {2, 0, 1}, 1.5}, {2, {0, 2, 1}, -1.0}};
    Loop inner;
    inner.a = 1;
    inner.b = 0;
    inner.edges = {{3, {0.5, 0.5, 1}, 0.75}, {4, {1, 0.5, 1}, 0.5}};
    sf.loops = {outer, inner};
    // A section face with a single loop and no edges: its inner loop count and edge count are both
    // 0.
    SectionFace single;
    Loop lone;
    lone.a = 2;
    lone.b = 1;
    single.loops = {lone};
    b.sectionFaces = {sf, single};
    m.parts = {{b}};
    return m;
}

Model SectionThicknessModel() {
    Model m;
    SetCommon(m, "SectionThickness", "");
    m.plane = Pattern<44>(11);
    Body b = SmallBody();
    b.normal = {1, 0, 0};
    b.size = 2.0;
    SectionFace sf;
    Loop outer;
    outer.a = 0;
    outer.b = 1;
    outer.points = {Pattern<32>(1), Pattern<32>(2), Pattern<32>(3)};
    sf.loops = {outer};
    sf.points = {{1, 0, 0}, {1, 2, 0}, {1, 0, 2}};
    // The indices refer to sf.points, not to the body's vertices. Opposite face 4 does not exist
    // in this one-face body, so ToolkitReaderCrossCheck resets it to -1 before writing.
    sf.facets = {{{0, 1, 2}, 0.75, 3, 4}};
    b.sectionFaces = {sf};
    m.parts = {{b}};
    return m;
}

// The first of each pair also serves as the suffix of a parameterised test name, so it must be
// unique and use only letters, digits and underscores.
std::vector<std::pair<std::string, Model>> SampleModels() {
    std::vector<std::pair<std::string, Model>> models;
    models.emplace_back("ThicknessChecker", ThicknessCheckerModel());
    models.emplace_back("Section2D", Section2DModel());
    models.emplace_back("SectionThickness", SectionThicknessModel());

    // Two parts, an empty body and no regions.
    Model multi = ThicknessCheckerModel();
    multi.regions.clear();
    multi.parts = {{SmallBody(), Body{}}, {SmallBody()}};
    models.emplace_back("TwoParts", multi);

    // Texts that fill their fields without a terminator; type compared without regard to case.
    Model full = Section2DModel();
    full.type = "section2d";
    full.method = std::string(30, 'M');
    full.cad = std::string(30, 'C');
    full.name = std::string(60, 'N');
    // Exactly 12 characters, filling the 2.0 field; the 10-byte 2.1 field keeps "millimetr" and a
    // NUL.
    full.unit = "millimetres!";
    models.emplace_back("FullTexts", full);

    Model fullTck = ThicknessCheckerModel();
    fullTck.ignoreText = "0.0000000000001234"; // longer than its field
    fullTck.level = std::string(30, 'L');
    models.emplace_back("FullIgnoreText", fullTck);

    Model empty = ThicknessCheckerModel();
    empty.regions.clear();
    empty.parts.clear();
    models.emplace_back("NoParts", empty);
    return models;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers both
    // opening and writing.
    if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators take every byte as it is, whitespace included; an empty file gives
    // an empty vector.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace convtest
