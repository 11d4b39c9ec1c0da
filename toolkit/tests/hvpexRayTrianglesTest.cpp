#include <gtest/gtest.h>

#include <algorithm>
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

enum class Fill { OneByOne, SummedSlots, Slots };

// The facets in the triangles by Add, or by AddSlots in three batches, each with its summary or without.
void FillTriangles(hvpexRayTriangles& tris, const std::vector<hvpexLibFacet*>& facets, Fill fill) {
    const int n = static_cast<int>(facets.size());
    if (fill == Fill::OneByOne) {
        for (hvpexLibFacet* f : facets)
            tris.Add(f);
        return;
    }
    for (int from = 0; from < n;) {
        const int to = std::min(n, from + n / 3 + 1);
        hvpexRayTriangles::Summary summary;
        for (int i = from; i < to; ++i)
            summary.Add(facets[i]);
        const int first =
            fill == Fill::SummedSlots ? tris.AddSlots(to - from, summary) : tris.AddSlots(to - from);
        for (int i = from; i < to; ++i)
            tris.SetSlot(first + i - from, facets[i]);
        from = to;
    }
}

// Draws in [lo, hi) from a small fixed-seed generator, the same on every platform.
auto UniformDraws(unsigned seed) {
    return [state = seed](double lo, double hi) mutable {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * (state >> 8) / 16777216.0;
    };
}

} // namespace

// Whatever the vertices' ids, the corners are the distinct vertices numbered in the order the facets first
// name them, with their positions, on one thread or many, and whether the facets come one by one, in
// batches of slots with the summaries their caller made, or in slots alone; the records come in the same
// order every way.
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
        std::vector<int> recordOf;
        for (int threads : {1, 8})
            for (Fill fill : {Fill::OneByOne, Fill::SummedSlots, Fill::Slots}) {
                SCOPED_TRACE(static_cast<int>(fill));
                omp_set_num_threads(threads);
                hvpexRayTriangles tris;
                FillTriangles(tris, sheet.facets, fill);
                tris.Build();
                for (size_t i = 0; i < sheet.facets.size(); ++i) {
                    const int rec = tris.RecordOf(static_cast<int>(i));
                    if (recordOf.size() < sheet.facets.size()) recordOf.push_back(rec);
                    ASSERT_EQ(rec, recordOf[i]) << threads << " threads, facet " << i;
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

// The records' quick edge tests settle only what the facet's own test would: rays at points on, just
// inside and just outside the edges and corners of triangles small and large, skinny, far from the origin,
// and with a normal of their own (turned over), get the facet's own answer bit for bit, also inside a cell.
TEST(RayTriangles, NearerIsTheFacetsOwnTest) {
    hvpexLibBody body{0, nullptr};
    hvpexLibFace* face = body.AddFace(0, 1);
    auto uniform = UniformDraws(2024u);
    std::vector<hvpexLibFacet*> facets;
    for (int i = 0; i < 400; ++i) {
        const double size = std::pow(10.0, uniform(-3.0, 1.0)), far = i % 4 == 0 ? 1e4 : 1.0;
        hvpexVec3 c(uniform(-far, far), uniform(-far, far), uniform(-far, far));
        hvpexVec3 p[3];
        for (hvpexVec3& v : p)
            v = c + hvpexVec3(uniform(-size, size), uniform(-size, size), uniform(-size, size));
        if (i % 5 == 0) p[2] = p[0] + (p[1] - p[0]) * 0.5 + hvpexVec3(0.0, 0.0, 0.02 * size); // skinny
        hvpexLibVertex* v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = body.AddVertex(p[k].x, p[k].y, p[k].z, 0);
        hvpexLibFacet* f = face->AddFacet(v[0], v[1], v[2], i, 0);
        if (i % 7 == 0) f->SetNormal(f->Normal() * -1.0);
        facets.push_back(f);
    }
    hvpexRayTriangles tris;
    for (hvpexLibFacet* f : facets)
        tris.Add(f);
    tris.Build();
    int hits = 0, misses = 0, cut = 0;
    for (size_t i = 0; i < facets.size(); ++i) {
        const hvpexLibFacet* f = facets[i];
        const hvpexVec3 &a = f->GetVertex(0)->Position(), &b = f->GetVertex(1)->Position(),
                        &c = f->GetVertex(2)->Position();
        const double scale = (b - a).Length() + (c - a).Length();
        for (int k = 0; k < 300; ++k) {
            // Barycentric weights on an edge or corner and up to a few thousandths beyond either side.
            double u = uniform(-0.02, 1.02), w = uniform(-0.02, 1.02);
            if (k % 3 == 0) u = uniform(-0.004, 0.004);
            if (k % 6 == 0) w = 1.0 - u + uniform(-0.004, 0.004);
            if (k % 9 == 0) u = w = 0.0;
            const hvpexVec3 target = a + (b - a) * u + (c - a) * w;
            const hvpexVec3 o = target + f->Normal() * (scale * uniform(-2.0, 2.0)) +
                                hvpexVec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)) * (0.3 * scale);
            const hvpexVec3 d = (target - o) * uniform(0.5, 2.0);
            const double want = hvpexRayTriangles::ExactHit(f, o, d, nullptr);
            const double got = tris.Nearer(tris.RecordOf(static_cast<int>(i)), o, d, nullptr, 1e300, -1);
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "facet " << i << " ray " << k;
            (want >= 0.0 ? hits : misses)++;
            // A cell whose walls pass close by the hit point, on either side.
            hvpexBox cell;
            for (int axis = 0; axis < 3; ++axis) {
                cell.m[axis] = target[axis] + scale * uniform(-0.01, 0.004);
                cell.m[axis + 3] = target[axis] + scale * uniform(-0.004, 0.01);
            }
            // Or a wall just a tolerance beyond the point where the facet's test finds the hit.
            const double nd = hvpexDot(f->Normal(), d);
            const hvpexVec3 hit = o + d * (-(hvpexDot(f->Normal(), o) - hvpexDot(f->Normal(), a)) / nd);
            if (k % 4 == 1) cell.m[k % 3] = hit[k % 3] + kSamePointTol;
            if (k % 4 == 2) cell.m[k % 3 + 3] = hit[k % 3] - kSamePointTol;
            const double wantIn = hvpexRayTriangles::ExactHit(f, o, d, &cell);
            const double gotIn = tris.Nearer(tris.RecordOf(static_cast<int>(i)), o, d,
                                             hvpexRayTriangles::Window(cell), 1e300, -1);
            ASSERT_EQ(std::memcmp(&gotIn, &wantIn, sizeof gotIn), 0) << "facet " << i << " ray " << k;
            cut += want >= 0.0 && wantIn < 0.0;
        }
    }
    EXPECT_GT(hits, 20000);
    EXPECT_GT(misses, 20000);
    EXPECT_GT(cut, 5000); // hits the cell's walls refuse
}

// Planes met just before, at and just beyond the start tolerance, behind the origin, and along rays with an
// infinite direction or origin: the records refuse and accept exactly what the facet's own test does, for
// the nearest and the farthest hit.
TEST(RayTriangles, HitsNearTheRayStartAreTheFacetsOwnTest) {
    hvpexLibBody body{0, nullptr};
    hvpexLibFace* face = body.AddFace(0, 1);
    auto uniform = UniformDraws(77u);
    std::vector<hvpexLibFacet*> facets;
    for (int i = 0; i < 200; ++i) {
        const double size = std::pow(10.0, uniform(-2.0, 1.0));
        hvpexVec3 c(uniform(-5, 5), uniform(-5, 5), uniform(-5, 5));
        hvpexLibVertex* v[3];
        for (hvpexLibVertex*& p : v)
            p = body.AddVertex(c.x + uniform(-size, size), c.y + uniform(-size, size),
                               c.z + uniform(-size, size), 0);
        facets.push_back(face->AddFacet(v[0], v[1], v[2], i, 0));
    }
    hvpexRayTriangles tris;
    for (hvpexLibFacet* f : facets)
        tris.Add(f);
    tris.Build();
    const double tol = kRayStartTol, inf = HUGE_VAL;
    // The ray parameter at which the ray meets the facet's plane (before rounding).
    const double starts[] = {0.0,
                             0.25 * tol,
                             0.5 * tol * (1 - 1e-12),
                             0.5 * tol,
                             0.5 * tol * (1 + 1e-12),
                             tol * (1 - 1e-12),
                             tol,
                             tol * (1 + 1e-12),
                             2.0 * tol,
                             -0.5 * tol,
                             -tol,
                             -1.0,
                             1.0};
    int hits = 0, refused = 0;
    for (size_t i = 0; i < facets.size(); ++i) {
        const hvpexLibFacet* f = facets[i];
        const int rec = tris.RecordOf(static_cast<int>(i));
        const hvpexVec3 &a = f->GetVertex(0)->Position(), &b = f->GetVertex(1)->Position(),
                        &c = f->GetVertex(2)->Position();
        for (int k = 0; k < 40; ++k) {
            const double u = uniform(-0.2, 0.7), w = uniform(-0.2, 0.7);
            const hvpexVec3 target = a + (b - a) * u + (c - a) * w;
            // From steep to grazing, and lengths from a thousandth to a thousand.
            hvpexVec3 d = f->Normal() * -uniform(0.01, 1.0) +
                          hvpexVec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)) * uniform(0.0, 1.0);
            d = d * std::pow(10.0, uniform(-3.0, 3.0));
            for (double t0 : starts) {
                const hvpexVec3 o = target - d * t0;
                const double want = hvpexRayTriangles::ExactHit(f, o, d, nullptr);
                const double got = tris.Nearer(rec, o, d, nullptr, 1e300, -1);
                ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << "facet " << i << " ray " << k << " t " << t0;
                const double far = tris.Farther(rec, o, d, -1e300, -1);
                ASSERT_EQ(std::memcmp(&far, &want, sizeof far), 0)
                    << "facet " << i << " ray " << k << " t " << t0;
                (want >= 0.0 ? hits : refused)++;
            }
            const hvpexVec3 odd[][2] = {{target, hvpexVec3(inf, d.y, d.z)},
                                        {target, d * inf},
                                        {hvpexVec3(inf, target.y, target.z), d},
                                        {hvpexVec3(-inf, -inf, -inf), d * inf}};
            for (const auto& ray : odd) {
                const double want = hvpexRayTriangles::ExactHit(f, ray[0], ray[1], nullptr);
                const double got = tris.Nearer(rec, ray[0], ray[1], nullptr, 1e300, -1);
                ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "facet " << i << " ray " << k;
            }
        }
    }
    EXPECT_GT(hits, 10000);
    EXPECT_GT(refused, 20000);
}
