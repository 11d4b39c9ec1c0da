#include <gtest/gtest.h>

#include <omp.h>
#include <memory>
#include <vector>

#include "hvpexFacetRange.h"
#include "hvpexLibBody.h"
#include "hvpexTestSolids.h"

namespace {

// Faces of very different sizes with empty ones between them, so that the threads' chunks start inside
// faces, span several and skip the empty ones.
struct Faces {
    std::unique_ptr<hvpexLibBody> body;
    std::vector<hvpexLibFace*> list;
};

Faces MixedFaces() {
    hvpexTest::Soup soup = hvpexTest::HollowSphere(10.0, 8.0, 40); // 12,480 facets
    for (size_t i = 0; i < soup.Size(); ++i)
        soup.faceIds[i] = i < 3 ? 0 : (i < 9000 ? 1 : 2);
    Faces f;
    f.body = hvpexTest::BuildBody(soup);
    hvpexLibFace* empty = f.body->AddFace(99, 1);
    f.list = {empty, f.body->GetFace(0), empty, f.body->GetFace(1), f.body->GetFace(2), empty};
    return f;
}

TEST(FacetRange, EveryFacetOnceWithItsFaceAndCollectedInOrder) {
    Faces f = MixedFaces();
    std::vector<std::pair<hvpexLibFacet*, int>> serial;
    for (int i = 0; i < static_cast<int>(f.list.size()); ++i)
        for (int k = 0; k < f.list[i]->GetFacetCount(); ++k)
            serial.emplace_back(f.list[i]->GetFacet(k), i);
    ASSERT_GT(serial.size(), 8192u); // large enough for the threads
    const int saved = omp_get_max_threads();
    omp_set_num_threads(4);
    const hvpexFacetRange range(f.list);
    EXPECT_EQ(range.Size(), static_cast<long long>(serial.size()));
    // Marks through the facets' own flag: each facet is visited by one thread only.
    for (auto& [facet, face] : serial)
        facet->SetVisited(0);
    std::vector<int> faceOf(serial.size(), -1);
    range.ForEach([&](hvpexLibFacet* facet, int face) {
        EXPECT_FALSE(facet->IsVisited());
        facet->SetVisited(1);
        faceOf[facet->Id()] = face;
    });
    for (auto& [facet, face] : serial) {
        EXPECT_TRUE(facet->IsVisited());
        EXPECT_EQ(faceOf[facet->Id()], face);
    }
    std::vector<hvpexLibFacet*> odd = range.Collect([](const hvpexLibFacet* x) { return x->Id() % 3 == 1; });
    std::vector<hvpexLibFacet*> expected;
    for (auto& [facet, face] : serial)
        if (facet->Id() % 3 == 1) expected.push_back(facet);
    EXPECT_EQ(odd, expected);
    // What accept reads may go once every facet is marked: the list is made from the marks alone.
    auto rule = std::make_unique<int>(3);
    int calls = 0;
    std::vector<hvpexLibFacet*> marked =
        range.Collect([&](const hvpexLibFacet* x) { return x->Id() % *rule == 1; },
                      [&] {
                          ++calls;
                          rule.reset();
                      });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(marked, expected);
    // The same marks list the facets either way, as often as asked.
    const hvpexFacetRange::Marks marks = range.Mark([](const hvpexLibFacet* x) { return x->Id() % 3 == 1; });
    std::vector<hvpexLibFacet*> others;
    for (auto& [facet, face] : serial)
        if (facet->Id() % 3 != 1) others.push_back(facet);
    EXPECT_EQ(marks.Count(), expected.size());
    EXPECT_EQ(range.List(marks, false), others);
    EXPECT_EQ(range.List(marks, true), expected);
    omp_set_num_threads(saved);
}

TEST(FacetRange, NoFacesAndEmptyFacesGiveAnEmptyRange) {
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* empty = body.AddFace(0, 1);
    for (const std::vector<hvpexLibFace*>& faces :
         {std::vector<hvpexLibFace*>{}, std::vector{empty, empty}}) {
        const hvpexFacetRange range(faces);
        EXPECT_EQ(range.Size(), 0);
        int calls = 0;
        range.ForEach([&](hvpexLibFacet*, int) { ++calls; });
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(range.Collect([](const hvpexLibFacet*) { return true; }).empty());
        EXPECT_TRUE(range.List(range.Mark([](const hvpexLibFacet*) { return true; }), false).empty());
    }
}

} // namespace
