#include "tvDisplayMesh.h"
#include "tvMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace {

using Corner = tvMeshBuilder::Corner;

void AddFacet(tvMeshBuilder& b, const tvVector3f& p0, const tvVector3f& p1, const tvVector3f& p2,
              const tvVector3f& n, float value = 0.0f, bool hidden = false) {
    const Corner corners[3] = {{n, p0}, {n, p1}, {n, p2}};
    b.AddFacet(corners, value, hidden);
}

tvVector3f Unit(float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return {0.0f, std::sin(a), std::cos(a)};
}

// The vertices of the mesh at a position, over all chunks.
std::vector<tvMeshVertex> VerticesAt(const tvDisplayMesh& mesh, const tvVector3f& p) {
    std::vector<tvMeshVertex> out;
    for (const tvMeshChunk& chunk : mesh.GetChunks())
        for (const tvMeshVertex& v : chunk.vertices)
            if (v.position[0] == p.x && v.position[1] == p.y && v.position[2] == p.z) out.push_back(v);
    return out;
}

} // namespace

// Two facets sharing the edge (0,0,0)-(1,0,0): whether its corners are one vertex depends on the angle
// between the facets' normals and on whether they belong to one face.
TEST(tvMeshBuilder, CreaseAndFaceSplitTheSharedCorners) {
    struct Case {
        const char* name;
        float secondNormalDegrees;
        bool sameFace;
        size_t verticesAtSharedCorner;
    };
    const Case cases[] = {{"flat, one face", 0.0f, true, 1},
                          {"60 degrees, one face", 60.0f, true, 1},
                          {"120 degrees, one face", 120.0f, true, 2},
                          {"flat, two faces", 0.0f, false, 2}};
    const tvVector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(0, -1, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tvMeshBuilder builder(1e-5f, 90.0f);
        builder.NextFace();
        AddFacet(builder, a, b, c, Unit(0.0f), 1.0f);
        if (!k.sameFace) builder.NextFace();
        AddFacet(builder, b, a, d, Unit(k.secondNormalDegrees), 3.0f);
        const auto mesh = builder.Build();
        ASSERT_EQ(mesh->GetChunkCount(), 1);
        EXPECT_EQ(mesh->GetChunks()[0].vertices.size(), 4 + 2 * (k.verticesAtSharedCorner - 1));
        const auto shared = VerticesAt(*mesh, a);
        ASSERT_EQ(shared.size(), k.verticesAtSharedCorner);
        // Every vertex of a position carries the mean value of all facets meeting there.
        for (const tvMeshVertex& v : shared)
            EXPECT_FLOAT_EQ(v.value, 2.0f);
        if (k.verticesAtSharedCorner == 1) {
            const tvVector3f mean = Unit(k.secondNormalDegrees / 2.0f);
            EXPECT_NEAR(shared[0].normal[1], mean.y, 1e-6);
            EXPECT_NEAR(shared[0].normal[2], mean.z, 1e-6);
        } else {
            EXPECT_NE(std::make_tuple(shared[0].normal[1], shared[0].normal[2], shared[0].key),
                      std::make_tuple(shared[1].normal[1], shared[1].normal[2], shared[1].key));
        }
    }
}

TEST(tvMeshBuilder, WeldsExactPositionsOnlyAndTreatsSignedZeroAsOne) {
    tvMeshBuilder builder(1e-5f, 90.0f);
    builder.NextFace();
    const tvVector3f n(0, 0, 1);
    AddFacet(builder, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, n);
    AddFacet(builder, {-0.0f, 0, 0}, {0, -1, 0}, {1.000001f, 0, 0}, n);
    const auto mesh = builder.Build();
    // The origin is shared; (1,0,0) and (1.000001,0,0) were different vertices of the body.
    EXPECT_EQ(mesh->GetChunks()[0].vertices.size(), 5u);
}

TEST(tvMeshBuilder, KeysAreChunkIndicesAndFacetsKeepValueAndHiddenFlag) {
    tvMeshBuilder builder(1e-5f, 90.0f);
    builder.NextFace();
    const tvVector3f n(0, 0, 1);
    AddFacet(builder, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, n, 4.0f, false);
    AddFacet(builder, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, n, 6.0f, true);
    const auto mesh = builder.Build();
    const tvMeshChunk& chunk = mesh->GetChunks()[0];
    for (size_t i = 0; i < chunk.vertices.size(); ++i)
        EXPECT_EQ(chunk.vertices[i].key, static_cast<int>(i));
    EXPECT_EQ(chunk.indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_EQ(chunk.values, (std::vector<float>{4.0f, 6.0f}));
    EXPECT_EQ(chunk.hidden, (std::vector<bool>{false, true}));
    EXPECT_EQ(mesh->GetVerticesBefore(), 4);
}

// Facets of three new corners each: the one whose largest index reaches 2048 closes the chunk, and a
// corner used again in the next chunk gets a vertex of its own there.
TEST(tvMeshBuilder, ChunkClosesWhenAnIndexReaches2048) {
    tvMeshBuilder builder(1e-5f, 90.0f);
    builder.NextFace();
    const tvVector3f n(0, 0, 1);
    auto p = [](int i) { return tvVector3f(static_cast<float>(i), 0.0f, 0.0f); };
    const int first = 683; // facet 682 has indices 2046..2048
    for (int f = 0; f < first; ++f)
        AddFacet(builder, p(3 * f), p(3 * f + 1), p(3 * f + 2), n);
    AddFacet(builder, p(3 * first - 1), p(100000), p(100001), n);
    const auto mesh = builder.Build();
    ASSERT_EQ(mesh->GetChunkCount(), 2);
    const tvMeshChunk& c0 = mesh->GetChunks()[0];
    const tvMeshChunk& c1 = mesh->GetChunks()[1];
    EXPECT_EQ(c0.FacetCount(), first);
    EXPECT_EQ(c0.vertices.size(), 2049u);
    EXPECT_EQ(c1.FacetCount(), 1);
    EXPECT_EQ(c1.indices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(VerticesAt(*mesh, p(3 * first - 1)).size(), 2u);
}

// Facets that keep reusing the same corners never reach index 2048; the facet cap keeps a chunk
// small enough that colouring, which may give every corner its own vertex, still fits 16 bits.
TEST(tvMeshBuilder, ChunkFacetCountIsCapped) {
    tvMeshBuilder builder(1e-5f, 90.0f);
    builder.NextFace();
    const tvVector3f n(0, 0, 1);
    const int facets = 2 * tvMeshBuilder::kChunkFacetLimit + 10;
    for (int f = 0; f < facets; ++f)
        AddFacet(builder, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, n, static_cast<float>(f));
    const auto mesh = builder.Build();
    ASSERT_EQ(mesh->GetChunkCount(), 3);
    EXPECT_EQ(mesh->GetChunks()[0].FacetCount(), tvMeshBuilder::kChunkFacetLimit);
    EXPECT_EQ(mesh->GetChunks()[2].FacetCount(), 10);
    EXPECT_EQ(mesh->GetFacetCount(), facets);
}

TEST(tvMeshBuilder, BuildLeavesTheBuilderEmptyAndResetStartsAgain) {
    tvMeshBuilder builder(1e-5f, 90.0f);
    EXPECT_FLOAT_EQ(builder.GetCreaseCosine(), std::cos(90.0f * 0.017453292f));
    builder.NextFace();
    AddFacet(builder, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    EXPECT_EQ(builder.Build()->GetFacetCount(), 1);
    // Nothing added: one empty chunk.
    builder.Reset();
    const auto empty = builder.Build();
    EXPECT_EQ(empty->GetChunkCount(), 1);
    EXPECT_EQ(empty->GetFacetCount(), 0);
}
