/*
 * Tests the tessellator on hand-made meshes, where the expected corners, flags and group numbers
 * can be worked out on paper, and then the automation object that wraps it. Small helpers build a
 * square mesh and faces with a plane or cylinder surface; a cadMemorySolid holds them and hands
 * the meshes back when tessellated. Tess runs the whole conversion and returns the containers for
 * inspection. The last test goes through the part's automation interface and also records the
 * session's exits, which it has to unhook again at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "HVNETVRTavrin.h"
#include "HVNTVRTessellator.h"
#include "cadDocument.h"
#include "cadMemorySolid.h"
#include "cadReference.h"
#include "cadSession.h"

namespace {

// A unit square in the z = 0 plane: points 0..3 counter-clockwise seen from +z, natural normal +z.
cadFaceMesh Square(float z = 0.0f) {
    cadFaceMesh m;
    m.points = {0, 0, z, 1, 0, z, 1, 1, z, 0, 1, z};
    m.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    m.orientation = -1; // outward is the natural normal
    return m;
}

// The default side, Left, makes the natural normal the outward one. The shared default tag does no
// harm, as grouping starts from revolved faces.
cadFace PlaneFace(cadMatterSide side = cadMatterSide::Left, int tag = 0) {
    cadFace f;
    auto s = std::make_shared<cadSurface>();
    s->kind = cadSurfaceKind::Plane;
    s->tag = tag;
    f.surface = s;
    f.matterSide = side;
    return f;
}

// The sample point lies on the x axis at the given radius. Left therefore describes a shaft, with
// the outward normal leading away from the axis, and Right a hole.
cadFace CylinderFace(int tag, double radius, cadMatterSide side) {
    cadFace f;
    auto s = std::make_shared<cadSurface>();
    s->kind = cadSurfaceKind::Cylinder;
    s->axis = {0, 0, 1};
    s->radius = radius;
    s->tag = tag;
    f.surface = s;
    f.matterSide = side;
    f.samplePoint = {radius, 0, 0};
    f.sampleNormal = {1, 0, 0}; // the cylinder's natural normal points away from the axis
    f.hasSample = true;
    return f;
}

std::unique_ptr<HVNTVRDataGeom> Tess(std::vector<std::shared_ptr<const cadSolid>> bodies,
                                     const HVNTVRTessRequest& request) {
    auto data = std::make_unique<HVNTVRDataGeom>();
    HVNTVRTessellator t;
    // The result of Run is dropped here, so these tests judge the containers alone.
    t.Run(bodies, request, *data);
    return data;
}

HVNTVRTessRequest Sagged() {
    HVNTVRTessRequest r;
    r.sag = 0.1;
    return r;
}

HVNTVRGeomBody& Body(HVNTVRDataGeom& d, int i) {
    return d.m_parts.Get()[0].m_bodies.Get()[i];
}

TEST(HVNTVRTessellator, StripsThenTrianglesThenFansEachWoundOutwards) {
    auto solid = std::make_shared<cadMemorySolid>();
    cadFaceMesh m = Square();
    m.fans = {{0, 1, 2, 3}};   // (0 1 2) (0 2 3)
    m.triangles = {{0, 2, 1}}; // wound inwards: flipped
    // For (2 0 3) the edges from point 2 run to (-1,-1) and (-1,0); their cross product points to
    // -z against a normal of +z, so it is stored as (3 0 2).
    m.strips = {{1, 2, 0, 3}}; // (1 2 0) (2 0 3): the second is wound inwards
    solid->AddFace(PlaneFace(), m);
    auto d_ = Tess({solid}, Sagged());
    HVNTVRDataGeom& d = *d_;
    EXPECT_EQ(d.record.triangleCount, 5);
    EXPECT_EQ(d.record.partCount, 1);
    EXPECT_STREQ(d.record.cadSystem, "CATIA");
    EXPECT_STREQ(d.record.unit, "mm");
    EXPECT_STREQ(d.record.platformLevel, "V5R28");
    HVNTVRGeomFace& f = Body(d, 0).m_faces.Get()[0];
    ASSERT_EQ(f.record.facetCount, 5);
    // Two rows from the strip, one from the single triangle, two from the fan. The third row is (0
    // 2 1) with its outer corners swapped.
    const int expected[5][3] = {{1, 2, 0}, {3, 0, 2}, {1, 2, 0}, {0, 1, 2}, {0, 2, 3}};
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(f.m_facets.Get()[k].v[j], expected[k][j]) << "facet " << k;
    EXPECT_EQ(f.record.kind, 1);
    // A plane has neither side nor radius, so the -1 marks remain.
    EXPECT_EQ(f.record.side, -1);
    EXPECT_EQ(f.record.radius, -1.0);
    EXPECT_EQ(f.record.selected, 1);
    EXPECT_EQ(f.record.vertexCount, 4);

    // The same face with orientation 1 (outward is the natural normal negated): every facet turns.
    auto reversed = std::make_shared<cadMemorySolid>();
    cadFaceMesh r = Square();
    r.orientation = 1;
    r.triangles = {{0, 1, 2}};
    reversed->AddFace(PlaneFace(cadMatterSide::Right), r);
    auto d2_ = Tess({reversed}, Sagged());
    HVNTVRDataGeom& d2 = *d2_;
    const tvStructGeomFacet& t = Body(d2, 0).m_faces.Get()[0].m_facets.Get()[0];
    // (0 1 2) has become (2 1 0); the middle corner keeps its place when a facet is turned.
    EXPECT_EQ(t.v[0], 2);
    EXPECT_EQ(t.v[2], 0);
}

TEST(HVNTVRTessellator, UnusableFacesAndBodiesAreLeftOutNotFatal) {
    auto solid = std::make_shared<cadMemorySolid>();
    cadFaceMesh polygons = Square();
    polygons.polygons = {{0, 1, 2, 3}};
    polygons.triangles = {{0, 1, 2}};
    solid->AddFace(PlaneFace(), polygons);                       // kept, polygons dropped
    solid->AddFace(PlaneFace(cadMatterSide::Unknown), Square()); // no triangles: skipped anyway
    cadFaceMesh unknown = Square();
    unknown.triangles = {{0, 1, 2}};
    solid->AddFace(PlaneFace(cadMatterSide::Unknown), unknown); // no side of matter: skipped
    cadFaceMesh bad = Square();
    // The square has points 0 to 3, so 9 is out of range and the whole face goes, not just the
    // triangle.
    bad.triangles = {{0, 1, 9}};
    solid->AddFace(PlaneFace(), bad); // index past the points: skipped
    auto sheet = std::make_shared<cadMemorySolid>();
    cadFaceMesh one = Square();
    one.triangles = {{0, 1, 2}};
    sheet->AddFace(PlaneFace(), one);
    sheet->SetHasVolume(false);
    // The reasons for skipping are printed to standard output, so that is where they are looked
    // for.
    testing::internal::CaptureStdout();
    auto d_ = Tess({solid, sheet, nullptr}, Sagged());
    HVNTVRDataGeom& d = *d_;
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Can not tesselate some Faces, Polygons found"), std::string::npos);
    EXPECT_NE(said.find("no known side of matter"), std::string::npos);
    EXPECT_NE(said.find("without volume"), std::string::npos);
    // The null body is counted, which keeps the indices of the records in step with the list
    // passed in.
    ASSERT_EQ(d.m_parts.Get()[0].record.bodyCount, 3);
    EXPECT_EQ(Body(d, 0).record.faceCount, 1);
    EXPECT_EQ(Body(d, 1).record.faceCount, 0);
    EXPECT_EQ(Body(d, 2).record.faceCount, 0);
    // Triangles of skipped faces and of the sheet must not enter the total.
    EXPECT_EQ(d.record.triangleCount, 1);
}

TEST(HVNTVRTessellator, RevolvedFacesGetRadiusSideAndSharedGroups) {
    auto a = std::make_shared<cadMemorySolid>();
    cadFaceMesh m = Square();
    // The flat mesh does not fit a cylinder, but radius and side are computed from the surface and
    // the sample point, not from the mesh.
    m.triangles = {{0, 1, 2}};
    a->AddFace(CylinderFace(7, 5.0, cadMatterSide::Left), m); // a shaft: outward away from the axis
    a->AddFace(PlaneFace(), m);
    a->AddFace(CylinderFace(7, 5.0, cadMatterSide::Left), m);  // the same cylinder: same group
    a->AddFace(CylinderFace(9, 2.0, cadMatterSide::Right), m); // a hole, alone and last
    auto b = std::make_shared<cadMemorySolid>();
    // It carries tag 7 like the shaft above, yet tags are matched within one body, so it starts a
    // new group.
    b->AddFace(CylinderFace(7, 5.0, cadMatterSide::Left), m); // another body: a group of its own
    auto d_ = Tess({a, b}, Sagged());
    HVNTVRDataGeom& d = *d_;
    HVNTVRGeomFace* f = Body(d, 0).m_faces.Get();
    EXPECT_EQ(f[0].record.kind, 2);
    EXPECT_EQ(f[0].record.radius, 5.0);
    EXPECT_EQ(f[0].record.secondRadius, -1.0);
    EXPECT_EQ(f[0].record.side, 0);
    EXPECT_EQ(f[3].record.side, 1);
    EXPECT_EQ(f[0].record.group, 0);
    EXPECT_EQ(f[1].record.group, -1);
    EXPECT_EQ(f[2].record.group, 0);
    EXPECT_EQ(f[3].record.group, 1) << "the last face is grouped too";
    EXPECT_EQ(Body(d, 1).m_faces.Get()[0].record.group, 2) << "numbers count over the whole file";
}

TEST(HVNTVRTessellator, ResolutionModeDerivesTheStepFromTheBodySize) {
    auto box = std::make_shared<cadMemorySolid>();
    cadFaceMesh m;
    // The extents are 100, 40 and 10; the largest one enters the step.
    m.points = {0, 0, 0, 100, 0, 0, 0, 40, 10};
    m.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    m.triangles = {{0, 1, 2}};
    box->AddFace(PlaneFace(), m);
    HVNTVRTessRequest r = Sagged();
    r.resolutionMode = 1;
    r.resolution = 50;
    // A value far from the derived step shows which of the two was used: it must be ignored in
    // resolution mode and passed on unchanged afterwards.
    r.step = 99;
    Tess({box}, r);
    // The expected step is about 1.26. The recorded request holds the sag at 0, the angle at 1 and
    // the step at 2.
    EXPECT_NEAR(box->LastRequest()[2], 4 * 100 * std::pow(10.0, -2.5), 1e-9);
    EXPECT_NEAR(box->LastRequest()[1], std::acos(-1.0) / 4, 1e-15);
    EXPECT_EQ(box->LastRequest()[0], 0.1);
    r.resolutionMode = 0;
    Tess({box}, r);
    EXPECT_EQ(box->LastRequest()[2], 99.0);
}

TEST(HVNTVRTessellator, FaceSelectionsMarkTheChosenFacesOrTheirSurfaces) {
    auto s = std::make_shared<cadMemorySolid>();
    cadFaceMesh m = Square();
    m.triangles = {{0, 1, 2}};
    s->AddFace(PlaneFace(cadMatterSide::Left, 1), m);
    s->AddFace(PlaneFace(cadMatterSide::Left, 2), m);
    s->AddFace(PlaneFace(cadMatterSide::Left, 1), m);
    HVNTVRTessRequest r = Sagged();
    r.faces = {{s.get(), 0}};
    // One row per mode, with face 0 chosen. Mode 0 ignores the choice and marks everything, mode 1
    // marks that face, and mode 2 also marks face 2 because both have surface tag 1.
    const int expected[3][3] = {{1, 1, 1}, {1, 0, 0}, {1, 0, 1}};
    for (int mode = 0; mode < 3; ++mode) {
        r.selectionMode = mode;
        auto d_ = Tess({s}, r);
        HVNTVRDataGeom& d = *d_;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Body(d, 0).m_faces.Get()[i].record.selected, expected[mode][i]) << mode << " " << i;
    }
}

TEST(HVNETVRTavrin, AutomationObjectOfThePartCollectsBodiesAndReportsWriteFailures) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadBody* body = doc->GetPart()->AddBody("PartBody");
    auto solid = std::make_shared<cadMemorySolid>();
    cadFaceMesh m = Square();
    m.triangles = {{0, 1, 2}};
    solid->AddFace(PlaneFace(), m);
    body->SetSolid(solid);
    std::vector<int> before, after;
    // The exits hold references to local vectors while the session lives on, so they must be
    // removed before this test returns.
    cadSession::Get().SetAutomationExits([&](const char*, int method) { before.push_back(method); },
                                         [&](const char* name, int method) {
                                             EXPECT_STREQ(name, "HVNIATVRTavrin");
                                             after.push_back(method);
                                         });
    void* object = nullptr;
    ASSERT_EQ(doc->GetPart()->GetAutomationObject("HVNTavrin", object), S_OK);
    // Adopt takes over the reference that GetAutomationObject handed out, so no separate Release
    // follows for it, unlike for the second request below.
    HVNIATVRTavrin_var tess = HVNIATVRTavrin_var::Adopt(static_cast<HVNIATVRTavrin*>(object));
    EXPECT_LT(tess->AddBody(nullptr, nullptr), 0);
    EXPECT_EQ(tess->AddBody(body, nullptr), S_OK);
    cadRef<cadReference> ref = cadMake<cadReference>(body, 0, "");
    EXPECT_EQ(tess->AddFace(ref.get(), nullptr), S_OK);
    // The solid has one face, so index 5 is refused and the list keeps just the valid entry.
    cadRef<cadReference> outside = cadMake<cadReference>(body, 5, "");
    EXPECT_LT(tess->AddFace(outside.get(), nullptr), 0);
    // The folder is missing, so the tessellation works and the writer fails, and that alone must
    // turn the answer into a failure.
    cadBSTR bad = "/nonexistent/dir/x.tv";
    EXPECT_LT(tess->WriteGeometryFile(bad, 0, 0, 0, 0.1, 0, 0, nullptr), 0);
    cadBSTR good =
        (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "hvn_tavrin.tv")).string();
    // The body and the face added earlier are still held after the failed write, so nothing has to
    // be added again.
    EXPECT_EQ(tess->WriteGeometryFile(good, 0, 0, 0, 0.1, 1, 0, nullptr), S_OK);
    EXPECT_GT(std::filesystem::file_size(good), 35u);
    // The object belongs to the part: asked again, it is the same one, still holding its lists.
    void* again = nullptr;
    ASSERT_EQ(doc->GetPart()->GetAutomationObject("HVNTavrin", again), S_OK);
    EXPECT_EQ(again, object);
    static_cast<HVNIATVRTavrin*>(again)->Release();
    EXPECT_EQ(tess->ClearBodies(), S_OK);
    EXPECT_EQ(tess->ClearFaces(), S_OK);
    cadSession::Get().SetAutomationExits(nullptr, nullptr);
    // Method numbers in the interface's order, around every call (failed ones too).
    const std::vector<int> expected = {2, 2, 4, 4, 1, 1, 3, 6};
    EXPECT_EQ(before, expected);
    EXPECT_EQ(after, expected);
}

} // namespace
