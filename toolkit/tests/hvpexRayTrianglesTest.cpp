#include <gtest/gtest.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include <omp.h>

#include "hvpexGeometry.h"
#include "hvpexLibBody.h"
#include "hvpexRayTriangles.h"

namespace {

enum class Ids { Dense, Shuffled, Sparse, Negative, FaceLocal };

// A grid of side x side vertices in two faces; with FaceLocal the second face's facets use vertices of its
// own, whose ids start again from 0.
struct Sheet {
    hvpexLibBody body{0, nullptr};
    std::vector<hvpexLibFacet*> facets;

    Sheet(int side, Ids ids) {
        hvpexLibFace* a = body.AddFace(0, 1);
        hvpexLibFace* b = body.AddFace(1, 1);
        std::vector<hvpexLibVertex*> v, local;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                v.push_back(body.AddVertex(i, j, 0.1 * ((i * 5 + j) % 3), 0));
                if (ids == Ids::FaceLocal) local.push_back(b->AddVertex(i, j, 0.1 * ((i * 5 + j) % 3), 0));
            }
        const int count = static_cast<int>(v.size());
        for (int k = 0; k < count; ++k) {
            if (ids == Ids::Shuffled) v[k]->SetId(static_cast<int>((k * 7919LL) % count));
            if (ids == Ids::Sparse) v[k]->SetId(k * 7);
        }
        if (ids == Ids::Negative) v[count / 2]->SetId(-1);
        int id = 0;
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i) {
                const bool second = j >= side / 2;
                const std::vector<hvpexLibVertex*>& w = second && ids == Ids::FaceLocal ? local : v;
                hvpexLibFace* face = second ? b : a;
                hvpexLibVertex *p = w[j * side + i], *q = w[j * side + i + 1], *r = w[(j + 1) * side + i],
                               *s = w[(j + 1) * side + i + 1];
                facets.push_back(face->AddFacet(p, q, s, id++, 0));
                facets.push_back(face->AddFacet(p, s, r, id++, 0));
            }
    }
};

} // namespace

// Whatever the vertices' ids, the corners are the distinct vertices numbered in the order the facets first
// name them, with their positions, on one thread or many.
TEST(RayTriangles, CornersAreTheDistinctVerticesInFirstNamedOrder) {
    const int saved = omp_get_max_threads();
    for (Ids ids : {Ids::Dense, Ids::Shuffled, Ids::Sparse, Ids::Negative, Ids::FaceLocal}) {
        SCOPED_TRACE(static_cast<int>(ids));
        Sheet sheet(80, ids); // above the size that goes parallel
        std::unordered_map<const hvpexLibVertex*, int> number;
        std::vector<int> expected;
        for (hvpexLibFacet* f : sheet.facets)
            for (int k = 0; k < 3; ++k)
                expected.push_back(
                    number.try_emplace(f->GetVertex(k), static_cast<int>(number.size())).first->second);
        for (int threads : {1, 8}) {
            omp_set_num_threads(threads);
            hvpexRayTriangles tris;
            for (hvpexLibFacet* f : sheet.facets)
                tris.Add(f);
            tris.Build();
            for (size_t i = 0; i < sheet.facets.size(); ++i) {
                const int rec = tris.RecordOf(static_cast<int>(i));
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(tris.RecordCorner(rec, k), expected[3 * i + k])
                        << threads << " threads, facet " << i;
                hvpexBox got, want;
                tris.RecordBox(rec, &got);
                sheet.facets[i]->GetBoundingBox(want);
                ASSERT_EQ(std::memcmp(got.m, want.m, sizeof got.m), 0);
            }
        }
    }
    omp_set_num_threads(saved);
}
