#include "tckFixture.h"

#include "tckRenderer.h"
#include "tckView.h"

#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"

namespace {
// The facet of the face whose triangle holds (x, y) seen along z, found by brute force.
hvpexLibFacet* FacetUnder(hvpexLibFace* face, double x, double y) {
    for (int k = 0; k < face->GetFacetCount(); ++k) {
        hvpexLibFacet* f = face->GetFacet(k);
        hvpexVec3 p[3];
        for (int i = 0; i < 3; ++i)
            f->GetVertex(i)->GetPosition(p[i]);
        double s[3];
        for (int i = 0; i < 3; ++i) {
            const hvpexVec3& a = p[i];
            const hvpexVec3& b = p[(i + 1) % 3];
            s[i] = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        }
        if ((s[0] > 0 && s[1] > 0 && s[2] > 0) || (s[0] < 0 && s[1] < 0 && s[2] < 0)) return f;
    }
    return nullptr;
}
} // namespace

class tckPickFixture : public tckFixture {
protected:
    tckRenderer& Renderer() {
        AddBody(hvpexTest::BoxPlate(10, 10, 2, 4, 4), 0);
        tckDoc* doc = Open();
        Run();
        EXPECT_TRUE(doc->AreResultsValid());
        return static_cast<tckView*>(doc->GetView(0))->GetRenderer();
    }
};

TEST_F(tckPickFixture, ProbeFindsTheFacetUnderTheWindowPoint) {
    tckRenderer& r = Renderer();
    hvpexLibFace* top = m_doc.GetLibrary()->GetBody(0)->GetFace(1);
    hvpexLibFacet* want = FacetUnder(top, 3.1, 6.3);
    ASSERT_NE(want, nullptr);
    r.Probe(31, 63);
    EXPECT_EQ(r.GetProbedFacet(), want);
    EXPECT_EQ(r.GetPickedName(), want->GetId());
    // The probe reads back the facet's measurement: 2 through the slab.
    hvpexVec3 p;
    double t = 0, contact = 0;
    ASSERT_TRUE(r.GetProbedPoint(p, t, contact));
    EXPECT_NEAR(t, 2.0, 1e-9);
    EXPECT_EQ(r.ValueTagText(), "2.00 ");
    hvpexVec3 a, b;
    ASSERT_TRUE(r.GetProbeEnds(a, b));
    EXPECT_NEAR(b.z, 0.0, 1e-9); // the ray's far end on the bottom

    r.Probe(500, 500); // off the model
    EXPECT_EQ(r.GetProbedFacet(), nullptr);
    EXPECT_EQ(r.GetPickedName(), -1);
}

TEST_F(tckPickFixture, ModelPointOnTheBottomFromBelow) {
    tckRenderer& r = Renderer();
    m_view.camera.nearZ = -10;
    m_view.camera.farZ = 10;
    hvpexVec3 p;
    ASSERT_TRUE(r.PickModelPoint(42, 17, p));
    EXPECT_NEAR(p.z, 0.0, 1e-4);
    EXPECT_NEAR(p.x, 4.2, 1e-4);
    EXPECT_NEAR(p.y, 1.7, 1e-4);
    // A miss keeps the last point.
    hvpexVec3 q;
    EXPECT_FALSE(r.PickModelPoint(900, 900, q));
    EXPECT_NEAR(q.x, 4.2, 1e-4);
}

TEST_F(tckPickFixture, BackFaceGivesNoFacetInTwoPassMode) {
    tckRenderer& r = Renderer();
    // From inside the slab the bottom is seen from behind.
    m_view.camera.nearZ = 1;
    m_view.camera.farZ = -10;
    r.Probe(50, 50);
    EXPECT_NE(r.GetProbedFacet(), nullptr);
    r.SetTwoPass(true);
    r.Probe(50, 50);
    EXPECT_EQ(r.GetProbedFacet(), nullptr);
    EXPECT_EQ(r.GetPickedName(), -1);
}

TEST_F(tckPickFixture, SelectionPlaneHoldsTheRayProbe) {
    tckRenderer& r = Renderer();
    r.Probe(31, 63);
    hvpexVec3 point, normal;
    ASSERT_TRUE(r.GetSelectionPlane(point, normal));
    // The plane holds the vertical probe: its normal is horizontal.
    EXPECT_NEAR(normal.z, 0.0, 1e-9);
    EXPECT_NEAR(normal.x * normal.x + normal.y * normal.y, 1.0, 1e-9);
    EXPECT_NEAR(point.z, 2.0, 1e-9);
}
