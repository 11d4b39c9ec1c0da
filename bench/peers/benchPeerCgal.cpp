// CGAL 5.5 peer: AABB tree over the soup, one ray per triangle, and the shrinking-ball inscribed sphere.
#include <chrono>
#include <cmath>
#include <vector>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include "benchPeerGeometry.h"

namespace benchPeers {
namespace {

using K = CGAL::Simple_cartesian<double>;
using Triangle = K::Triangle_3;
using Iterator = std::vector<Triangle>::const_iterator;
using Primitive = CGAL::AABB_triangle_primitive<K, Iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;
using clock = std::chrono::steady_clock;

// Keeps the soup's order and drops nothing, so element i is triangle i, which RayHit relies on.
// The trees store iterators into this vector: it must outlive them and must not be resized.
std::vector<Triangle> Triangles(const Soup& soup) {
    std::vector<Triangle> tris;
    tris.reserve(soup.Count());
    for (int i = 0; i < soup.Count(); ++i) {
        const float* p = &soup.corners[9 * size_t(i)];
        tris.emplace_back(K::Point_3(p[0], p[1], p[2]), K::Point_3(p[3], p[4], p[5]),
                          K::Point_3(p[6], p[7], p[8]));
    }
    return tris;
}

// Distance along the inward ray from triangle i's centroid to the first other triangle it hits; -1 for none.
double RayHit(const Tree& tree, const std::vector<Triangle>& tris, int i, const double c[3],
              const double n[3]) {
    K::Ray_3 ray(K::Point_3(c[0], c[1], c[2]), K::Vector_3(n[0], n[1], n[2]));
    // The ray starts on triangle i itself, so without the skip below the first hit would be its
    // own triangle at distance 0.
    Iterator self = tris.begin() + i;
    auto hit = tree.first_intersection(ray, [&](Iterator id) { return id == self; });
    if (!hit) return -1.0;
    // The intersection is either a point or, when the ray lies in the triangle's plane, a segment.
    // A segment gives a null pointer here and is reported as no hit.
    const K::Point_3* q = boost::get<K::Point_3>(&hit->first);
    return q ? std::sqrt(CGAL::squared_distance(*q, ray.source())) : -1.0;
}

} // namespace

bool HaveCgal() {
    return true;
}

// Build time covers the conversion to CGAL triangles as well as the tree. The mean divides by all
// triangles, so a ray without a hit counts as 0.
RayTimes CgalOneRay(const Soup& soup) {
    RayTimes out;
    const int n = soup.Count();
    auto t0 = clock::now();
    std::vector<Triangle> tris = Triangles(soup);
    Tree tree(tris.begin(), tris.end());
    // Built explicitly because the tree otherwise waits for its first query, which would put the
    // build into the ray time.
    tree.build();
    auto t1 = clock::now();
    double sum = 0.0;
#pragma omp parallel for schedule(static) reduction(+ : sum)
    for (int i = 0; i < n; ++i) {
        double c[3], nn[3];
        CentroidAndInwardNormal(soup, i, c, nn);
        double d = RayHit(tree, tris, i, c, nn);
        if (d >= 0.0) sum += d;
    }
    auto t2 = clock::now();
    out.build = std::chrono::duration<double>(t1 - t0).count();
    out.rays = std::chrono::duration<double>(t2 - t1).count();
    out.meanHit = n > 0 ? sum / n : 0.0;
    return out;
}

// Each ball touches the surface at the centroid p and has its centre at p + r * normal, so the
// radius r is the one unknown. The loop shrinks r until no nearer surface point cuts into the
// ball.
SphereTimes CgalShrinkingBall(const Soup& soup) {
    SphereTimes out;
    const int n = soup.Count();
    auto t0 = clock::now();
    std::vector<Triangle> tris = Triangles(soup);
    Tree tree(tris.begin(), tris.end());
    tree.build();
    // Prepares the extra search structure that closest_point uses, and counts it as build time.
    tree.accelerate_distance_queries();
    const auto bb = tree.bbox();
    const double diag = std::sqrt((bb.xmax() - bb.xmin()) * (bb.xmax() - bb.xmin()) +
                                  (bb.ymax() - bb.ymin()) * (bb.ymax() - bb.ymin()) +
                                  (bb.zmax() - bb.zmin()) * (bb.zmax() - bb.zmin()));
    auto t1 = clock::now();
    double sum = 0.0;
#pragma omp parallel for schedule(dynamic, 256) reduction(+ : sum)
    // The number of steps differs from triangle to triangle, so blocks of 256 are handed out as
    // threads become free.
    for (int i = 0; i < n; ++i) {
        double p[3], nn[3];
        CentroidAndInwardNormal(soup, i, p, nn);
        // Start from the ball on the inward ray's chord, then shrink it until the nearest surface point to
        // its centre lies on its boundary (to a relative 1e-6).
        const double chord = RayHit(tree, tris, i, p, nn);
        // A chord of 10 starts with r = 5, the ball that reaches the hit point. Without a hit the
        // box diagonal serves as a large start.
        double r = chord >= 0.0 ? 0.5 * chord : diag;
        for (int step = 0; step < 50; ++step) {
            K::Point_3 centre(p[0] + r * nn[0], p[1] + r * nn[1], p[2] + r * nn[2]);
            K::Point_3 q = tree.closest_point(centre);
            double w[3] = {q.x() - p[0], q.y() - p[1], q.z() - p[2]};
            double nw = nn[0] * w[0] + nn[1] * w[1] + nn[2] * w[2];
            if (nw <= 1e-12) break; // the nearest point is p itself: r holds
            // Radius of the ball that touches p and passes through q, from |r * n - w| = r. With n
            // = (0, 0, 1) and w = (3, 0, 3) it is 18 / 6 = 3: the centre is 3 above p and 3 from
            // q.
            double next = (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]) / (2.0 * nw);
            if (next >= r * (1.0 - 1e-6)) break;
            r = next;
        }
        sum += 2.0 * r;
    }
    auto t2 = clock::now();
    out.build = std::chrono::duration<double>(t1 - t0).count();
    out.balls = std::chrono::duration<double>(t2 - t1).count();
    out.meanDiameter = n > 0 ? sum / n : 0.0;
    return out;
}

} // namespace benchPeers
