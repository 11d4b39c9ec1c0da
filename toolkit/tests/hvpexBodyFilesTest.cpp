#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <omp.h>
#include <unistd.h>

#include "hvpexGeometry.h"
#include "hvpexGridTestHelpers.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexPointMerge.h"
#include "hvpexTestSolids.h"

namespace {

namespace fs = std::filesystem;

class BodyFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hvpex_bodyfiles_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    void Write(const std::string& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    fs::path dir;
};

// Binary STL written from the soup by hand: header, count, then per triangle normal, corners, attribute.
void WriteBinaryStl(const std::string& path, const hvpexTest::Soup& soup, uint32_t countInHeader) {
    std::ofstream out(path, std::ios::binary);
    char header[80] = {0};
    std::snprintf(header, sizeof header, "binary test part");
    out.write(header, 80);
    auto u32 = [&](uint32_t v) {
        unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        out.write(reinterpret_cast<char*>(b), 4);
    };
    auto f32 = [&](double v) {
        float f = static_cast<float>(v);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
    };
    u32(countInHeader);
    for (const auto& t : soup.triangles) {
        hvpexVec3 n = hvpexCross(t[1] - t[0], t[2] - t[0]);
        n.Normalize();
        f32(n.x), f32(n.y), f32(n.z);
        for (const auto& p : t)
            f32(p.x), f32(p.y), f32(p.z);
        out.write("\0\0", 2);
    }
}

void ExpectSameFacets(hvpexLibBody& a, hvpexLibBody& b) {
    ASSERT_EQ(a.GetFacetCount(), b.GetFacetCount());
    int k = 0;
    for (int i = 0; i < a.GetFaceCount(); ++i)
        for (int j = 0; j < a.GetFace(i)->GetFacetCount(); ++j, ++k) {
            hvpexLibFacet* fa = a.GetFace(i)->GetFacet(j);
            hvpexLibFacet* fb = b.GetFace(0)->GetFacet(k);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR((fa->GetVertex(c)->Position() - fb->GetVertex(c)->Position()).Length(), 0.0,
                            1e-5);
            EXPECT_NEAR((fa->Normal() - fb->Normal()).Length(), 0.0, 1e-5);
        }
}

TEST_F(BodyFiles, AsciiStlRoundTripKeepsCornerOrderAndNormals) {
    auto body = hvpexTest::BuildBody(hvpexTest::Tube(10, 8, 5, 16));
    std::string path = Path("tube.stl");
    ASSERT_EQ(body->ExportStl(path.c_str()), 1);
    ASSERT_EQ(body->ExportByExtension(path.c_str()), 1);
    hvpexLibrary lib;
    hvpexLibBody* back = lib.AddBody(0, nullptr, path.c_str(), 1.0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFaceCount(), 1);
    ExpectSameFacets(*body, *back);
    // The file's normals face outwards: the negated facet normal.
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "solid ");
    EXPECT_EQ(second.rfind("\tfacet normal ", 0), 0u);
}

TEST_F(BodyFiles, BinaryStlReadsWithTheSameOrientationAsAscii) {
    auto soup = hvpexTest::BoxPlate(3, 2, 1, 2, 2);
    std::string path = Path("plate.stl");
    WriteBinaryStl(path, soup, static_cast<uint32_t>(soup.Size()));
    hvpexLibrary lib;
    hvpexLibBody* body = lib.AddBody(0, nullptr, path.c_str(), 1.0);
    ASSERT_NE(body, nullptr);
    auto expected = hvpexTest::BuildBody(soup);
    EXPECT_EQ(body->GetFacetCount(), static_cast<int>(soup.Size()));
    EXPECT_EQ(body->GetVertexCount(), expected->GetVertexCount());
    // Normals point into the material: the plate's centre lies in front of every facet.
    for (int k = 0; k < body->GetFace(0)->GetFacetCount(); ++k) {
        hvpexLibFacet* f = body->GetFace(0)->GetFacet(k);
        EXPECT_GT(hvpexDot(f->Normal(), hvpexVec3(1.5, 1, 0.5) - f->Centroid()), 0.0);
    }
}

TEST_F(BodyFiles, FormatDetectionAndTruncatedBinary) {
    auto soup = hvpexTest::BoxPlate(1, 1, 1);
    hvpexLibrary lib;
    // Exporters write 0 or a stale count: the records up to the end of the file are what counts.
    for (uint32_t count : {0u, 1u, 13u}) {
        SCOPED_TRACE(count);
        std::string wrong = Path("wrong.stl");
        WriteBinaryStl(wrong, soup, count);
        hvpexLibrary one;
        hvpexLibBody* body = one.AddBody(0, nullptr, wrong.c_str(), 1.0);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetFacetCount(), 12);
    }
    // Cut inside the last record, whether the count fits the records or not.
    for (uint32_t count : {12u, 1u}) {
        std::string cut = Path("cut.stl");
        WriteBinaryStl(cut, soup, count);
        fs::resize_file(cut, fs::file_size(cut) - 7);
        EXPECT_EQ(lib.AddBody(0, nullptr, cut.c_str(), 1.0), nullptr) << count;
    }
    EXPECT_EQ(lib.GetBodyCount(), 0); // the failed import leaves no empty body
    // An ASCII file that starts with "solid" is text whatever its size, also when the size is a whole number
    // of binary records.
    std::string text = Path("text.stl");
    Write(text, "solid x\nendsolid x\n");
    ASSERT_NE(lib.AddBody(1, nullptr, text.c_str(), 1.0), nullptr);
    EXPECT_EQ(lib.GetBody(0)->GetFacetCount(), 0);
    std::string padded = Path("padded.stl");
    Write(padded, "solid x\n" + std::string(114, ' ') + "\nendsolid x\n"); // 84 + 50 bytes
    ASSERT_EQ(fs::file_size(padded), 134u);
    ASSERT_NE(lib.AddBody(2, nullptr, padded.c_str(), 1.0), nullptr);
    EXPECT_EQ(lib.GetBody(1)->GetFacetCount(), 0);
}

TEST_F(BodyFiles, AsciiErrorsAndTolerances) {
    const std::string facet =
        "facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n  vertex 0 1 0\n"
        " endloop\nendfacet\n";
    const std::string longName(5000, 'x');
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        int facets;
    } cases[] = {
        {"ok", "solid a\n" + facet + "endsolid a\n", true, 1},
        {"blank lines", "solid a\n\n" + facet + "\n\n" + facet + "   \nendsolid\n", true, 2},
        {"long lines", "solid " + longName + "\n" + facet + "endsolid " + longName + "\n", true, 1},
        {"no endsolid", "solid a\n" + facet, false, 0},
        {"cut in a facet", "solid a\nfacet normal 0 0 1\n outer loop\n  vertex 0 0 0\n", false, 0},
        {"empty", "", false, 0},
        {"nan",
         "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 nan\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
         "endfacet\nendsolid\n",
         false, 0},
        {"garbage", "solid a\nhello world\nendsolid\n", false, 0},
        {"bad number",
         "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 x1\nvertex 1 0 0\nvertex 0 1 0\n"
         "endloop\nendfacet\nendsolid\n",
         false, 0},
    };
    for (const Case& c : cases) {
        std::string path = Path("case.stl");
        Write(path, c.text);
        hvpexLibrary lib;
        hvpexLibBody* body = lib.AddBody(0, nullptr, path.c_str(), 1.0);
        EXPECT_EQ(body != nullptr, c.ok) << c.name;
        EXPECT_EQ(lib.GetBodyCount(), c.ok ? 1 : 0) << c.name;
        if (body) {
            EXPECT_EQ(body->GetFacetCount(), c.facets) << c.name;
        }
    }
}

TEST_F(BodyFiles, DegenerateTriangleIsSkippedAndIdsStayContiguous) {
    std::string path = Path("degenerate.stl");
    Write(
        path,
        "solid a\n"
        "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
        "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 0.000001 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
        "facet normal 0 0 1\nouter loop\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\nendloop\nendfacet\n"
        "endsolid a\n");
    hvpexLibrary lib;
    hvpexLibBody* body = lib.AddBody(0, nullptr, path.c_str(), 2.0);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->GetFacetCount(), 2);
    EXPECT_EQ(body->GetFace(0)->GetFacet(0)->Id(), 0);
    EXPECT_EQ(body->GetFace(0)->GetFacet(1)->Id(), 1);
    // The scale applies to the corners; corners are handed over reversed.
    EXPECT_EQ(body->GetFace(0)->GetFacet(0)->GetVertex(0)->Position(), hvpexVec3(0, 2, 0));
}

TEST_F(BodyFiles, TriangleXmlRoundTripKeepsValues) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(2, 2, 1, 2, 1));
    int k = 0;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j)
            body->GetFace(i)->GetFacet(j)->SetThickness(0.25 * ++k);
    std::string path = Path("session.xml");
    ASSERT_EQ(body->ExportByExtension(path.c_str()), 1);
    hvpexLibrary lib;
    hvpexLibBody* back = lib.AddBody(0, nullptr, path.c_str(), 1.0);
    ASSERT_NE(back, nullptr);
    ExpectSameFacets(*body, *back);
    for (int j = 0; j < back->GetFace(0)->GetFacetCount(); ++j)
        EXPECT_DOUBLE_EQ(back->GetFace(0)->GetFacet(j)->GetThickness(), 0.25 * (j + 1));
    std::string bad = Path("bad.xml");
    Write(
        bad,
        "<?xml version=\"1.0\" ?>\n<SESSION>\n<TRIANGLE>\n<POINT> 0 0 0 </POINT>\n</TRIANGLE>\n</SESSION>\n");
    EXPECT_EQ(lib.AddBody(1, nullptr, bad.c_str(), 1.0), nullptr);
    Write(bad, "<?xml version=\"1.0\" ?>\n<SESSION>\n<TRIANGLE>\n");
    EXPECT_EQ(lib.AddBody(1, nullptr, bad.c_str(), 1.0), nullptr);
    EXPECT_EQ(lib.GetBodyCount(), 1);
}

TEST_F(BodyFiles, ExportsReportFailure) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    std::string missing = (dir / "no" / "such" / "dir" / "x.stl").string();
    EXPECT_EQ(body->ExportStl(missing.c_str()), 0);
    EXPECT_EQ(body->ExportByExtension(missing.c_str()), 0);
    EXPECT_EQ(body->ExportByExtension(Path("x.obj").c_str()), 0); // unknown ending writes nothing
    EXPECT_FALSE(fs::exists(Path("x.obj")));
    EXPECT_EQ(body->ExportByExtension(nullptr), 0);
    ASSERT_EQ(body->ExportByExtension(Path("x.pt").c_str()), 1);
    ASSERT_EQ(body->ExportByExtension(Path("x.val").c_str()), 1);
    std::ifstream pt(Path("x.pt"));
    int lines = 0;
    for (std::string l; std::getline(pt, l);)
        ++lines;
    EXPECT_EQ(lines, 36);
    // ".STL" is read but not written; a capital ".XML" is neither.
    EXPECT_EQ(body->ExportByExtension(Path("x.STL").c_str()), 0);
    hvpexLibrary lib;
    EXPECT_EQ(lib.AddBody(0, nullptr, Path("x.XML").c_str(), 1.0), nullptr);
}

} // namespace

// The STL reader merges its corners in one batch; every batch must give the vertices that merging corner by
// corner through the body's vertex hash gives.
TEST_F(BodyFiles, StlCornersMergeAsOneByOne) {
    using Tri = std::array<hvpexVec3, 3>;
    const double far = 2e12;
    hvpexTest::Soup tube = hvpexTest::Tube(10.0, 8.0, 5.0, 24, 3);
    struct Case {
        const char* name;
        std::vector<Tri> tris;
    } cases[] = {
        {"shared corners", tube.triangles},
        {"within the tolerance",
         {Tri{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, Tri{{{1, 0, 0}, {1, 1, 0}, {0.5e-5, 1, 0}}}}},
        {"just apart",
         {Tri{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, Tri{{{1, 0, 0}, {1, 1, 0}, {2e-5, 1e-6, 0}}}}},
        {"two near one",
         {Tri{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, Tri{{{1.5e-5, 0, 0}, {1, 1, 0}, {0, 2, 0}}},
          Tri{{{0.8e-5, 0, 0}, {1, 2, 0}, {0, 3, 0}}}}},
        {"signed zero", {Tri{{{-0.0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, Tri{{{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}}}},
        {"beyond the hash",
         {Tri{{{far, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, Tri{{{far, 0, 0}, {1, 1, 0}, {0, 1, 0}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Path("merge.stl");
        {
            FILE* f = std::fopen(path.c_str(), "w");
            std::fprintf(f, "solid m\n");
            for (const Tri& t : c.tris) {
                std::fprintf(f, "facet normal 0 0 1\nouter loop\n");
                for (const hvpexVec3& p : t)
                    std::fprintf(f, "vertex %.17g %.17g %.17g\n", p.x, p.y, p.z);
                std::fprintf(f, "endloop\nendfacet\n");
            }
            std::fprintf(f, "endsolid m\n");
            std::fclose(f);
        }
        const double scale = 2.0;
        hvpexLibrary lib;
        hvpexLibBody* read = lib.AddBody(0, nullptr, path.c_str(), scale);
        ASSERT_NE(read, nullptr);
        hvpexLibBody oneByOne(1, nullptr);
        hvpexLibFace* face = oneByOne.AddFace(0, 0);
        int id = 0;
        for (const Tri& t : c.tris) {
            hvpexLibVertex* v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = oneByOne.AddVertex(t[k].x * scale, t[k].y * scale, t[k].z * scale, 0);
            if (face->AddFacet(v[2], v[1], v[0], id, 0)) ++id;
        }
        ASSERT_EQ(read->GetVertexCount(), oneByOne.GetVertexCount());
        for (int i = 0; i < read->GetVertexCount(); ++i)
            EXPECT_EQ(read->GetVertex(i)->Position(), oneByOne.GetVertex(i)->Position()) << i;
        ASSERT_EQ(read->GetFacetCount(), oneByOne.GetFacetCount());
        for (int i = 0; i < face->GetFacetCount(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(read->GetFace(0)->GetFacet(i)->GetVertex(k)->GetId(),
                          face->GetFacet(i)->GetVertex(k)->GetId());
    }
}

namespace {

// Positions on a lattice, each used several times in a shuffled order, with near pairs added by the case.
struct MergeCase {
    const char* name;
    std::vector<hvpexVec3> points;
    bool nearPair; // two distinct positions within the tolerance on every axis
};

std::vector<hvpexVec3> LatticeCorners(unsigned seed) {
    std::vector<hvpexVec3> points;
    const double step = 0.7e-4; // a few lattice points per cell of the near-point check
    for (int i = 0; i < 3600; ++i) {
        seed = seed * 1103515245u + 12345u;
        int x = static_cast<int>(seed >> 8) % 40, y = static_cast<int>(seed >> 16) % 40;
        for (int k = 0; k < 3; ++k)
            points.emplace_back(x * step - 1e-3, y * step, (x + y) % 3 * step);
    }
    return points;
}

// Merging corner by corner through the body's vertex hash, the rule the batch merge must give.
void ExpectMergeAsHash(const MergeCase& c) {
    SCOPED_TRACE(c.name);
    auto point = [&](int i) { return c.points[static_cast<size_t>(i)]; };
    const int n = static_cast<int>(c.points.size());
    std::unique_ptr<int[]> index;
    hvpexPointMerge::FirstPoints first;
    bool merged = hvpexPointMerge::Merge(n, point, index, first);
    EXPECT_EQ(merged, !c.nearPair);
    {
        hvpexGridTest::ScopedEnv serial("TV_NUM_PROCESSORS", "1");
        std::unique_ptr<int[]> index1;
        hvpexPointMerge::FirstPoints first1;
        EXPECT_EQ(hvpexPointMerge::Merge(n, point, index1, first1), merged);
        if (merged) {
            EXPECT_TRUE(std::equal(index.get(), index.get() + n, index1.get()));
        }
        EXPECT_EQ(first1, first);
    }
    if (!merged) return;
    hvpexLibBody oracle(0, nullptr);
    for (int i = 0; i < n; ++i) {
        const hvpexVec3& p = c.points[static_cast<size_t>(i)];
        ASSERT_EQ(oracle.AddVertex(p.x, p.y, p.z, 0)->GetId(), index[i]) << i;
    }
    ASSERT_EQ(static_cast<int>(first.size()), oracle.GetVertexCount());
    for (size_t k = 0; k < first.size(); ++k)
        EXPECT_EQ(c.points[static_cast<size_t>(first[k])], oracle.GetVertex(static_cast<int>(k))->Position());
}

} // namespace

// Enough points for the merge to run on several threads; near pairs straddle a border of 32 tolerances and
// a cell border of the near-point check (cells of 128 tolerances), on either side of the tolerance, across
// one axis or two at once in opposite directions, the later cell's point made first or last.
TEST(PointMerge, BatchGivesTheVertexHashsVertices) {
    const double border = 32 * 1e-5 * 7, cell = 128 * 1e-5 * 3;
    auto with = [](std::vector<hvpexVec3> points, hvpexVec3 a, hvpexVec3 b) {
        points.insert(points.begin() + 100, a);
        points.push_back(b);
        points.push_back(a);
        return points;
    };
    const std::vector<hvpexVec3> lattice = LatticeCorners(7);
    const hvpexVec3 p(border - 0.3e-5, 0.5, 0.5);
    const hvpexVec3 q(cell - 0.3e-5, 0.5, 0.5), d(cell - 0.3e-5, cell + 0.3e-5, 0.5);
    MergeCase cases[] = {
        {"shared corners only", lattice, false},
        {"apart by 1.5 tolerances across a border", with(lattice, p, p + hvpexVec3(1.5e-5, 0, 0)), false},
        {"apart on one axis only", with(lattice, p, p + hvpexVec3(0.5e-5, 0.2e-5, 1.1e-5)), false},
        {"within across a border", with(lattice, p, p + hvpexVec3(0.9e-5, -0.9e-5, 0.9e-5)), true},
        {"within, tiny offset", with(lattice, p, p + hvpexVec3(0, 0, 1e-12)), true},
        {"beyond the hash", with(lattice, hvpexVec3(2e12, 0, 0), hvpexVec3(2e12, 0, 0)), false},
        {"signed zero", with(lattice, hvpexVec3(-0.0, 0.5, 0.5), hvpexVec3(0.0, 0.5, 0.5)), false},
        {"mirrored in two coordinates", with(lattice, hvpexVec3(0.3, 0.2, 0.1), hvpexVec3(0.3, -0.2, -0.1)),
         false},
        {"within across a cell border", with(lattice, q, q + hvpexVec3(0.9e-5, 0.2e-5, 0)), true},
        {"within across it, later cell first", with(lattice, q + hvpexVec3(0.9e-5, 0.2e-5, 0), q), true},
        {"apart by 1.1 tolerances across it", with(lattice, q, q + hvpexVec3(1.1e-5, 0, 0)), false},
        {"within across two cell borders", with(lattice, d, d + hvpexVec3(0.6e-5, -0.6e-5, 0.1e-5)), true},
        {"within across two, later cell first", with(lattice, d + hvpexVec3(0.6e-5, -0.6e-5, 0), d), true},
        {"within across a z cell border",
         with(lattice, hvpexVec3(0.5, 0.5, cell - 0.4e-5), hvpexVec3(0.5, 0.5, cell + 0.4e-5)), true},
        {"apart across two cell borders", with(lattice, d, d + hvpexVec3(0.6e-5, -1.2e-5, 0)), false},
    };
    for (const MergeCase& c : cases)
        ExpectMergeAsHash(c);
}

// A batch whose points are made as the merge comes to them: each stretch is made once, from a multiple of
// the unit, before any of its points is read, and the batch merges as the vertex hash merges it; a stretch
// that cannot be made, first, in the middle or last, refuses the merge. Several lattices of corners, so that
// the blocks of the merge hold more than one stretch, on several threads and on one.
TEST(PointMerge, BatchMadeAsItIsMergedMergesAsTheHash) {
    std::vector<hvpexVec3> points;
    for (unsigned seed : {7u, 8u, 9u, 10u}) {
        const std::vector<hvpexVec3> lattice = LatticeCorners(seed);
        points.insert(points.end(), lattice.begin(), lattice.end());
    }
    const int n = static_cast<int>(points.size()), unit = 3;
    for (bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "one thread" : "all threads");
        std::unique_ptr<hvpexGridTest::ScopedEnv> one;
        if (serial) one = std::make_unique<hvpexGridTest::ScopedEnv>("TV_NUM_PROCESSORS", "1");
        for (int refused : {-1, 0, n / 2, n - 1}) {
            SCOPED_TRACE(refused);
            std::vector<hvpexVec3> made(points.size());
            std::unique_ptr<std::atomic<int>[]> times(new std::atomic<int>[points.size()]());
            std::atomic<bool> misplaced{false}, early{false};
            auto fill = [&](int lo, int hi, std::byte*, size_t) {
                if (lo % unit != 0 || lo >= hi) misplaced = true;
                if (lo <= refused && refused < hi) return false;
                for (int i = lo; i < hi; ++i) {
                    made[static_cast<size_t>(i)] = points[static_cast<size_t>(i)];
                    times[i].fetch_add(1, std::memory_order_relaxed);
                }
                return true;
            };
            auto point = [&](int i) {
                if (times[i].load(std::memory_order_relaxed) == 0) early = true;
                return made[static_cast<size_t>(i)];
            };
            std::unique_ptr<int[]> index;
            hvpexPointMerge::FirstPoints first;
            const bool merged = hvpexPointMerge::Merge(n, point, index, first, nullptr, 0, fill, unit);
            EXPECT_FALSE(misplaced);
            if (refused >= 0) {
                EXPECT_FALSE(merged);
                EXPECT_EQ(index, nullptr);
                EXPECT_TRUE(first.empty());
                continue;
            }
            ASSERT_TRUE(merged);
            EXPECT_FALSE(early);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(times[i].load(), 1) << i;
            hvpexLibBody oracle(0, nullptr);
            for (int i = 0; i < n; ++i) {
                const hvpexVec3& p = points[static_cast<size_t>(i)];
                ASSERT_EQ(oracle.AddVertex(p.x, p.y, p.z, 0)->GetId(), index[i]) << i;
            }
            ASSERT_EQ(static_cast<int>(first.size()), oracle.GetVertexCount());
            for (size_t k = 0; k < first.size(); ++k)
                EXPECT_EQ(points[static_cast<size_t>(first[k])],
                          oracle.GetVertex(static_cast<int>(k))->Position());
        }
    }
}

// The read's bodies on many threads and on one are the same, vertex for vertex and facet for facet. Teams
// of three and fifteen threads, so that no part of the build divides evenly; the shell's triangles in the
// order made and taken alternately from both ends, so that the corners of a vertex lie far apart.
TEST_F(BodyFiles, StlBodyIsTheSameOnOneThread) {
    const hvpexTest::Soup made = hvpexTest::HollowSphere(10.0, 8.0, 40);
    hvpexTest::Soup spread;
    for (size_t a = 0, b = made.triangles.size(); a < b; ++a) {
        spread.triangles.push_back(made.triangles[a]);
        if (a < --b) spread.triangles.push_back(made.triangles[b]);
    }
    spread.faceIds.assign(spread.triangles.size(), 0);
    const hvpexTest::Soup* soups[] = {&made, &spread};
    for (const hvpexTest::Soup* soup : soups) {
        SCOPED_TRACE(soup == &made ? "in order" : "from both ends");
        std::string path = Path("shell.stl");
        WriteBinaryStl(path, *soup, 0);
        hvpexLibrary lib;
        hvpexLibBody* serial = nullptr;
        {
            hvpexGridTest::ScopedEnv one("TV_NUM_PROCESSORS", "1");
            serial = lib.AddBody(0, nullptr, path.c_str(), 1.0);
        }
        ASSERT_NE(serial, nullptr);
        for (int team : {3, 15}) {
            SCOPED_TRACE(team);
            const int threads = omp_get_max_threads();
            omp_set_num_threads(team);
            hvpexLibBody* body = lib.AddBody(team, nullptr, path.c_str(), 1.0);
            omp_set_num_threads(threads);
            ASSERT_NE(body, nullptr);
            ASSERT_EQ(body->GetVertexCount(), serial->GetVertexCount());
            for (int i = 0; i < body->GetVertexCount(); ++i) {
                ASSERT_EQ(body->GetVertex(i)->Position(), serial->GetVertex(i)->Position()) << i;
                ASSERT_EQ(body->GetVertex(i)->IncidentCount(), serial->GetVertex(i)->IncidentCount()) << i;
                for (int k = 0; k < body->GetVertex(i)->IncidentCount(); ++k)
                    EXPECT_EQ(body->GetVertex(i)->IncidentFacet(k)->Id(),
                              serial->GetVertex(i)->IncidentFacet(k)->Id());
            }
            hvpexLibFace* a = body->GetFace(0);
            hvpexLibFace* b = serial->GetFace(0);
            ASSERT_EQ(a->GetFacetCount(), b->GetFacetCount());
            auto idOf = [](hvpexLibFacet* f) { return f ? f->Id() : -1; };
            for (int i = 0; i < a->GetFacetCount(); ++i)
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(a->GetFacet(i)->GetVertex(k)->GetId(), b->GetFacet(i)->GetVertex(k)->GetId());
                    EXPECT_EQ(idOf(a->GetFacet(i)->GetNeighbour(k)), idOf(b->GetFacet(i)->GetNeighbour(k)));
                }
        }
    }
}

// Records are read in blocks, taken in any order, through a block of each thread's own (in the merge's
// scratch beside its items): every facet has its triangle's corners, and a file of more records than one
// block, cut inside its last record or holding a corner that is not a number in an early, a middle or a late
// block, fails; the records before the bad one are what was read, whatever the blocks after it hold.
TEST_F(BodyFiles, BinaryRecordsAcrossBlocks) {
    const hvpexTest::Soup soup = hvpexTest::HollowSphere(10.0, 8.0, 100);
    std::string whole = Path("whole.stl"), cut = Path("cut.stl"), nan = Path("nan.stl");
    WriteBinaryStl(whole, soup, 0);
    WriteBinaryStl(cut, soup, 0);
    fs::resize_file(cut, fs::file_size(cut) - 7);
    const int threads = omp_get_max_threads();
    for (int team : {3, 16}) {
        SCOPED_TRACE(team);
        omp_set_num_threads(team);
        hvpexLibrary lib;
        hvpexLibBody* body = lib.AddBody(0, nullptr, whole.c_str(), 1.0);
        ASSERT_NE(body, nullptr);
        hvpexLibFace* face = body->GetFace(0);
        ASSERT_EQ(face->GetFacetCount(), static_cast<int>(soup.Size()));
        for (int k = 0; k < face->GetFacetCount(); ++k)
            for (int c = 0; c < 3; ++c) {
                const hvpexVec3& p = soup.triangles[static_cast<size_t>(k)][2 - c];
                const hvpexVec3& read = face->GetFacet(k)->GetVertex(c)->Position();
                ASSERT_EQ(read.x, static_cast<float>(p.x)) << k << " " << c;
                ASSERT_EQ(read.y, static_cast<float>(p.y)) << k << " " << c;
                ASSERT_EQ(read.z, static_cast<float>(p.z)) << k << " " << c;
            }
        EXPECT_EQ(lib.AddBody(1, nullptr, cut.c_str(), 1.0), nullptr);
        for (size_t bad : {size_t{100}, soup.Size() / 2 + 1, size_t{70000}}) {
            SCOPED_TRACE(bad);
            ASSERT_GT(soup.Size(), bad);
            hvpexTest::Soup spoilt = soup;
            spoilt.triangles[bad][1].y = std::nan("");
            WriteBinaryStl(nan, spoilt, 0);
            EXPECT_EQ(lib.AddBody(1, nullptr, nan.c_str(), 1.0), nullptr);
            hvpexLibBody part(2, nullptr);
            EXPECT_EQ(part.ImportFile(nan.c_str(), 1.0), 0);
            EXPECT_EQ(part.GetFacetCount(), static_cast<int>(bad));
        }
    }
    omp_set_num_threads(threads);
}

// A binary read ends at the first record with a coordinate that is not finite, whichever of its nine it is:
// the records before it make the body and the read fails. The largest and the smallest finite floats are
// coordinates like any other.
TEST_F(BodyFiles, BinaryReadEndsAtTheFirstCoordinateNotFinite) {
    const hvpexTest::Soup soup = hvpexTest::HollowSphere(3.0, 2.0, 8);
    const size_t bad = soup.Size() / 3;
    const std::string path = Path("spoilt.stl");
    struct Case {
        const char* name;
        double value;
        bool finite;
    };
    const Case cases[] = {{"nan", std::nan(""), false},
                          {"+inf", std::numeric_limits<double>::infinity(), false},
                          {"-inf", -std::numeric_limits<double>::infinity(), false},
                          {"largest", std::numeric_limits<float>::max(), true},
                          {"smallest", -std::numeric_limits<float>::denorm_min(), true}};
    for (const Case& c : cases)
        for (int coordinate = 0; coordinate < 9; ++coordinate) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(coordinate));
            hvpexTest::Soup spoilt = soup;
            hvpexVec3& corner = spoilt.triangles[bad][static_cast<size_t>(coordinate / 3)];
            (coordinate % 3 == 0 ? corner.x : coordinate % 3 == 1 ? corner.y : corner.z) = c.value;
            WriteBinaryStl(path, spoilt, 0);
            hvpexLibBody body(1, nullptr);
            EXPECT_EQ(body.ImportFile(path.c_str(), 1.0), c.finite ? 1 : 0);
            EXPECT_EQ(body.GetFacetCount(), static_cast<int>(c.finite ? soup.Size() : bad));
        }
}

// A binary STL read into a body gives the body built triangle by triangle through the vertex hash, with its
// topology built from the facets: vertices, corners, incidence lists and neighbours. The read hands its
// merged corners to the topology only when they are every facet's corners; a dropped triangle, or a face
// before the file's, takes the build's own numbering, on several threads or on one.
TEST_F(BodyFiles, BinaryStlBodyIsTheTriangleByTriangleBody) {
    // Enough facets for the read to run on several threads.
    const hvpexTest::Soup shell = hvpexTest::HollowSphere(10.0, 8.0, 33);
    hvpexTest::Soup dropped = shell;
    dropped.triangles[5][1] = dropped.triangles[5][0];
    const hvpexTest::Soup small = hvpexTest::HollowSphere(3.0, 2.0, 8);
    struct Case {
        const char* name;
        const hvpexTest::Soup* soup;
        const hvpexTest::Soup* before; // read into the body first
        bool emptyFace;                // a face without facets before the file's
        bool oneThread;                // the reads on one thread
    } cases[] = {
        {"shell", &shell, nullptr, false, false},
        {"a triangle dropped", &dropped, nullptr, false, false},
        {"a triangle dropped, on one thread", &dropped, nullptr, false, true},
        {"after an empty face", &shell, nullptr, true, false},
        {"after another file", &shell, &small, false, false},
    };
    std::string first = Path("first.stl"), path = Path("shell.stl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBinaryStl(path, *c.soup, 0);
        hvpexLibBody read(0, nullptr), oracle(1, nullptr);
        auto addOneByOne = [&oracle](const hvpexTest::Soup& soup) {
            hvpexLibFace* face = oracle.AddFace(oracle.GetFaceCount(), 0);
            int id = 0;
            for (const auto& t : soup.triangles) {
                hvpexLibVertex* v[3];
                for (int k = 0; k < 3; ++k) {
                    const float x = static_cast<float>(t[k].x), y = static_cast<float>(t[k].y),
                                z = static_cast<float>(t[k].z);
                    v[k] = oracle.AddVertex(x, y, z, 0);
                }
                if (face->AddFacet(v[2], v[1], v[0], id, 0)) ++id;
            }
        };
        hvpexGridTest::ScopedEnv threads("TV_NUM_PROCESSORS",
                                         c.oneThread ? "1" : std::getenv("TV_NUM_PROCESSORS"));
        if (c.emptyFace) {
            read.AddFace(0, 0);
            oracle.AddFace(0, 0);
        }
        if (c.before) {
            WriteBinaryStl(first, *c.before, 0);
            ASSERT_EQ(read.ImportFile(first.c_str(), 1.0), 1);
            addOneByOne(*c.before);
        }
        ASSERT_EQ(read.ImportFile(path.c_str(), 1.0), 1);
        addOneByOne(*c.soup);
        oracle.BuildTopology();
        ASSERT_EQ(read.GetVertexCount(), oracle.GetVertexCount());
        auto where = [](hvpexLibFacet* f) {
            return f ? std::make_pair(f->GetFace()->Id(), f->Id()) : std::make_pair(-1, -1);
        };
        for (int i = 0; i < read.GetVertexCount(); ++i) {
            hvpexLibVertex *a = read.GetVertex(i), *b = oracle.GetVertex(i);
            ASSERT_EQ(a->Position(), b->Position()) << i;
            ASSERT_EQ(a->IncidentCount(), b->IncidentCount()) << i;
            for (int k = 0; k < a->IncidentCount(); ++k)
                EXPECT_EQ(where(a->IncidentFacet(k)), where(b->IncidentFacet(k))) << i;
        }
        ASSERT_EQ(read.GetFaceCount(), oracle.GetFaceCount());
        for (int f = 0; f < read.GetFaceCount(); ++f) {
            hvpexLibFace *a = read.GetFace(f), *b = oracle.GetFace(f);
            ASSERT_EQ(a->GetFacetCount(), b->GetFacetCount());
            for (int i = 0; i < a->GetFacetCount(); ++i)
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(a->GetFacet(i)->GetVertex(k)->Id(), b->GetFacet(i)->GetVertex(k)->Id());
                    EXPECT_EQ(where(a->GetFacet(i)->GetNeighbour(k)), where(b->GetFacet(i)->GetNeighbour(k)));
                }
        }
    }
}
