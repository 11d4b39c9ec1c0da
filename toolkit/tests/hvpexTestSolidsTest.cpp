/*
 * Checks the generated solids that other tests measure, since a leaking or inside-out mesh would
 * spoil their results. Each solid must have every directed edge matched by one reverse edge, and a
 * positive signed volume. Closedness matters for the volume too, as the sum over triangles is
 * independent of the origin only for a closed mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "hvpexGeometry.h"
#include "hvpexTestMath.h"
#include "hvpexTestSolids.h"

namespace {

using hvpexTest::kPi;

// Signed volume by the divergence theorem: positive exactly when the triangles face outwards.
double SignedVolume(const hvpexTest::Soup& s) {
    // Each term is the signed volume of the tetrahedron between the origin and one triangle; the
    // parts outside the solid cancel.
    double v = 0;
    for (const auto& t : s.triangles)
        v += hvpexDot(t[0], hvpexCross(t[1], t[2])) / 6.0;
    return v;
}

// Watertight and consistently oriented: every directed edge appears once and its reverse once.
bool ClosedAndConsistent(const hvpexTest::Soup& s) {
    using Key = std::tuple<long long, long long, long long, long long, long long, long long>;
    // Rounds to steps of 1e-6, so corners computed separately still give the same key: 0.5 becomes
    // 500000.
    auto q = [](double x) { return std::llround(x * 1e6); };
    std::map<Key, int> directed;
    for (const auto& t : s.triangles)
        for (int i = 0; i < 3; ++i) {
            const hvpexVec3 &a = t[i], &b = t[(i + 1) % 3];
            ++directed[Key{q(a.x), q(a.y), q(a.z), q(b.x), q(b.y), q(b.z)}];
        }
    for (const auto& [k, n] : directed) {
        auto [ax, ay, az, bx, by, bz] = k;
        auto rev = directed.find(Key{bx, by, bz, ax, ay, az});
        // A count above 1 means a doubled or flipped triangle; a missing reverse means an open
        // edge.
        if (n != 1 || rev == directed.end() || rev->second != 1) return false;
    }
    return true;
}

double Polygon(double r, int n) {
    return hvpexTest::RegularPolygonArea(r, n);
}

TEST(TestSolids, AreClosedOutwardFacingWithTheirVolumes) {
    struct Case {
        const char* name;
        hvpexTest::Soup soup;
        double volume;
    } cases[] = {
        {"plate", hvpexTest::BoxPlate(4, 3, 0.5, 3, 2), 6.0},
        {"tube", hvpexTest::Tube(10, 8, 5, 32, 2), (Polygon(10, 32) - Polygon(8, 32)) * 5},
        {"hollow sphere", hvpexTest::HollowSphere(10, 9, 12), 0.0},
        {"plate with hole", hvpexTest::PlateWithHole(20, 2, 6, 64), 0.0},
        {"L prism", hvpexTest::Prism({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 2.0, 0.5, 0.5), 14.0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ClosedAndConsistent(c.soup)) << c.name;
        double v = SignedVolume(c.soup);
        EXPECT_GT(v, 0.0) << c.name;
        // A volume of 0 in the table means that no expected value is given, so only the sign is
        // checked.
        if (c.volume > 0) {
            EXPECT_NEAR(v, c.volume, 1e-9 * c.volume) << c.name;
        }
    }
    // Plate with hole: square minus the hole polygon (the polygon's corners lie on the circle).
    double hole = Polygon(6, 64);
    // The first argument is half the side: 40 * 40 = 1600, times the thickness 2.
    EXPECT_NEAR(SignedVolume(hvpexTest::PlateWithHole(20, 2, 6, 64)), (1600 - hole) * 2, 1e-6);
    EXPECT_EQ(hvpexTest::HollowSphere(100, 90, 404).Size(), 8u * 404 * 404 - 8u * 404);
}

} // namespace
