/*
 * Builds small solid models, writes them with the library's export, imports the result and checks
 * both directions byte by byte or field by field. TinyModel supplies the source data, while Image
 * and the functions that fill it spell out the same values as raw file bytes, so a change to one
 * has to be matched in the other. A file runs from version text and start tag through the main
 * record, a record chosen by the analysis type, a table of record sizes and the payload to the end
 * tag. The payload mode decides whether section loops are stored as points or as edges and whether
 * section facets are stored. Tests share no model, only a scratch folder in which file names carry
 * the test's name, and both ExportFile and ImportFile return 1 on success and 0 on failure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "hvpexEdge.h"
#include "hvpexFaceSurface.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLibraryImpl.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"
#include "hvpexTestSolids.h"

namespace {

namespace fs = std::filesystem;

// One scratch folder per test process, removed when the process ends.
const fs::path& ScratchDir() {
    // The process id in the folder name keeps test processes that run side by side from sharing or
    // deleting each other's files.
    struct Dir {
        fs::path path = fs::temp_directory_path() / ("tavrin_x_" + std::to_string(::getpid()));
        ~Dir() {
            // With an error code a failed removal stays quiet. The throwing overload would end the
            // process here, because destructors are noexcept by default.
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    // Built on the first call and destroyed at normal exit. Creating the folder again on later
    // calls is harmless, since create_directories accepts one that exists.
    static Dir dir;
    fs::create_directories(dir.path);
    return dir.path;
}

// Call this only while a test is running, because current_test_info() returns null otherwise. The
// test's name goes in front, so "path.tvx" used in two tests gives two files.
std::string TempPath(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path& dir = ScratchDir();
    return (dir / (std::string(info->name()) + "_" + name)).string();
}

// Binary mode and stream-buffer iterators keep each byte, white space included. A file that can't
// be opened gives an empty vector, which then shows up as a size or content mismatch in the
// caller.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The old content is dropped first, so one path can be reused for images of different lengths. An
// empty vector leaves an empty file, which the truncation test needs for its length 0.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The expected image, put together from the format's tables without the toolkit's encoder.
struct Image {
    // Bytes are only ever appended, so the order of calls in the functions below is the order of
    // fields in the file.
    std::vector<uint8_t> b;
    void U8(uint8_t v) { b.push_back(v); }
    // Low byte first, whatever the byte order of the host: 312 is 0x138 and becomes 38 01 00 00.
    // The shift works on the unsigned value, so -1 becomes four FF bytes.
    void I32(int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // The bits are copied with memcpy, as a pointer cast would break the aliasing rules. 1.5f has
    // the bits 0x3FC00000 and is written as 00 00 C0 3F.
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        I32(static_cast<int32_t>(u));
    }
    void F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            b.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // Fixed-width field: a shorter string is filled up with zeros, a longer one is cut at the
    // width. A string of exactly that width gets no terminator.
    void Text(const char* s, size_t width) {
        size_t n = std::strlen(s);
        for (size_t i = 0; i < width; ++i)
            b.push_back(i < n ? static_cast<uint8_t>(s[i]) : 0);
    }
    void Zero(size_t n) { b.insert(b.end(), n, 0); }
    void Vec(double x, double y, double z) {
        F64(x);
        F64(y);
        F64(z);
    }
};

// One body with two faces and three facets with results, one section face with a closed outer loop and an
// open inner loop, and a region list of one region with one reference.
struct TinyModel {
    // The library holds the body that the pointer below refers to, so the pointer is good only as
    // long as this model lives.
    hvpexLibrary lib;
    hvpexImpExpData data;
    hvpexLibBody* body = nullptr;

    // The type text goes into the main record and thereby selects what an export writes. Geometry
    // and header values are the same for each type, so tests can compare modes on one model.
    explicit TinyModel(const char* type) {
        body = lib.AddBody(0, nullptr, nullptr, 1.0);
        hvpexLibVertex* v[5] = {body->AddVertex(0, 0, 0, 0), body->AddVertex(1, 0, 0, 0),
                                body->AddVertex(1, 1, 0, 0), body->AddVertex(0, 1, 0, 0),
                                body->AddVertex(0, 0, 1, 0)};
        hvpexLibFace* f0 = body->AddFace(0, 0);
        hvpexLibFace* f1 = body->AddFace(1, 0);
        // Facet ids 0, 1 and 2 run on across both faces. An opposite is stored as facet id plus
        // face id: a names b as (1, 1), c names a as (0, 0), and b names nothing, which is stored
        // as (-1, -1).
        hvpexLibFacet* a = f0->AddFacet(v[0], v[1], v[2], 0, 0);
        hvpexLibFacet* b = f1->AddFacet(v[0], v[2], v[3], 1, 0);
        hvpexLibFacet* c = f1->AddFacet(v[0], v[1], v[4], 2, 0);
        hvpexFaceSurface s;
        s.type = 2;
        s.radius = 5.0;
        s.group = 3;
        f1->SetSurface(s);
        body->BuildTopology();
        a->SetThickness(2.5);
        a->SetOppositeFacet(b);
        a->SetContactDistance(1.25);
        a->SetMeasurePoint(hvpexVec3(0.5, 0.5, 0));
        a->SetEdgeFlag(1);
        // The sign has to survive the file. This facet gets no contact distance and no measure
        // point, so the expected image holds the values for unset data: -1.0 and the centroid.
        b->SetThickness(-2.0);
        c->SetThickness(0.75);
        c->SetOppositeFacet(a);
        c->SetContactDistance(0.5);
        c->SetMeasurePoint(hvpexVec3(0.1, 0.2, 0.3));
        c->SetSteepFlag(1);

        hvpexSectionFace* sf = new hvpexSectionFace(0, body, hvpexVec3(0, 0, 1), 0);
        body->AdoptSectionFace(sf);
        hvpexLoop* outer = new hvpexLoop;
        outer->AppendPoint(hvpexVec3(0, 0, 0.5), 4);
        outer->AppendPoint(hvpexVec3(1, 0, 0.5));
        outer->AppendPoint(hvpexVec3(1, 1, 0.5));
        // One edge is made per point, the last one leading back to the first point. Three points
        // give edges 0 to 2, which is why GetEdge(2) can be used below.
        outer->BuildEdges();
        outer->SetClosed(1);
        outer->SetId(0);
        // Edge 1 is left alone on purpose of contrast: its record must show the unset values,
        // thickness -1.0 and contact distance 0.0.
        outer->GetEdge(0)->SetThickness(1.5);
        outer->GetEdge(0)->SetContactDistance(0.3);
        outer->GetEdge(2)->SetThickness(2.0);
        outer->GetEdge(2)->SetContactDistance(0.4);
        sf->SetOuterLoop(outer);
        hvpexLoop* inner = new hvpexLoop;
        inner->AppendPoint(hvpexVec3(0.2, 0.2, 0.5));
        // Point marks such as this 7 and the 4 above survive only where loops are stored as
        // points. An edge record has no field for them.
        inner->AppendPoint(hvpexVec3(0.4, 0.2, 0.5), 7);
        // Two points also give two edges, the second running back to (0.2, 0.2, 0.5). Marking the
        // loop as open afterwards doesn't remove that edge, and the golden image counts on it.
        inner->BuildEdges();
        inner->SetClosed(0);
        inner->SetId(1);
        sf->AddInnerLoop(inner);

        std::strcpy(data.version, "2.4");
        hvpexImpExpMain& m = data.main;
        std::strcpy(m.analysisType, type);
        std::strcpy(m.method, "RayMethod");
        std::strcpy(m.modelVersion, "V5R21");
        std::strcpy(m.cadSystem, "CATIA");
        std::strcpy(m.modelName, "part");
        std::strcpy(m.lengthUnit, "mm");
        // The numbers differ from one another where possible, so that two swapped fields of the
        // same type change the bytes.
        m.step = 0.5;
        m.sag = 0.1;
        m.resolution = 2.0;
        m.resolutionMode = 1;
        m.criticalRegionMode = 1;
        m.info96 = 7;
        m.info104 = 8;
        m.info112 = 9;
        // Both the section record and the tck record further down are filled, although a file
        // carries only one of them. Their method numbers differ, 1 here and 2 there, which tells
        // them apart in the bytes.
        hvpexImpExpSection& sec = *data.section;
        sec.plane.kind = 4;
        // The three points count on from 1 to 9, so the plane block must show 1, 2, 3 and so on
        // without a gap.
        for (int i = 0; i < 3; ++i) {
            sec.plane.point1[i] = 1.0f + i;
            sec.plane.point2[i] = 4.0f + i;
            sec.plane.point3[i] = 7.0f + i;
        }
        sec.plane.resolution = 3;
        sec.method = 1;
        FillBand(sec.colorBand);
        FillRegions(*sec.regions);
        hvpexImpExpTck& tck = *data.tck;
        tck.method = 2;
        tck.ignoreEdges = 1;
        std::strcpy(tck.threshold, "0.25");
        FillBand(tck.colorBand);
        FillRegions(*tck.regions);
    }

    // Two bands need three bounds but only two shares and two colours. The entries behind them are
    // not set here, and the expected image has them as zero.
    static void FillBand(hvpexImpExpColorBand& c) {
        c.bandCount = 2;
        c.showOutside = 1;
        c.discrete = 1;
        c.bounds[0] = 0.0;
        c.bounds[1] = 1.0;
        c.bounds[2] = 2.0;
        c.areaShares[0] = 40.0;
        c.areaShares[1] = 60.0;
        c.colors[0] = 0x0000FF;
        c.colors[1] = 0x00FF00;
    }

    // Limits, minimum size and plane step are kept as text, not as numbers. The region count is
    // set by hand and has to agree with the number of AddRegion calls, here one.
    static void FillRegions(hvpexImpExpRegionList& r) {
        std::strcpy(r.firstValue, "1.5");
        std::strcpy(r.secondValue, "3");
        std::strcpy(r.minRegionSize, "0.1");
        r.rangeMode = 2;
        r.regionCount = 1;
        r.multiplePlanes = 1;
        std::strcpy(r.planeStep, "5");
        r.planeCounter = 2;
        hvpexImpExpRegion* g = new hvpexImpExpRegion;
        std::strcpy(g->title, "Area.1");
        g->element = 0;
        g->faceId = 0;
        g->bodyId = 0;
        g->minValue = 1.5f;
        std::strcpy(g->status, "Relevant");
        std::strcpy(g->comment, "thin");
        for (int i = 0; i < 6; ++i)
            g->box[i] = i * 0.5;
        g->cameraCentre[0] = 1;
        g->cameraCentre[1] = 2;
        g->cameraCentre[2] = 3;
        g->cameraRadius = -1.0;
        g->area = 3.5;
        g->color = 0x0000FF;
        g->facetCount = 1;
        g->maxValue = 2.0f;
        g->loopIndex = -1;
        // Each facet reference is four integers, stored as a 16-byte record of its own after the
        // region.
        g->AddFacet(new hvpexImpExpRegionFacet{0, 0, 0, -1});
        r.AddRegion(g);
    }
};

// A length of 312 and then that many bytes: 8 for count, flags and padding, 120 for 15 bounds, 120
// for 15 shares, 60 for 15 colours and 4 of padding. The arrays are stored at full size even with
// two bands in use.
void ExpectBand(Image& x) {
    x.I32(312);
    x.I32(2);
    x.U8(1);
    x.U8(1);
    x.Zero(2);
    const double bounds[15] = {0, 1, 2};
    const double shares[15] = {40, 60};
    for (double d : bounds)
        x.F64(d);
    for (double d : shares)
        x.F64(d);
    const int colors[15] = {0xFF, 0xFF00};
    for (int c : colors)
        x.I32(c);
    x.Zero(4);
}

// The list header takes 76 bytes: three texts with padding 48, two integers 8, a flag and the step
// text 16, the counter 4. Each region follows with its own length, and each facet reference after
// that with its own.
void ExpectRegions(Image& x) {
    x.I32(76);
    x.Text("1.5", 15);
    x.Text("3", 15);
    x.Text("0.1", 15);
    // These three bytes belong to the minimum size, whose field is 18 bytes wide, not 15.
    x.Zero(3);
    x.I32(2);
    x.I32(1);
    x.U8(1);
    x.Text("5", 15);
    x.I32(2);
    x.I32(456);
    x.Text("Area.1", 60);
    x.I32(0);
    x.I32(0);
    x.I32(0);
    x.F32(1.5f);
    x.Text("Relevant", 15);
    // The width of 261 brings the record to byte 352, a multiple of 8, so the doubles that follow
    // need no padding.
    x.Text("thin", 261);
    for (int i = 0; i < 6; ++i)
        x.F64(i * 0.5);
    x.Vec(1, 2, 3);
    x.F64(-1.0);
    x.F64(3.5);
    x.I32(0xFF);
    x.I32(1);
    x.F32(2.0f);
    x.I32(-1);
    x.I32(16);
    x.I32(0);
    x.I32(0);
    x.I32(0);
    x.I32(-1);
}

// Mirrors TinyModel("Section2D") field by field. Lengths stand in front of their blocks and don't
// count their own four bytes.
std::vector<uint8_t> ExpectedSection2DImage() {
    Image x;
    x.Text("2.4", 15);
    x.Text("START TVX", 15);
    x.I32(248);
    x.Text("Section2D", 30);
    x.Text("RayMethod", 30);
    x.Text("V5R21", 30);
    x.Text("CATIA", 30);
    x.Text("part", 60);
    x.Text("mm", 10);
    // The texts end at byte 190 of the main record, and two bytes bring the doubles to 192. The
    // six zeros after the two mode bytes do the same for the last three values, which end at 248.
    x.Zero(2);
    x.F64(0.5);
    x.F64(0.1);
    x.F64(2.0);
    x.U8(1);
    x.U8(1);
    x.Zero(6);
    x.F64(7);
    x.F64(8);
    x.F64(9);
    // Section record: method block, plane block, colour band, regions.
    x.I32(20);
    x.I32(1);
    x.Zero(16);
    x.I32(44);
    x.I32(4);
    for (float f : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f})
        x.F32(f);
    x.I32(3);
    ExpectBand(x);
    ExpectRegions(x);
    // Payload.
    x.I32(48);
    // Sizes of the payload's records, with the table's own length of 48 in front. Entry 2 is the
    // 96-byte body record, entry 7 the 48-byte edge, entry 9 the 72-byte facet and entry 11 the
    // 80-byte surface, counted from 0.
    for (int s : {4, 4, 96, 4, 12, 12, 12, 48, 32, 72, 24, 80})
        x.I32(s);
    x.I32(1);
    x.I32(1);
    // Body: 2 faces, 1 section face, 5 vertices, box, section normal and size.
    x.I32(2);
    x.I32(1);
    x.I32(5);
    x.Zero(4);
    for (double d : {0., 0., 0., 1., 1., 1.})
        x.F64(d);
    x.Vec(0, 0, 1);
    // With this value the body record is complete: 16 bytes of counts and padding, 48 of box, 24
    // of normal and 8 of size make 96.
    x.F64(-1.0);
    x.Vec(0, 0, 0);
    x.Vec(1, 0, 0);
    x.Vec(1, 1, 0);
    x.Vec(0, 1, 0);
    x.Vec(0, 0, 1);
    // Writes 72 bytes. The opposite facet id lies at offset 24 and its face id at 28, positions
    // that the corruption test patches directly.
    auto facet = [&](int a, int b, int c, double t, int opp, int oppFace, double contact, hvpexVec3 m,
                     int edge, int steep) {
        x.I32(a);
        x.I32(b);
        x.I32(c);
        x.Zero(4);
        x.F64(t);
        x.I32(opp);
        x.I32(oppFace);
        x.F64(contact);
        x.Vec(m.x, m.y, m.z);
        x.I32(edge);
        x.I32(steep);
    };
    // Writes 80 bytes, eight doubles and four integers. The first face never gets a surface, so
    // its record shows the unset values: -1 throughout except type 1.
    auto surface = [&](double radius, int type, int group) {
        for (int i = 0; i < 6; ++i)
            x.F64(-1.0);
        x.F64(radius);
        x.F64(-1.0);
        x.I32(type);
        x.I32(group);
        x.I32(-1);
        x.I32(-1);
    };
    x.I32(1);
    facet(0, 1, 2, 2.5, 1, 1, 1.25, {0.5, 0.5, 0}, 1, 0);
    surface(-1.0, 1, -1);
    x.I32(2);
    // Sum first, then division by three, with the corners in the facet's order 0, 2, 3. The result
    // is compared bit by bit, so another order of operations could differ in the last digit.
    hvpexVec3 cb = (hvpexVec3(0, 0, 0) + hvpexVec3(1, 1, 0) + hvpexVec3(0, 1, 0)) / 3.0;
    facet(0, 2, 3, -2.0, -1, -1, -1.0, cb, 0, 0);
    facet(0, 1, 4, 0.75, 0, 0, 0.5, {0.1, 0.2, 0.3}, 0, 1);
    surface(5.0, 2, 3);
    // Section face: one inner loop, no points or facets in mode 1.
    x.I32(1);
    x.I32(0);
    x.I32(0);
    // Only the start point is stored, 48 bytes per edge. An edge's end is the start of the next
    // record, or for the last edge of a closed loop the start of the first.
    auto edge = [&](int index, hvpexVec3 p, double t, double contact) {
        x.I32(index);
        x.Zero(4);
        x.Vec(p.x, p.y, p.z);
        x.F64(t);
        x.F64(contact);
    };
    // Each loop begins with its id, its closed flag and the number of records that follow.
    x.I32(0);
    x.I32(1);
    x.I32(3);
    edge(0, {0, 0, 0.5}, 1.5, 0.3);
    edge(1, {1, 0, 0.5}, -1.0, 0.0);
    edge(2, {1, 1, 0.5}, 2.0, 0.4);
    // The open loop of two edges: their starts and an end record.
    x.I32(1);
    x.I32(0);
    x.I32(3);
    edge(0, {0.2, 0.2, 0.5}, -1.0, 0.0);
    edge(1, {0.4, 0.2, 0.5}, -1.0, 0.0);
    // The end record repeats the last edge's index and holds its end point, here the loop's first
    // point. Its contact distance is -1.0, whereas an unset edge has 0.0.
    edge(1, {0.2, 0.2, 0.5}, -1.0, -1.0);
    x.Text("END TVX", 15);
    return x.b;
}

TEST(ExchangeFile, GoldenBytesOfTinySection2DLibrary) {
    TinyModel model("Section2D");
    std::string path = TempPath("golden.tvx");
    ASSERT_EQ(model.lib.ExportFile(path.c_str(), &model.data), 1);
    std::vector<uint8_t> got = ReadBytes(path), want = ExpectedSection2DImage();
    // The sizes must agree before the loop, as it indexes both vectors up to the wanted size.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "first difference at byte " << i;
    // Rewriting gives the same bytes, and no side file is left.
    ASSERT_EQ(model.lib.ExportFile(path.c_str(), &model.data), 1);
    EXPECT_EQ(ReadBytes(path), want);
    EXPECT_FALSE(fs::exists(path + ".part"));
}

// Values are compared exactly, since doubles are stored bit for bit. A failed ASSERT leaves only
// this function, so the calling test goes on after it.
void ExpectSameFacets(hvpexLibBody* a, hvpexLibBody* b) {
    ASSERT_EQ(a->GetFaceCount(), b->GetFaceCount());
    ASSERT_EQ(a->GetVertexCount(), b->GetVertexCount());
    for (int i = 0; i < a->GetFaceCount(); ++i) {
        hvpexLibFace *fa = a->GetFace(i), *fb = b->GetFace(i);
        ASSERT_EQ(fa->GetFacetCount(), fb->GetFacetCount());
        EXPECT_EQ(fa->GetSurfaceType(), fb->GetSurfaceType());
        EXPECT_EQ(fa->GetSurfaceGroup(), fb->GetSurfaceGroup());
        for (int k = 0; k < fa->GetFacetCount(); ++k) {
            hvpexLibFacet *p = fa->GetFacet(k), *q = fb->GetFacet(k);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ((p->GetVertex(c)->Position() - q->GetVertex(c)->Position()).Length(), 0.0);
            EXPECT_EQ(p->GetThickness(), q->GetThickness());
            EXPECT_EQ(p->GetContactDistance(), q->GetContactDistance());
            EXPECT_EQ((p->MeasurePoint() - q->MeasurePoint()).Length(), 0.0);
            EXPECT_EQ(p->GetEdgeFlag(), q->GetEdgeFlag());
            EXPECT_EQ(p->GetSteepFlag(), q->GetSteepFlag());
            hvpexLibFacet *op = p->GetOppositeFacet(), *oq = q->GetOppositeFacet();
            // Pointers of two libraries can't be compared. First both or neither must have an
            // opposite, which also guards the calls below; then face position and centroid
            // identify the element.
            ASSERT_EQ(op == nullptr, oq == nullptr);
            if (op) {
                // The same element: same face position and same place in it.
                EXPECT_EQ(oq->GetFace(), b->GetFace(op->GetFace()->Id()));
                EXPECT_LT((op->Centroid() - oq->Centroid()).Length(), 1e-12);
            }
        }
    }
}

// The flag says which form the file stored. Edge mode compares indices, thickness and contact
// distance; point mode compares positions and marks.
void ExpectSameLoop(hvpexLoop* a, hvpexLoop* b, bool edges) {
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetId(), b->GetId());
    EXPECT_EQ(a->IsClosed(), b->IsClosed());
    if (edges) {
        ASSERT_EQ(a->GetEdgeCount(), b->GetEdgeCount());
        for (int i = 0; i < a->GetEdgeCount(); ++i) {
            hvpexEdge *p = a->GetEdge(i), *q = b->GetEdge(i);
            EXPECT_EQ((p->GetStart() - q->GetStart()).Length(), 0.0) << i;
            EXPECT_EQ((p->GetEnd() - q->GetEnd()).Length(), 0.0) << i;
            EXPECT_EQ(p->GetIndex(), q->GetIndex());
            EXPECT_EQ(p->GetStoredThickness(), q->GetStoredThickness());
            EXPECT_EQ(p->GetContactDistance(), q->GetContactDistance());
        }
    } else {
        ASSERT_EQ(a->GetPointCount(), b->GetPointCount());
        for (int i = 0; i < a->GetPointCount(); ++i) {
            EXPECT_EQ((a->GetPointVec(i) - b->GetPointVec(i)).Length(), 0.0);
            EXPECT_EQ(a->GetPoint(i)->mark, b->GetPoint(i)->mark);
        }
    }
}

// The first list is the source, the second the one read back, whose stored count must also match
// its actual length. Colour, camera centre and ids are not compared here; in the round-trip test
// the byte comparison of the second write covers them.
void ExpectSameRegions(hvpexImpExpRegionList& a, hvpexImpExpRegionList& b) {
    EXPECT_STREQ(a.firstValue, b.firstValue);
    EXPECT_STREQ(a.secondValue, b.secondValue);
    EXPECT_STREQ(a.minRegionSize, b.minRegionSize);
    EXPECT_EQ(a.rangeMode, b.rangeMode);
    EXPECT_EQ(a.multiplePlanes, b.multiplePlanes);
    EXPECT_STREQ(a.planeStep, b.planeStep);
    EXPECT_EQ(a.planeCounter, b.planeCounter);
    ASSERT_EQ(a.regions.GetCount(), b.regions.GetCount());
    EXPECT_EQ(b.regionCount, b.regions.GetCount());
    for (int i = 0; i < a.regions.GetCount(); ++i) {
        // List nodes hold untyped pointers, so the cast must name the type that was added: regions
        // in this list, region facets in the inner one.
        auto* p = static_cast<hvpexImpExpRegion*>(a.regions.GetAt(i)->element);
        auto* q = static_cast<hvpexImpExpRegion*>(b.regions.GetAt(i)->element);
        EXPECT_STREQ(p->title, q->title);
        EXPECT_STREQ(p->status, q->status);
        EXPECT_STREQ(p->comment, q->comment);
        EXPECT_EQ(p->minValue, q->minValue);
        EXPECT_EQ(p->maxValue, q->maxValue);
        EXPECT_EQ(p->area, q->area);
        EXPECT_EQ(p->cameraRadius, q->cameraRadius);
        EXPECT_EQ(p->loopIndex, q->loopIndex);
        EXPECT_EQ(std::memcmp(p->box, q->box, sizeof p->box), 0);
        ASSERT_EQ(p->facets.GetCount(), q->facets.GetCount());
        for (int k = 0; k < p->facets.GetCount(); ++k) {
            auto* r = static_cast<hvpexImpExpRegionFacet*>(p->facets.GetAt(k)->element);
            auto* s = static_cast<hvpexImpExpRegionFacet*>(q->facets.GetAt(k)->element);
            EXPECT_EQ(std::memcmp(r, s, sizeof *r), 0);
        }
    }
}

// The three types give the payload modes 0, 1 and 2 in this order. Each pass checks the fields
// that were read and then writes them again, which also catches a value lost in reading that no
// single check names.
TEST(ExchangeFile, RoundTripInEveryPayloadMode) {
    for (const char* type : {"ThicknessChecker", "Section2D", "SectionThickness"}) {
        SCOPED_TRACE(type);
        TinyModel model(type);
        const int mode = hvpexPayloadMode(type);
        hvpexSectionFace* sf = model.body->GetSectionFace(0);
        if (mode == 2) {
            // A meshed section face whose facets name a body facet as opposite.
            hvpexLibVertex* p[4] = {sf->AddVertex(0, 0, 0.5, 0), sf->AddVertex(1, 0, 0.5, 0),
                                    sf->AddVertex(1, 1, 0.5, 0), sf->AddVertex(0, 1, 0.5, 0)};
            sf->AddFacet(p[0], p[1], p[2], 0, 0)->SetThickness(0.5);
            hvpexLibFacet* g = sf->AddFacet(p[0], p[2], p[3], 1, 0);
            g->SetThickness(0.6);
            // This is facet c of the model, the second facet of face 1. After the import the link
            // must lead to the matching facet of the new body, not to the old one.
            g->SetOppositeFacet(model.body->GetFace(1)->GetFacet(1));
            sf->RelinkVertices();
        }
        // The minimum size may fill its whole 18-byte field: 17 characters and the terminator.
        hvpexImpExpRegionList* regions = mode == 0 ? model.data.tck->regions : model.data.section->regions;
        std::strcpy(regions->minRegionSize, "12345678901234.56");
        std::string path = TempPath(std::string(type) + ".tvx");
        ASSERT_EQ(model.lib.ExportFile(path.c_str(), &model.data), 1);

        hvpexLibrary lib;
        hvpexImpExpData data;
        ASSERT_EQ(lib.ImportFile(path.c_str(), &data), 1);
        EXPECT_STREQ(data.version, "2.4");
        uint8_t m1[248], m2[248];
        // Both headers are encoded to their 248-byte form and compared as a whole, so no field of
        // the record is left out.
        hvpexEncodeMain(data.main, m1);
        hvpexEncodeMain(model.data.main, m2);
        EXPECT_EQ(std::memcmp(m1, m2, sizeof m1), 0);
        EXPECT_STREQ(data.main.cadSystem, "CATIA");
        EXPECT_EQ(data.main.info112, 9.0);
        if (mode == 0) {
            EXPECT_EQ(data.tck->method, 2);
            EXPECT_EQ(data.tck->ignoreEdges, 1);
            EXPECT_STREQ(data.tck->threshold, "0.25");
            EXPECT_EQ(data.tck->colorBand.bandCount, 2);
            EXPECT_EQ(data.tck->colorBand.bounds[2], 2.0);
            EXPECT_EQ(data.tck->colorBand.colors[1], 0xFF00);
            ExpectSameRegions(*model.data.tck->regions, *data.tck->regions);
        } else {
            EXPECT_EQ(data.section->method, 1);
            EXPECT_EQ(data.section->plane.kind, 4);
            EXPECT_EQ(data.section->plane.point3[2], 9.0f);
            EXPECT_EQ(data.section->plane.resolution, 3);
            EXPECT_EQ(data.section->colorBand.areaShares[1], 60.0);
            ExpectSameRegions(*model.data.section->regions, *data.section->regions);
        }
        ASSERT_EQ(lib.GetBodyCount(), 1);
        hvpexLibBody* body = lib.GetBody(0);
        ExpectSameFacets(model.body, body);
        ASSERT_EQ(body->GetSectionFaceCount(), 1);
        hvpexSectionFace* rf = body->GetSectionFace(0);
        hvpexVec3 n;
        rf->GetNormal(n);
        EXPECT_EQ((n - hvpexVec3(0, 0, 1)).Length(), 0.0);
        ASSERT_EQ(rf->GetInnerLoopCount(), 1);
        // Only mode 1 stores edges, so the other two modes are compared by points.
        ExpectSameLoop(sf->GetOuterLoop(), rf->GetOuterLoop(), mode == 1);
        ExpectSameLoop(sf->GetInnerLoop(0), rf->GetInnerLoop(0), mode == 1);
        if (mode == 1) {
            // The open loop keeps the points that start its edges.
            EXPECT_EQ(rf->GetInnerLoop(0)->GetPointCount(), 2);
            EXPECT_EQ(rf->GetOuterLoop()->GetPointCount(), 3);
        }
        if (mode == 2) {
            ASSERT_EQ(rf->GetFacetCount(), 2);
            EXPECT_EQ(rf->GetFacet(0)->GetThickness(), 0.5);
            EXPECT_EQ(rf->GetFacet(1)->GetThickness(), 0.6);
            // A section facet's opposite lies on an ordinary body face, so the stored pair of ids
            // has to be resolved against the body's faces.
            EXPECT_EQ(rf->GetFacet(1)->GetOppositeFacet(), body->GetFace(1)->GetFacet(1));
        } else {
            EXPECT_EQ(rf->GetFacetCount(), 0);
        }
        // A second write of what was read gives the same file.
        std::string again = TempPath(std::string(type) + "_again.tvx");
        ASSERT_EQ(lib.ExportFile(again.c_str(), &data), 1);
        EXPECT_EQ(ReadBytes(again), ReadBytes(path));
    }
}

// Unlike the handmade model, this one gets its thickness values and opposite links from a real
// analysis run, on a box plate of 20 by 20 by 2.
TEST(ExchangeFile, AnalysedPlateRoundTripsWithOppositeFacets) {
    hvpexLibrary lib;
    hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*body, hvpexTest::BoxPlate(20, 20, 2, 4, 4));
    hvpexOperationParams params;
    // Success is 0 here, unlike the file calls, which return 1.
    ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    hvpexImpExpData data;
    std::strcpy(data.main.analysisType, "ThicknessChecker");
    std::string path = TempPath("plate.tvx");
    ASSERT_EQ(lib.ExportFile(path.c_str(), &data), 1);
    hvpexLibrary back;
    hvpexImpExpData read;
    ASSERT_EQ(back.ImportFile(path.c_str(), &read), 1);
    ExpectSameFacets(body, back.GetBody(0));
    // The read body is a working body: its topology is built.
    EXPECT_NE(back.GetBody(0)->GetFace(1)->GetFacet(0)->GetNeighbour(0), nullptr);
}

TEST(ExchangeFile, EmptyLibraryAndZeroSetCount) {
    hvpexLibrary lib;
    hvpexImpExpData data;
    std::strcpy(data.main.analysisType, "ThicknessChecker");
    std::string path = TempPath("empty.tvx");
    ASSERT_EQ(lib.ExportFile(path.c_str(), &data), 1);
    std::vector<uint8_t> bytes = ReadBytes(path);
    // ... size table, set count 1, body count 0, end tag.
    ASSERT_GE(bytes.size(), 23u);
    Image tail;
    tail.I32(1);
    tail.I32(0);
    tail.Text("END TVX", 15);
    // The tail is two integers and a 15-byte tag, 4 + 4 + 15 = 23 bytes. Byte 23 from the end is
    // thus the low byte of the set count, and clearing it turns the count from 1 into 0.
    EXPECT_TRUE(std::equal(tail.b.begin(), tail.b.end(), bytes.end() - 23));
    hvpexLibrary back;
    hvpexImpExpData read;
    EXPECT_EQ(back.ImportFile(path.c_str(), &read), 1);
    EXPECT_EQ(back.GetBodyCount(), 0);
    // Set count 0 ends the payload; the read still succeeds.
    bytes[bytes.size() - 23] = 0;
    WriteBytes(path, bytes);
    hvpexImpExpData read0;
    EXPECT_EQ(back.ImportFile(path.c_str(), &read0), 1);
}

// A "2.1" section file as the converter writes it: 64-byte facets, a short surface record, no region list.
TEST(ExchangeFile, ReadsVersion21Fixture) {
    Image x;
    x.Text("2.1", 15);
    x.Text("START TVX", 15);
    x.I32(248);
    x.Text("Section2D", 30);
    // Only the type is set; the rest of the 248-byte main record stays zero.
    x.Zero(248 - 30);
    x.I32(20);
    x.I32(1);
    x.Zero(16);
    x.I32(44);
    x.I32(2);
    x.Zero(40);
    x.I32(312);
    x.I32(1);
    x.Zero(308);
    x.I32(48);
    // Facets take 64 bytes here, as the edge and steep flags are absent, and surfaces 56, the two
    // vectors and the radius. The reader has to step by these sizes, not by the 72 and 80 of the
    // newer form.
    for (int s : {4, 4, 96, 4, 12, 12, 12, 48, 32, 64, 24, 56})
        x.I32(s);
    x.I32(1);
    x.I32(1);
    x.I32(1);
    x.I32(0);
    x.I32(3);
    x.Zero(4);
    for (double d : {0., 0., 0., 1., 1., 0.})
        x.F64(d);
    // Section normal and size, left at zero. They complete the 96 bytes of the body record.
    x.Zero(32);
    x.Vec(0, 0, 0);
    x.Vec(1, 0, 0);
    x.Vec(0, 1, 0);
    x.I32(1);
    x.I32(0);
    x.I32(1);
    x.I32(2);
    x.Zero(4);
    x.F64(1.5);
    x.I32(-1);
    x.I32(-1);
    x.F64(0.25);
    x.Vec(0.3, 0.3, 0);
    // 56 bytes of surface: axis, point, radius; the rest stays at its defaults.
    x.Vec(0, 0, 1);
    x.Vec(1, 2, 3);
    x.F64(4.0);
    x.Text("END TVX", 15);
    std::string path = TempPath("v21.tvx");
    WriteBytes(path, x.b);

    hvpexLibrary lib;
    hvpexImpExpData data;
    ASSERT_EQ(lib.ImportFile(path.c_str(), &data), 1);
    EXPECT_EQ(data.section->method, 1);
    EXPECT_EQ(data.section->plane.kind, 2);
    EXPECT_EQ(data.section->colorBand.bandCount, 1);
    EXPECT_EQ(data.section->regions->regions.GetCount(), 0);
    ASSERT_EQ(lib.GetBodyCount(), 1);
    hvpexLibFace* face = lib.GetBody(0)->GetFace(0);
    ASSERT_EQ(face->GetFacetCount(), 1);
    hvpexLibFacet* f = face->GetFacet(0);
    EXPECT_EQ(f->GetThickness(), 1.5);
    EXPECT_EQ(f->GetContactDistance(), 0.25);
    EXPECT_EQ(f->GetEdgeFlag(), 0);
    EXPECT_EQ(f->GetSteepFlag(), 0);
    // The stored radius and point must arrive, while the fields behind byte 56 keep their unset
    // values, such as -1.0 for the spine radius and 1 for the type.
    const hvpexFaceSurface* s = face->GetSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->radius, 4.0);
    EXPECT_EQ(s->centre[2], 3.0);
    EXPECT_EQ(s->spineRadius, -1.0);
    EXPECT_EQ(s->type, 1);
    EXPECT_EQ(s->group, -1);
    EXPECT_EQ(s->sameSurfaceFlag, -1);
}

// Two separate rules apply to the type text. The record after the header is chosen by an exact
// match, the payload mode ignores case, and unknown text or a longer word such as "Section2DX"
// falls back to mode 0.
TEST(ExchangeFile, TypeSelectsRecordExactlyAndModeWithoutCase) {
    EXPECT_EQ(hvpexPayloadMode("ThicknessChecker"), 0);
    EXPECT_EQ(hvpexPayloadMode("section2d"), 1);
    EXPECT_EQ(hvpexPayloadMode("SECTIONTHICKNESS"), 2);
    EXPECT_EQ(hvpexPayloadMode("Gap"), 0);
    EXPECT_EQ(hvpexPayloadMode("Section2DX"), 0);
    // "thicknesschecker": the section record is written, and the payload in mode 0 (no edge loops).
    TinyModel model("thicknesschecker");
    std::string path = TempPath("case.tvx");
    ASSERT_EQ(model.lib.ExportFile(path.c_str(), &model.data), 1);
    std::vector<uint8_t> b = ReadBytes(path);
    const size_t afterMain = 15 + 15 + 4 + 248;
    // A length of 20 and method 1 are the start of the section record. The tck record would carry
    // method 2 from the model.
    Image method;
    method.I32(20);
    method.I32(1);
    EXPECT_TRUE(std::equal(method.b.begin(), method.b.end(), b.begin() + afterMain));
    hvpexLibrary lib;
    hvpexImpExpData data;
    ASSERT_EQ(lib.ImportFile(path.c_str(), &data), 1);
    hvpexLoop* outer = lib.GetBody(0)->GetSectionFace(0)->GetOuterLoop();
    // No edges but three points with the mark 4 show that the payload was stored in point form.
    EXPECT_EQ(outer->GetEdgeCount(), 0);
    ASSERT_EQ(outer->GetPointCount(), 3);
    EXPECT_EQ(outer->GetPoint(0)->mark, 4);
}

// Every truncation of a sound file and a set of corrupted fields: the read fails, the library keeps no
// body and the header data stays as it was.
TEST(ExchangeFile, UnsoundFilesFailCleanly) {
    TinyModel model("SectionThickness");
    std::string path = TempPath("sound.tvx");
    ASSERT_EQ(model.lib.ExportFile(path.c_str(), &model.data), 1);
    const std::vector<uint8_t> sound = ReadBytes(path);
    std::string bad = TempPath("bad.tvx");
    // Each call gets a fresh library and header. The word "keep" shows whether a failed import has
    // already written into the caller's data.
    auto expectFails = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
        WriteBytes(bad, bytes);
        hvpexLibrary lib;
        hvpexImpExpData data;
        std::strcpy(data.version, "keep");
        EXPECT_EQ(lib.ImportFile(bad.c_str(), &data), 0) << what;
        EXPECT_EQ(lib.GetBodyCount(), 0) << what;
        EXPECT_STREQ(data.version, "keep") << what;
    };
    // Runs up to one byte short of the full size. Even the loss of the last zero of the end tag's
    // field has to be noticed.
    for (size_t n = 0; n < sound.size(); ++n)
        expectFails(std::vector<uint8_t>(sound.begin(), sound.begin() + n),
                    "truncated to " + std::to_string(n));

    // Offsets in the payload of the tiny model.
    const size_t header = 15 + 15 + 4 + 248 + 24 + 48 + 316 + 80 + 460 + 20;
    // The table takes 4 + 48 = 52 bytes, then come set count and body count with 8. The header sum
    // is 1230, so the body record begins at 1290.
    const size_t table = header, body = table + 52 + 8;
    // Behind the 96-byte body record lie five vertices of 24 bytes each. The facet count of the
    // first face is thus at 1506 and its first facet at 1510.
    const size_t countAt = body + 96 + 5 * 24, facetAt = countAt + 4;
    // Works on a copy, so each case changes one integer and leaves the sound bytes as they are.
    auto patch = [&](size_t at, int32_t v) {
        std::vector<uint8_t> b = sound;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return b;
    };
    // Sanity of the offsets: each patch below writes the value the sound file holds there.
    ASSERT_EQ(patch(table, 48), sound);
    ASSERT_EQ(patch(body + 8, 5), sound);
    ASSERT_EQ(patch(countAt, 1), sound);
    ASSERT_EQ(patch(facetAt + 4, 1), sound);
    ASSERT_EQ(patch(facetAt + 24, 1), sound);
    // Counts and sizes are tried negative, zero and far too large. 1 << 28 vertices of 24 bytes
    // make 6442450944 bytes, more than 32 bits can hold, so the bounds check must not multiply in
    // that width. The facet cases start from corners 0, 1, 2 and the opposite pair (1, 1); facet 0
    // exists but lies on face 0, so the pair (0, 1) must be refused.
    const struct {
        size_t at;
        int32_t value;
        const char* what;
    } cases[] = {
        {15 + 15, -1, "negative main length"},
        {15 + 15, 1 << 30, "main length past the end"},
        {table, -4, "negative size table length"},
        {table + 4 + 4 * 9, -72, "negative facet size"},
        {table + 4 + 4 * 9, 0, "zero facet size with facets"},
        {table + 4 + 4 * 9, 1 << 30, "facet size past the end"},
        {body + 8, 1 << 28, "vertex count past the end"},
        {body + 8, -1, "negative vertex count"},
        {body, 1 << 29, "face count past the end"},
        {body + 4, 1 << 26, "section-face count past the end"},
        {countAt, 1 << 20, "facet count past the end"},
        {countAt, -3, "negative facet count"},
        {facetAt, 5, "corner id beyond the vertices"},
        {facetAt, -1, "negative corner id"},
        {facetAt + 4, 0, "two corners on one vertex"},
        {facetAt + 24, 0, "opposite facet id of another face"},
        {facetAt + 24, 99, "opposite facet id that names nothing"},
        {facetAt + 28, 5, "opposite face id beyond the faces"},
    };
    for (const auto& c : cases)
        expectFails(patch(c.at, c.value), c.what);
}

TEST(ExchangeFile, FailedWriteLeavesTargetAlone) {
    TinyModel model("ThicknessChecker");
    std::string path = TempPath("target.tvx");
    WriteBytes(path, {'o', 'l', 'd'});
    // A side file that cannot be made: the export fails and the old file is untouched.
    fs::create_directories(path + ".part");
    // The directory at the side file's name blocks it from being opened for writing. Since the
    // export goes through that side file, the target still holds its old three bytes.
    EXPECT_EQ(model.lib.ExportFile(path.c_str(), &model.data), 0);
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    fs::remove(path + ".part");
    EXPECT_EQ(model.lib.ExportFile("/nonexistent-dir/x.tvx", &model.data), 0);
    // A device that takes no bytes: the write error is reported. Only the device itself: opening a missing
    // one for writing would leave a plain file in its place.
    std::error_code ec;
    FILE* full = fs::is_character_file("/dev/full", ec) ? std::fopen("/dev/full", "wb") : nullptr;
    if (full) {
        // Without a buffer each write reaches the device at once, so the error appears inside the
        // call under test and not only when the file is closed.
        std::setvbuf(full, nullptr, _IONBF, 0);
        EXPECT_EQ(hvpexWriteExchangeStream(full, &model.data, model.lib.GetImpl()), 0);
        // The stream writer leaves the stream open, so closing it is up to the caller.
        std::fclose(full);
    }
}

TEST(ExchangeFile, ReadFileInfoIsAlwaysTerminated) {
    TinyModel model("ThicknessChecker");
    std::string path = TempPath("info.tvx");
    ASSERT_EQ(model.lib.ExportFile(path.c_str(), &model.data), 1);
    char text[32];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(model.lib.ReadFileInfo(path.c_str(), text, sizeof text), 1);
    EXPECT_STREQ(text, "CATIA");
    char small[4];
    // A buffer of 4 takes three characters and the terminator. Cutting the name still counts as
    // success.
    EXPECT_EQ(model.lib.ReadFileInfo(path.c_str(), small, sizeof small), 1);
    EXPECT_STREQ(small, "CAT");
    std::string s;
    EXPECT_EQ(model.lib.ReadFileInfo(path.c_str(), s), 1);
    EXPECT_EQ(s, "CATIA");
    // A CAD name that fills its whole field without a terminator is cut, never read past.
    std::vector<uint8_t> b = ReadBytes(path);
    // The CAD name begins at byte 124: 34 bytes up to the main record and three texts of 30 in
    // front of it. From the 30 characters the reader returns 29, as the last place goes to the
    // terminator.
    std::memset(b.data() + 34 + 90, 'Z', 30);
    WriteBytes(path, b);
    EXPECT_EQ(model.lib.ReadFileInfo(path.c_str(), s), 1);
    EXPECT_EQ(s, std::string(29, 'Z'));
    // The buffer still holds the name from the first read, so the empty text shows that a failed
    // call clears it.
    EXPECT_EQ(model.lib.ReadFileInfo(TempPath("missing.tvx").c_str(), text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    // A file of 100 bytes ends before the name's offset of 124, so there is nothing to return.
    b.resize(100);
    WriteBytes(path, b);
    EXPECT_EQ(model.lib.ReadFileInfo(path.c_str(), s), 0);
}

} // namespace
