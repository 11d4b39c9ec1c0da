/*
 * Builds solids from text recipes, tessellates them and checks the outcome at two levels. The wall
 * tests write the containers to a file, read them into the analysis library and compare measured
 * thicknesses with the known wall, so an error in winding, side or file layout can show up as a
 * wrong distance. The last test looks straight at the containers instead and checks kinds, sides,
 * groups and facet directions. Tessellate has to run before Analyse, and the caller's Tessellated
 * object keeps document and data together.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "HVNTVRReadGeom.h"
#include "HVNTVRTessellator.h"
#include "HVNTVRWriteGeom.h"
#include "cadOcctPart.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"

namespace {

struct Tessellated {
    cadRef<cadDocument> doc;
    HVNTVRDataGeom data;
};

void Tessellate(const std::string& recipe, double sag, double step, Tessellated& out) {
    out.doc = cadMake<cadDocument>();
    std::string error;
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on with
    // what was filled so far.
    ASSERT_EQ(cadBuildRecipe(recipe, *out.doc, error), 1) << error;
    std::vector<std::shared_ptr<const cadSolid>> bodies;
    for (int i = 0; i < out.doc->GetPart()->GetBodyCount(); ++i)
        bodies.push_back(out.doc->GetPart()->GetBody(i)->GetSolid());
    HVNTVRTessRequest r;
    r.sag = sag;
    r.step = step;
    HVNTVRTessellator t;
    ASSERT_TRUE(t.Run(bodies, r, out.data));
}

// Index 0 is enough for the part, since the tessellator creates a single one.
HVNTVRGeomBody& Body(HVNTVRDataGeom& d, int i) {
    return d.m_parts.Get()[0].m_bodies.Get()[i];
}

// Writes the containers, reads them into the toolkit and measures every body with one ray per facet.
void Analyse(HVNTVRDataGeom& data, const char* name, hvpexLibrary& lib) {
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + name)).string();
    // Mind the two conventions: writer and reader answer 1 for success, the analysis answers 0.
    ASSERT_EQ(HVNTVRWriteGeom::WriteGeomFile(path.c_str(), &data), 1);
    ASSERT_EQ(HVNTVRReadGeom::ReadGeomFile(path.c_str(), &lib), 1);
    for (int b = 0; b < lib.GetBodyCount(); ++b) {
        hvpexOperationParams params;
        ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, b, 0, nullptr, nullptr, 0), 0);
    }
}

// Every thickness measured on the revolved faces of body 0 lies within tol of wall; the few facets the
// toolkit leaves out as slivers (-3) are not measured.
void ExpectRevolvedWall(hvpexLibrary& lib, double wall, double tol) {
    hvpexLibBody* body = lib.GetBody(0);
    int measured = 0, slivers = 0;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
        hvpexLibFace* face = body->GetFace(i);
        // Type 2 is the revolved kind set by the tessellator, carried through the file. The flat
        // ends are left out because rays from them measure the length, not the wall.
        if (face->GetSurfaceType() != 2) continue;
        for (int k = 0; k < face->GetFacetCount(); ++k) {
            hvpexLibFacet* f = face->GetFacet(k);
            // An exact comparison is right here, as -3 is a marker and not a computed distance.
            if (f->GetThickness() == -3.0) {
                ++slivers;
                continue;
            }
            ++measured;
            EXPECT_NEAR(f->GetThickness(), wall, tol) << "face " << i << " facet " << k;
            EXPECT_EQ(f->GetEdgeFlag(), 0);
        }
    }
    // Without a lower bound the test would pass on a body with no revolved facets at all. The
    // sliver limit grows with the count: 250 measured facets allow at most 2.
    EXPECT_GT(measured, 100);
    EXPECT_LT(slivers, measured / 100 + 1);
}

TEST(HVNTVRTessellateRecipe, TubeMeasuresItsWallWithinTheSag) {
    struct Case {
        double R, r, sag;
    };
    const Case cases[] = {{20, 16, 0.01}, {10, 8, 0.005}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.R);
        char recipe[256];
        // The bore runs from -1 to 51 and so sticks out of the 0 to 50 cylinder at both ends,
        // which avoids coinciding end faces in the cut.
        std::snprintf(recipe, sizeof recipe,
                      "cylinder S 0 0 0 0 0 1 %g 50\ncylinder B 0 0 -1 0 0 1 %g 52\ncut T S B\n", c.R, c.r);
        Tessellated t;
        Tessellate(recipe, c.sag, 3.0, t);
        hvpexLibrary lib;
        Analyse(t.data, "hvn_tube.tv", lib);
        // Both walls are approximated by chords that may stray by the sag, hence twice the sag:
        // for radii 20 and 16 the wall is 4, give or take 0.02.
        ExpectRevolvedWall(lib, c.R - c.r, 2 * c.sag);
    }
}

TEST(HVNTVRTessellateRecipe, ShaftSideFlagIsWhatTheEdgeFilterTakesForOneSurface) {
    // A solid shaft: rays across the diameter come back to the same cylinder, a real wall of 2R.
    Tessellated t;
    Tessellate("cylinder Shaft 0 0 0 0 0 1 6 80\n", 0.005, 2.0, t);
    HVNTVRGeomBody& b = Body(t.data, 0);
    int cylinders = 0;
    for (int i = 0; i < b.record.faceCount; ++i)
        if (b.m_faces.Get()[i].record.kind == 2) {
            ++cylinders;
            // Side 0 means that the outward normal points away from the axis. The group must be
            // set even though no other face shares the surface.
            EXPECT_EQ(b.m_faces.Get()[i].record.side, 0);
            EXPECT_GE(b.m_faces.Get()[i].record.group, 0);
        }
    EXPECT_EQ(cylinders, 1);
    hvpexLibrary lib;
    Analyse(t.data, "hvn_shaft.tv", lib);
    ExpectRevolvedWall(lib, 12.0, 0.02);
}

TEST(HVNTVRTessellateRecipe, CylinderHoleAndTorusGetKindsSidesGroupsAndOutwardWinding) {
    // A shaft with a bore and a ring groove that splits its outer cylinder in two, a torus ring lying
    // beside it, and a torus groove cut into a second shaft.
    Tessellated t;
    // Ring0 lies between radius 8 and 12 from z = 14 to 16, so cutting it from the tube of radius
    // 10 leaves a groove with its bottom at radius 8. The groove torus has its centre circle on
    // the surface of the second shaft, radius 6, and cuts 1.5 deep.
    Tessellate("cylinder Shaft 0 0 0 0 0 1 10 30\n"
               "cylinder Bore 0 0 -1 0 0 1 4 32\n"
               "cut Tube Shaft Bore\n"
               "cylinder RingOut 0 0 14 0 0 1 12 2\n"
               "cylinder RingIn 0 0 13 0 0 1 8 4\n"
               "cut Ring0 RingOut RingIn\n"
               "cut Slot Tube Ring0\n"
               "torus Ring 40 0 0 0 0 1 8 2\n"
               "cylinder Shaft2 80 0 -20 0 0 1 6 40\n"
               "torus Groove 80 0 0 0 0 1 6 1.5\n"
               "cut Grooved Shaft2 Groove\n"
               "body PartBody Slot\n"
               "body Ring Ring\n"
               "body Grooved Grooved\n",
               0.01, 2.0, t);
    struct Seen {
        int faces = 0;
        std::set<int> groups;
        std::set<int> sides;
    };
    // Faces are found by radius, so the radii within one body must differ. For a torus the
    // recorded radius is that of the tube, which is why 2 and 1.5 find the ring and the groove.
    auto survey = [&](int bodyIndex, double radius) {
        Seen s;
        HVNTVRGeomBody& b = Body(t.data, bodyIndex);
        for (int i = 0; i < b.record.faceCount; ++i) {
            const tvStructGeomFace& r = b.m_faces.Get()[i].record;
            if (r.kind != 2 || std::fabs(r.radius - radius) > 1e-9) continue;
            ++s.faces;
            s.groups.insert(r.group);
            s.sides.insert(r.side);
        }
        return s;
    };
    Seen outer = survey(0, 10), bore = survey(0, 4), ring = survey(1, 2), groove = survey(2, 1.5);
    EXPECT_EQ(outer.faces, 2) << "the groove splits the shaft's cylinder";
    // Two faces with one group number show that the pieces are still recognised as one cylinder.
    EXPECT_EQ(outer.groups.size(), 1u);
    EXPECT_EQ(bore.faces, 1);
    EXPECT_EQ(survey(0, 8).sides, std::set<int>{0}) << "the groove's bottom is convex";
    EXPECT_NE(*outer.groups.begin(), *bore.groups.begin());
    EXPECT_EQ(outer.sides, std::set<int>{0});
    EXPECT_EQ(bore.sides, std::set<int>{1});
    EXPECT_EQ(ring.faces, 1);
    EXPECT_EQ(ring.sides, std::set<int>{0});
    EXPECT_EQ(groove.sides, std::set<int>{1});
    const tvStructGeomFace* torus = nullptr;
    for (int i = 0; i < Body(t.data, 1).record.faceCount; ++i)
        if (Body(t.data, 1).m_faces.Get()[i].record.kind == 2)
            torus = &Body(t.data, 1).m_faces.Get()[i].record;
    ASSERT_NE(torus, nullptr);
    EXPECT_EQ(torus->secondRadius, 8.0);
    EXPECT_EQ(torus->axisPoint[0], 40.0);

    // Outward winding: on the shaft's faces the facet normals point away from the axis, on the bore's
    // towards it.
    HVNTVRGeomBody& b = Body(t.data, 0);
    for (int i = 0; i < b.record.faceCount; ++i) {
        const HVNTVRGeomFace& f = b.m_faces.Get()[i];
        if (f.record.kind != 2) continue;
        // Turns the expected direction round for faces that look towards the axis, so one
        // comparison serves both cases.
        const double sense = f.record.side == 1 ? -1.0 : 1.0;
        for (int k = 0; k < f.record.facetCount; ++k) {
            const int* v = f.m_facets.Get()[k].v;
            const tvStructGeomVertex *p0 = &f.m_vertices.Get()[v[0]], *p1 = &f.m_vertices.Get()[v[1]],
                                     *p2 = &f.m_vertices.Get()[v[2]];
            double ax = p1->x - p0->x, ay = p1->y - p0->y, bx = p2->x - p0->x, by = p2->y - p0->y;
            double az = p1->z - p0->z, bz = p2->z - p0->z;
            double n[3] = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
            // The axis of this body is the z axis through the origin, so x and y of the facet's
            // centre already give the radial direction and z can be left out.
            double cx = (p0->x + p1->x + p2->x) / 3, cy = (p0->y + p1->y + p2->y) / 3;
            ASSERT_GT(sense * (n[0] * cx + n[1] * cy), 0.0) << "face " << i << " facet " << k;
        }
    }
}

} // namespace
