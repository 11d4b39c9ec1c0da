/*
 * Checks how recipe texts and STEP files become documents with bodies, and what the resulting
 * solids say about their faces, features, matter sides and meshes. Recipe tests mostly go through
 * Build, file tests through cadOpenPart, and the sheet test wraps modelling kernel shapes
 * directly. The expected counts and radii follow from the geometry written in each test, so a
 * change to a recipe means working them out again. Each test builds its own documents.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <gp_Pln.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Compound.hxx>

#include "cadBodyTessellator.h"
#include "cadOcctPart.h"
#include "cadOcctSolid.h"
#include "cadPtr.h"

namespace {

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
// that returns one. After a failed build the test therefore goes on with whatever the document
// holds, with the recipe's error printed.
cadRef<cadDocument> Build(const std::string& recipe) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    std::string error;
    EXPECT_EQ(cadBuildRecipe(recipe, *doc, error), 1) << error;
    return doc;
}

// The inputs are floats, so callers compare the result with a small margin and not for equality.
double Len(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(cadOcctPart, RecipeErrorsNameTheLine) {
    struct Case {
        const char* recipe;
        const char* message;
    };
    // Messages are compared word for word, and lines count from 1. In the torus row the last two
    // numbers are the radii, major 2 and minor 3, which breaks the required order; in the cylinder
    // row the axis is 0 0 0.
    const Case cases[] = {
        {"", "the recipe defines no shape"},
        {"box A 0 0 0 1 1", "line 1: box needs 6 numbers"},
        {"box A 0 0 0 1 1 x", "line 1: \"x\" is not a number"},
        {"box A 0 0 0 1 1 -1", "line 1: box sizes must be positive"},
        {"box A 0 0 0 1 1 1\ncut B A C", "line 2: unknown shape \"C\""},
        {"box A 0 0 0 1 1 1\nbox A 0 0 0 1 1 1", "line 2: shape \"A\" is defined twice"},
        {"cone A 0 0 0 1 1 1", "line 1: unknown statement \"cone\""},
        {"torus T 0 0 0 0 0 1 2 3", "line 1: need major > minor > 0"},
        {"cylinder C 0 0 0 0 0 0 1 1", "line 1: the axis has no length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        cadRef<cadDocument> doc = cadMake<cadDocument>();
        std::string error;
        EXPECT_EQ(cadBuildRecipe(c.recipe, *doc, error), 0);
        EXPECT_EQ(error, c.message);
        // In the two-line recipes the first line is valid on its own, yet an error in the second
        // must leave no body behind.
        EXPECT_EQ(doc->GetPart()->GetBodyCount(), 0);
    }
}

TEST(cadOcctPart, BooleanHistoryGivesFacesTheirFeatures) {
    // The bore runs from z = -1 to 21 and the shaft from 0 to 20, so the cut goes right through
    // and no end faces coincide. What remains is one outer wall, one inner wall and two flat
    // rings.
    cadRef<cadDocument> doc = Build("cylinder Shaft 0 0 0 0 0 1 10 20\n"
                                    "cylinder Bore 0 0 -1 0 0 1 4 22\n"
                                    "cut Tube Shaft Bore\n");
    ASSERT_EQ(doc->GetPart()->GetBodyCount(), 1);
    const cadBody* body = doc->GetPart()->GetBody(0);
    // The recipe has no body statement, so the final shape becomes a single body with the default
    // name. Its three features are the two cylinders and the cut, in recipe order.
    EXPECT_EQ(body->GetAlias(), "PartBody");
    ASSERT_EQ(body->GetFeatures().size(), 3u);
    EXPECT_EQ(body->GetFeatures()[2].type, "Remove");
    const cadSolid& s = *body->GetSolid();
    EXPECT_TRUE(s.HasVolume());
    int outer = 0, inner = 0, planes = 0;
    for (int i = 0; i < s.GetFaceCount(); ++i) {
        const cadFace& f = s.GetFace(i);
        ASSERT_TRUE(f.surface);
        // Radius 10 marks the outer wall; any other cylinder face here must be the bore with
        // radius 4.
        if (f.surface->kind == cadSurfaceKind::Cylinder && std::fabs(f.surface->radius - 10) < 1e-9) {
            ++outer;
            EXPECT_EQ(f.generatingFeature, "Shaft");
            // Outward is the natural normal on a shaft.
            EXPECT_EQ(f.matterSide, cadMatterSide::Left);
        } else if (f.surface->kind == cadSurfaceKind::Cylinder) {
            // In a hole the material lies outside the cylinder, so the solid's outward normal
            // points towards the axis, against the natural normal, and the side is the opposite of
            // the shaft's.
            ++inner;
            EXPECT_EQ(f.generatingFeature, "Bore");
            EXPECT_EQ(f.matterSide, cadMatterSide::Right);
        } else if (f.surface->kind == cadSurfaceKind::Plane) {
            // The rings are the shaft's own end faces. The cut trims them but they keep their
            // feature; the bore's ends lie outside the shaft and leave no face.
            ++planes;
            EXPECT_EQ(f.generatingFeature, "Shaft");
        }
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(planes, 2);
}

TEST(cadOcctPart, OperandBodiesAreFlagged) {
    // Ball serves as the tool of the cut and is also listed as a body. It must therefore be
    // flagged as an operand and name Pocket, the shape that used it, while Pocket itself is a
    // plain result.
    cadRef<cadDocument> doc = Build("box Base 0 0 0 10 10 10\n"
                                    "sphere Ball 10 10 10 3\n"
                                    "cut Pocket Base Ball\n"
                                    "body PartBody Pocket\n"
                                    "body Body.2 Ball\n");
    ASSERT_EQ(doc->GetPart()->GetBodyCount(), 2);
    EXPECT_FALSE(doc->GetPart()->GetBody(0)->IsBooleanOperand());
    EXPECT_TRUE(doc->GetPart()->GetBody(1)->IsBooleanOperand());
    EXPECT_EQ(doc->GetPart()->GetBody(1)->GetConsumer(), "Pocket");
}

TEST(cadOcctPart, StepBoundsEveryEdgeAndNeighbouringFacesShareSplitPoints) {
    cadRef<cadDocument> doc = Build("box B 0 0 0 40 20 10\ncylinder C 20 10 -1 0 0 1 5 12\ncut P B C\n");
    // Flat faces could be meshed exactly with a few long triangles, so the step is what forces
    // them to be split: an edge of 40 needs at least 27 pieces, as 40 / 1.5 is about 26.7.
    const double step = 1.5;
    cadBodyTessellator t(doc->GetPart()->GetBody(0)->GetSolid(), 0.05, 0.5);
    // The step has to be set before Run, which makes the meshes that GetFace hands out.
    t.SetStep(step);
    ASSERT_TRUE(t.Run());
    const cadSolid& s = *doc->GetPart()->GetBody(0)->GetSolid();
    std::vector<std::array<float, 3>> all;
    size_t triangles = 0;
    for (int i = 0; i < s.GetFaceCount(); ++i) {
        const cadFaceMesh* m = t.GetFace(i);
        ASSERT_NE(m, nullptr);
        triangles += m->triangles.size();
        for (const auto& tri : m->triangles)
            for (int k = 0; k < 3; ++k) {
                // Points are stored flat as x, y, z, so point n starts at 3 * n. The remainder
                // closes the triangle: corners 0-1, 1-2 and 2-0.
                const float* a = &m->points[3 * tri[k]];
                const float* b = &m->points[3 * tri[(k + 1) % 3]];
                EXPECT_LE(Len(a, b), step * (1 + 1e-6)) << "face " << i;
            }
        for (size_t p = 0; p < m->points.size(); p += 3)
            all.push_back({m->points[p], m->points[p + 1], m->points[p + 2]});
    }
    // Guards against empty meshes, which would pass the edge check with nothing to compare. The
    // bound is loose: a triangle with sides of at most 1.5 covers at most about 0.97, and the top
    // and bottom, about 721 each, already need more than 1400.
    EXPECT_GT(triangles, 800u);
    // Every point on the top face's boundary is also a point of some other face (no cracks).
    int unmatched = 0;
    for (int i = 0; i < s.GetFaceCount(); ++i) {
        const cadFaceMesh* m = t.GetFace(i);
        // The search starts from the hole's wall, whose two rims are shared with the top and
        // bottom of the box.
        if (s.GetFace(i).surface->kind != cadSurfaceKind::Cylinder) continue;
        for (size_t p = 0; p < m->points.size(); p += 3) {
            // The box spans z = 0 to 10, so the rims of the hole lie at these two heights; points
            // inside the wall have no partner and are left out.
            bool onRim = std::fabs(m->points[p + 2]) < 1e-4 || std::fabs(m->points[p + 2] - 10) < 1e-4;
            if (!onRim) continue;
            bool found = false;
            for (int j = 0; j < s.GetFaceCount() && !found; ++j) {
                // Without this each point would match itself and the test could not fail.
                if (j == i) continue;
                const cadFaceMesh* o = t.GetFace(j);
                for (size_t q = 0; q < o->points.size() && !found; q += 3)
                    found = Len(&m->points[p], &o->points[q]) < 1e-5;
            }
            unmatched += !found;
        }
    }
    EXPECT_EQ(unmatched, 0);
}

TEST(cadOcctPart, StepSolidsBecomeBodiesWithSurfaceKinds) {
    // Two solids in one STEP file: a tube and a box.
    TopoDS_Shape tube =
        BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(10, 20).Shape(),
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1)), 6, 22).Shape())
            .Shape();
    TopoDS_Compound both;
    BRep_Builder builder;
    // The compound has to be made before shapes can be added to it. The tube goes in first and is
    // expected as the first body.
    builder.MakeCompound(both);
    builder.Add(both, tube);
    builder.Add(both, BRepPrimAPI_MakeBox(gp_Pnt(30, 0, 0), 5, 5, 5).Shape());
    const std::string path =
        (std::filesystem::temp_directory_path() / ("cad_two_solids_" + std::to_string(getpid()) + ".step"))
            .string();
    STEPControl_Writer writer;
    // Transfer converts the shape into the writer's model, and Write stores that model, so the
    // order matters.
    ASSERT_EQ(writer.Transfer(both, STEPControl_AsIs), IFSelect_RetDone);
    ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);

    cadRef<cadDocument> doc = cadMake<cadDocument>();
    std::string error;
    ASSERT_EQ(cadOpenPart(path, *doc, error), 1) << error;
    // Each solid of the file becomes a body of its own. The count is asserted because the lines
    // below index both bodies.
    ASSERT_EQ(doc->GetPart()->GetBodyCount(), 2);
    EXPECT_EQ(doc->GetPart()->GetBody(0)->GetAlias(), "PartBody");
    EXPECT_EQ(doc->GetPart()->GetBody(1)->GetAlias(), "Body.2");
    const cadSolid& s = *doc->GetPart()->GetBody(0)->GetSolid();
    EXPECT_TRUE(s.HasVolume());
    std::vector<double> radii;
    for (int i = 0; i < s.GetFaceCount(); ++i)
        if (s.GetFace(i).surface->kind == cadSurfaceKind::Cylinder) {
            radii.push_back(s.GetFace(i).surface->radius);
            // 8 lies between the two radii, 6 and 10: the outer wall has its natural normal
            // pointing out of the material, the bore has it pointing in.
            EXPECT_EQ(s.GetFace(i).matterSide,
                      s.GetFace(i).surface->radius > 8 ? cadMatterSide::Left : cadMatterSide::Right);
        }
    // Sorting makes the check independent of the order in which the faces come back.
    std::sort(radii.begin(), radii.end());
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_NEAR(radii[0], 6, 1e-9);
    EXPECT_NEAR(radii[1], 10, 1e-9);
    cadBodyTessellator t(doc->GetPart()->GetBody(0)->GetSolid(), 0.05, 0.5);
    EXPECT_TRUE(t.Run());

    // Opening the stream again replaces the valid file under the same name. The text starts like
    // STEP but has no usable content, so the open must fail and add no body.
    std::ofstream(path) << "ISO-10303-21;\nHEADER;\nthis is not a STEP file";
    cadRef<cadDocument> bad = cadMake<cadDocument>();
    EXPECT_EQ(cadOpenPart(path, *bad, error), 0);
    EXPECT_EQ(bad->GetPart()->GetBodyCount(), 0);
}

TEST(cadOcctPart, SheetsAndOpenShellsHaveNoVolumeOrMatterSide) {
    // A single 10 by 10 face encloses nothing, so neither of its sides can be said to hold matter.
    cadOcctSolid sheet(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 10).Face(), {}, "Sheet");
    EXPECT_FALSE(sheet.HasVolume());
    ASSERT_EQ(sheet.GetFaceCount(), 1);
    EXPECT_EQ(sheet.GetFace(0).matterSide, cadMatterSide::Unknown);
    cadOcctSolid box(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), {}, "Box");
    EXPECT_TRUE(box.HasVolume());
    double b[6];
    box.GetBoundingBox(b);
    // Entries 2 and 5 are the lowest and highest z; the box is 3 high.
    EXPECT_NEAR(b[5] - b[2], 3.0, 1e-6);
}

TEST(cadOcctPart, MissingOrCorruptFilesAreRefused) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    std::string error;
    EXPECT_EQ(cadOpenPart("/nonexistent/part.recipe", *doc, error), 0);
    EXPECT_FALSE(error.empty());
    // Cleared so that the second check cannot pass on the message of the first.
    error.clear();
    EXPECT_EQ(cadOpenPart("/nonexistent/part.step", *doc, error), 0);
    EXPECT_FALSE(error.empty());
}

} // namespace
