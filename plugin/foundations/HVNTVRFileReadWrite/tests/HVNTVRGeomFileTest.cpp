/*
 * Checks the geometry file reader and writer, partly against files put together byte by byte.
 * HandMadeFile joins the output of PutField, PutInt and PutFace into one buffer, which a test may
 * alter before WriteBytes stores it and the reader loads it into a fresh library. As these bytes
 * don't come from the writer, a mistake that reader and writer share still shows. The writer is
 * tested from a filled container, by the size of its file and the values read back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HVNTVRDeleteFiles.h"
#include "HVNTVRGeomData.h"
#include "HVNTVRReadGeom.h"
#include "HVNTVRWriteGeom.h"
#include "hvpexFaceSurface.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"

namespace {

std::string TempPath(const char* name) {
    // The process id keeps parallel runs apart.
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
}

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // test calls the reader. An older file at the path is truncated.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Independent writer of one face: the record laid out by hand, field by field.
void PutFace(std::vector<char>& out, int kind, int group, const std::vector<float>& xyz,
             const std::vector<int>& tris) {
    // Zeroed first, so the record bytes that no copy below sets have a fixed value. The positions
    // are plain numbers, which keeps the test independent of the record types used by the writer.
    char rec[88] = {};
    double radius = kind == 2 ? 5.0 : -1.0;
    std::memcpy(rec + 48, &radius, 8);
    std::memcpy(rec + 64, &kind, 4);
    std::memcpy(rec + 68, &group, 4);
    // Both counts come from the flat arrays: 12 floats make 4 vertices and 9 indices make 3
    // facets, as in the second face of HandMadeFile.
    int sel = 1, side = kind == 2 ? 0 : -1, n = static_cast<int>(xyz.size() / 3),
        m = static_cast<int>(tris.size() / 3);
    std::memcpy(rec + 72, &sel, 4);
    std::memcpy(rec + 76, &side, 4);
    std::memcpy(rec + 80, &n, 4);
    std::memcpy(rec + 84, &m, 4);
    out.insert(out.end(), rec, rec + 88);
    out.insert(out.end(), reinterpret_cast<const char*>(xyz.data()),
               reinterpret_cast<const char*>(xyz.data() + xyz.size()));
    out.insert(out.end(), reinterpret_cast<const char*>(tris.data()),
               reinterpret_cast<const char*>(tris.data() + tris.size()));
}

void PutInt(std::vector<char>& out, int v) {
    out.insert(out.end(), reinterpret_cast<const char*>(&v), reinterpret_cast<const char*>(&v) + 4);
}

void PutField(std::vector<char>& out, const char* text, size_t width) {
    std::vector<char> f(width, '\x7f'); // bytes behind the NUL are arbitrary
    // The width must be at least the text length plus one, or the copy runs past the field;
    // STARTTV needs 8 of its 10 bytes.
    std::memcpy(f.data(), text, std::strlen(text) + 1);
    out.insert(out.end(), f.begin(), f.end());
}

// A file of `parts` parts, each with one body of two triangular faces sharing the corner (1, 0, 0); the
// second face's second facet names one vertex twice.
std::vector<char> HandMadeFile(const char* version, const char* begin, const char* end, int parts) {
    std::vector<char> out;
    PutField(out, version, 15);
    PutField(out, begin, 10);
    std::vector<char> common(136, 0);
    // Counts just the facets with three different corners: one in the first face and two of the
    // three in the second. A part therefore adds 3 although it stores 4.
    int triangles = 3 * parts;
    std::memcpy(common.data() + 128, &triangles, 4);
    std::memcpy(common.data() + 132, &parts, 4);
    out.insert(out.end(), common.begin(), common.end());
    for (int p = 0; p < parts; ++p) {
        PutInt(out, 1);
        std::vector<char> body(56, 0);
        int faces = 2;
        std::memcpy(body.data() + 48, &faces, 4);
        out.insert(out.end(), body.begin(), body.end());
        PutFace(out, 1, -1, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
        // Vertex 0 is the corner shared with the first face. Facet (0, 0, 3) is the one the reader
        // has to drop; vertex 3 stays in use through (0, 3, 2).
        PutFace(out, 2, 0, {1, 0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 2}, {0, 1, 2, 0, 0, 3, 0, 3, 2});
    }
    PutField(out, end, 10);
    return out;
}

TEST(HVNTVRGeomFile, NullContainerGivesTheThirtyFiveByteFile) {
    const std::string path = TempPath("hvn_null.tv");
    ASSERT_EQ(HVNTVRWriteGeom::WriteGeomFile(path.c_str(), nullptr), 1);
    std::vector<char> b = Bytes(path);
    // 15 bytes of version, 10 of begin tag and 10 of end tag.
    ASSERT_EQ(b.size(), 35u);
    EXPECT_STREQ(b.data(), "2.4");
    EXPECT_STREQ(b.data() + 15, "STARTTV");
    EXPECT_STREQ(b.data() + 25, "ENDTV");
    int count = -1;
    EXPECT_EQ(HVNTVRReadGeom::ReadNumTriangles(path.c_str(), count), 0) << "no common record follows";
    hvpexLibrary lib;
    EXPECT_EQ(HVNTVRReadGeom::ReadGeomFile(path.c_str(), &lib), 0);
}

TEST(HVNTVRGeomFile, HandMadeFileReadsWithMergedCornersReversedFacetsAndDenseIds) {
    const std::string path = TempPath("hvn_hand.tv");
    // The tags are in lower case here, while the writer puts them down in upper case; the reader
    // has to take both.
    WriteBytes(path, HandMadeFile("2.4", "starttv", "endtv", 2));
    hvpexLibrary lib;
    ASSERT_EQ(HVNTVRReadGeom::ReadGeomFile(path.c_str(), &lib), 1);
    ASSERT_EQ(lib.GetBodyCount(), 2);
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        hvpexLibBody* body = lib.GetBody(b);
        EXPECT_EQ(body->GetId(), 0) << "ids restart in every part";
        ASSERT_EQ(body->GetFaceCount(), 2);
        EXPECT_EQ(body->GetFace(1)->GetId(), 1);
        // 3 + 4 file vertices with one corner shared between the faces.
        EXPECT_EQ(body->GetVertexCount(), 6);
        EXPECT_EQ(body->GetFace(0)->GetFacetCount(), 1);
        ASSERT_EQ(body->GetFace(1)->GetFacetCount(), 2) << "the facet with a repeated index is dropped";
        hvpexLibFacet* second = body->GetFace(1)->GetFacet(1);
        // Facet ids, unlike body ids, run on through the whole library: body 0 takes 0 to 2 and
        // body 1 takes 3 to 5, so this facet has id 2 and then 5.
        EXPECT_EQ(second->GetId(), 3 * b + 2) << "a dropped facet uses no id";
        // File facet (0, 3, 2) becomes (2, 3, 0): first corner is file vertex 2 = (0, 1, 1).
        hvpexVec3 p;
        second->GetVertices()[0]->GetPosition(p);
        EXPECT_EQ(p.x, 0.0);
        EXPECT_EQ(p.y, 1.0);
        EXPECT_EQ(p.z, 1.0);
        EXPECT_EQ(body->GetFace(1)->GetSurfaceType(), 2);
        EXPECT_EQ(body->GetFace(1)->GetSurfaceGroup(), 0);
        EXPECT_EQ(body->GetFace(0)->GetSameSurfaceFlag(), -1);
    }
    // The number comes from the common record, 3 * 2 = 6; counting the stored facets would give 8.
    int count = 0;
    ASSERT_EQ(HVNTVRReadGeom::ReadNumTriangles(path.c_str(), count), 1);
    EXPECT_EQ(count, 6);
}

TEST(HVNTVRGeomFile, WrongFramingIsRefused) {
    struct Case {
        const char* version;
        const char* begin;
        const char* end;
        int read;
        int counted;
    };
    // The version must match as text, so 2.40 is not 2.4. The last case has two different results
    // because the triangle count stands before the parts and is read without a look at the end
    // field, which a full read does check.
    const Case cases[] = {{"2.40", "STARTTV", "ENDTV", 0, 0},
                          {"2.3", "STARTTV", "ENDTV", 0, 0},
                          {"2.4", "START", "ENDTV", 0, 0},
                          {"2.4", "STARTTV", "END", 0, 1}};
    const std::string path = TempPath("hvn_framing.tv");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.begin + " " + c.end);
        WriteBytes(path, HandMadeFile(c.version, c.begin, c.end, 1));
        hvpexLibrary lib;
        EXPECT_EQ(HVNTVRReadGeom::ReadGeomFile(path.c_str(), &lib), c.read);
        int count = -1;
        EXPECT_EQ(HVNTVRReadGeom::ReadNumTriangles(path.c_str(), count), c.counted);
        // On refusal the caller's variable keeps its value, here -1; on success it holds the 3 of
        // a one-part file.
        EXPECT_EQ(count, c.counted ? 3 : -1);
    }
    hvpexLibrary lib;
    EXPECT_EQ(HVNTVRReadGeom::ReadGeomFile("/nonexistent/x.tv", &lib), 0);
    EXPECT_EQ(HVNTVRReadGeom::ReadGeomFile(path.c_str(), nullptr), 0);
}

TEST(HVNTVRGeomFile, EveryTruncationIsRefused) {
    const std::vector<char> whole = HandMadeFile("2.4", "STARTTV", "ENDTV", 2);
    const std::string path = TempPath("hvn_trunc.tv");
    // The two-part file has 907 bytes, so lengths 0 to 906 are tried. The longest still contain
    // ENDTV with its NUL and lack only filler, which shows that the end field must be there in
    // full width.
    for (size_t n = 0; n < whole.size(); ++n) {
        WriteBytes(path, std::vector<char>(whole.begin(), whole.begin() + static_cast<long>(n)));
        hvpexLibrary lib;
        ASSERT_EQ(HVNTVRReadGeom::ReadGeomFile(path.c_str(), &lib), 0) << n << " bytes";
    }
}

TEST(HVNTVRGeomFile, BadIndicesAndHostileCountsAreRefused) {
    const std::vector<char> whole = HandMadeFile("2.4", "STARTTV", "ENDTV", 1);
    // Offsets in the hand-made file: header 25, common 136, part 4, body 56, then face 0's record.
    const size_t face0 = 25 + 136 + 4 + 56;
    // Face 0 has its 88-byte record at 221 and then 3 vertices of 12 bytes, so its facet starts at
    // 345. That facet takes 12 bytes, which puts face 1 at 357.
    const size_t face0Facets = face0 + 88 + 36;
    const size_t face1 = face0Facets + 12;
    struct Case {
        const char* name;
        size_t at;
        int value;
    };
    // Index 3 is the first one past vertices 0 to 2. The count 0x40000000 times the 56 bytes of a
    // body is a multiple of 2^32, so a size worked out in 32 bits would come to 0 and seem to fit;
    // counts have to be held against the file length without such wrapping.
    const Case cases[] = {
        {"facet index past the face's vertices", face0Facets + 4, 3},
        {"negative facet index", face0Facets, -1},
        {"vertex count beyond the file", face0 + 80, 0x7fffffff},
        {"negative facet count", face0 + 84, -5},
        {"facet count beyond the file", face1 + 84, 100000000},
        {"body count beyond the file", 25 + 136, 0x40000000},
        {"face count beyond the file", 25 + 136 + 4 + 48, 0x40000000},
        {"no part", 25 + 132, 0},
        {"more parts than the file holds", 25 + 132, 3},
    };
    const std::string path = TempPath("hvn_bad.tv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> b = whole;
        std::memcpy(b.data() + c.at, &c.value, 4);
        WriteBytes(path, b);
        hvpexLibrary lib;
        EXPECT_EQ(HVNTVRReadGeom::ReadGeomFile(path.c_str(), &lib), 0);
    }
}

// The writer takes bodies for which no faces were created and reports success, while the reader
// refuses the resulting file.
TEST(HVNTVRGeomFile, BodiesWithoutFacesFailToRead) {
    HVNTVRDataGeom data;
    data.record.partCount = 1;
    HVNTVRGeomPart* part = data.CreateParts(1);
    part->record.bodyCount = 2;
    part->CreateBodies(2);
    const std::string path = TempPath("hvn_empty_bodies.tv");
    ASSERT_EQ(HVNTVRWriteGeom::WriteGeomFile(path.c_str(), &data), 1);
    hvpexLibrary lib;
    EXPECT_EQ(HVNTVRReadGeom::ReadGeomFile(path.c_str(), &lib), 0);
}

TEST(HVNTVRGeomFile, WriterRoundTripsAndRefusesOvercountedRecords) {
    HVNTVRDataGeom data;
    std::strcpy(data.record.cadSystem, "CATIA");
    data.record.partCount = 1;
    data.record.triangleCount = 1;
    HVNTVRGeomPart* part = data.CreateParts(1);
    part->record.bodyCount = 1;
    HVNTVRGeomBody* body = part->CreateBodies(1);
    body->record.faceCount = 1;
    // The writer goes by faceCount, which is 1, and not by the 3 faces allocated; the size
    // expected below has room for just one face record of 88 bytes.
    HVNTVRGeomFace* face = body->CreateFaces(3); // more allocated than written
    face->record.kind = 2;
    face->record.radius = 7.5;
    face->record.group = 4;
    face->record.side = 1;
    tvStructGeomVertex* v = face->CreateVertices(3);
    v[0] = {0, 0, 0};
    v[1] = {2, 0, 0};
    v[2] = {0, 2, 0};
    face->record.vertexCount = 3;
    face->CreateFacets(1)[0] = {{0, 1, 2}};
    face->record.facetCount = 1;
    const std::string path = TempPath("hvn_roundtrip.tv");
    ASSERT_EQ(HVNTVRWriteGeom::WriteGeomFile(path.c_str(), &data), 1);
    EXPECT_EQ(Bytes(path).size(), 25u + 136 + 4 + 56 + 88 + 36 + 12 + 10);
    hvpexLibrary lib;
    ASSERT_EQ(HVNTVRReadGeom::ReadGeomFile(path.c_str(), &lib), 1);
    hvpexLibFace* f = lib.GetBody(0)->GetFace(0);
    EXPECT_EQ(f->GetSurfaceType(), 2);
    EXPECT_EQ(f->GetSurfaceGroup(), 4);
    EXPECT_EQ(f->GetSameSurfaceFlag(), 1);
    EXPECT_EQ(f->GetSurface()->radius, 7.5);
    EXPECT_NEAR(f->GetFacet(0)->GetArea(), 2.0, 1e-12);

    face->record.facetCount = 2; // more than the facet array holds
    EXPECT_EQ(HVNTVRWriteGeom::WriteGeomFile(path.c_str(), &data), 0);
    EXPECT_EQ(HVNTVRWriteGeom::WriteGeomFile("/nonexistent/dir/x.tv", &data), 0);
    EXPECT_EQ(HVNTVRWriteGeom::WriteGeomFile("/dev/full", &data), 0) << "a write error is reported";
    // The device was not put on the deletion list: it is still there after the list is emptied.
    HVNTVRDeleteFiles::DeleteMarkedFiles();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_FALSE(std::filesystem::exists(path)) << "the written file was on the list";
}

} // namespace
