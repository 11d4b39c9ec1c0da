#include "tvBuildDisplayMesh.h"
#include "tvDisplayMesh.h"
#include "tvMeshBuilder.h"

#include "hvpexLibBody.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

hvpexLibBody* AddSolid(hvpexLibrary& lib, const hvpexTest::Soup& soup) {
    hvpexLibBody* body = lib.AddBody(lib.GetBodyCount(), nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*body, soup);
    return body;
}

hvpexTest::Soup Shifted(hvpexTest::Soup soup, double dx) {
    for (auto& t : soup.triangles)
        for (auto& p : t)
            p.x += dx;
    return soup;
}

} // namespace

// Two boxes side by side: every face of a box is flat and meets its neighbours at 90 degrees, so each
// face has vertices of its own, all with the face's normal into the material.
TEST(tvBuildDisplayMesh, TakesEveryFacetOfEveryBodyFaceByFace) {
    hvpexLibrary lib;
    AddSolid(lib, hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    hvpexLibBody* second = AddSolid(lib, Shifted(hvpexTest::BoxPlate(10, 10, 2), 20.0));
    // Display values and marks reach the mesh.
    second->GetFace(1)->GetFacet(0)->SetDisplayValue(7.5);
    second->GetFace(1)->GetFacet(1)->SetHighlight(1);
    second->GetFace(0)->GetFacet(0)->SetVisited(1);

    tvMeshBuilder builder(1e-5f, 90.0f);
    const auto mesh = tvBuildDisplayMesh(builder, lib);
    ASSERT_NE(mesh, nullptr);
    // First box: top and bottom 3x3 vertices and 8 facets each, four sides 3x2 and 4 facets;
    // second box: 6 faces of 4 vertices and 2 facets.
    EXPECT_EQ(mesh->GetFacetCount(), 2 * 8 + 4 * 4 + 6 * 2);
    EXPECT_EQ(mesh->GetVerticesBefore(), 2 * 9 + 4 * 6 + 6 * 4);

    const tvMeshChunk& chunk = mesh->GetChunks()[0];
    int hidden = 0, valued = 0;
    for (int f = 0; f < chunk.FacetCount(); ++f) {
        hidden += chunk.hidden[static_cast<size_t>(f)];
        valued += chunk.values[static_cast<size_t>(f)] == 7.5f;
    }
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(valued, 1);

    // Normals point into the material: the top face (z = 2) of the first box points down.
    for (const tvMeshVertex& v : chunk.vertices)
        if (v.position[2] == 2.0f && v.position[0] > 0.0f && v.position[0] < 10.0f && v.position[1] > 0.0f &&
            v.position[1] < 10.0f) {
            EXPECT_FLOAT_EQ(v.normal[2], -1.0f);
        }
    // The facets' corners keep the toolkit's order: the first facet's geometric normal (right hand)
    // agrees with the stored one.
    const tvMeshVertex& a = chunk.vertices[chunk.indices[0]];
    const tvMeshVertex& b = chunk.vertices[chunk.indices[1]];
    const tvMeshVertex& c = chunk.vertices[chunk.indices[2]];
    const float ux = b.position[0] - a.position[0], uy = b.position[1] - a.position[1],
                uz = b.position[2] - a.position[2];
    const float vx = c.position[0] - a.position[0], vy = c.position[1] - a.position[1],
                vz = c.position[2] - a.position[2];
    const float n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    EXPECT_GT(n[0] * a.normal[0] + n[1] * a.normal[1] + n[2] * a.normal[2], 0.0f);
}

TEST(tvBuildDisplayMesh, AnEmptyLibraryGivesAnEmptyMesh) {
    hvpexLibrary lib;
    tvMeshBuilder builder(1e-5f, 90.0f);
    const auto mesh = tvBuildDisplayMesh(builder, lib);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetFacetCount(), 0);
}
