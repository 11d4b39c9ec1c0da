// The section plane against hand-computed cubes, corners and projections.
#include "tvSectionPlane.h"
#include "tvSectionStrings.h"

#include "uiMessageSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
const double kBox[6] = {0, 0, 0, 10, 20, 4}; // centre (5, 10, 2), half extent 10

// Owns one plane for the length of a test. When the factory refuses the normal, p stays null,
// which the delete function accepts.
struct Plane {
    tvSectionPlane* p = nullptr;
    Plane(const hvpexVec3& point, const hvpexVec3& normal, const double* box = kBox) {
        tvNewSectionPlane(&p, point, normal, box);
    }
    ~Plane() { tvDeleteSectionPlane(&p); }
};

// Catches the messages shown while it lives. The installed sink is handed over to the message
// system, so m_sink is only a way to read the ids back.
class Messages {
public:
    Messages() {
        auto sink = std::make_unique<uiScriptedMessageSink>();
        m_sink = sink.get();
        m_previous = uiSetMessageSink(std::move(sink));
    }
    ~Messages() { uiSetMessageSink(std::move(m_previous)); }
    std::vector<int> Ids() const { return m_sink->ShownIds(); }

private:
    uiScriptedMessageSink* m_sink;
    std::unique_ptr<uiMessageSink> m_previous;
};
} // namespace

// The normal (0, 0, 5) has length 5 and is divided by it; the point is kept as given. The half
// size is sqrt(516) / 1.5, about 15.14.
TEST(tvSectionPlane, CreationNormalisesAndDerivesSizeAndCube) {
    Plane plane({1, 2, 3}, {0, 0, 5});
    ASSERT_NE(plane.p, nullptr);
    hvpexVec3 n, pt;
    plane.p->GetNormal(n);
    plane.p->GetPoint(pt);
    EXPECT_EQ(n, hvpexVec3(0, 0, 1));
    EXPECT_EQ(pt, hvpexVec3(1, 2, 3));
    EXPECT_NEAR(plane.p->GetHalfSize(), std::sqrt(100.0 + 400.0 + 16.0) / 1.5, 1e-12);
    // A cube, although the box is flat in z: half side 10 x 1.01 on every axis.
    const double want[6] = {5 - 10.1, 10 - 10.1, 2 - 10.1, 5 + 10.1, 10 + 10.1, 2 + 10.1};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(plane.p->GetCube()[i], want[i], 1e-12) << i;
}

TEST(tvSectionPlane, ZeroOrNonFiniteNormalIsRefused) {
    // The second normal is not zero, but its length of 1e-9 is too short to give a direction. The
    // third has a NaN length, which a plain comparison with the tolerance would let through.
    for (const hvpexVec3& n : {hvpexVec3(0, 0, 0), hvpexVec3(1e-9, 0, 0), hvpexVec3(NAN, 0, 1)}) {
        Plane plane({0, 0, 0}, n);
        EXPECT_EQ(plane.p, nullptr);
    }
    tvSectionPlane* none = nullptr;
    tvDeleteSectionPlane(&none);
    EXPECT_EQ(none, nullptr);
}

// The bounds count as inside: in x the limit is 5 + 25.25 = 30.25, and 1e-9 beyond it is already
// out. One axis out of range is enough.
TEST(tvSectionPlane, NearModelOnAndJustPastTheEnlargedCube) {
    Plane plane({5, 10, 2}, {1, 0, 0});
    // The enlarged cube: centre +- 10.1 x 2.5 = 25.25.
    const double edge = 10.1 * 2.5;
    struct Case {
        hvpexVec3 p;
        bool near;
    } cases[] = {
        {{5 + edge, 10, 2}, true},
        {{5 - edge, 10 - edge, 2 + edge}, true},
        {{5 + edge + 1e-9, 10, 2}, false},
        {{5, 10, 2 - edge - 1e-9}, false},
        {{5, 10, 2}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plane.p->IsNearModel(c.p), c.near) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(tvSectionPlane, ReverseSetNormalAndCopyFrom) {
    Plane a({1, 1, 1}, {0, 3, 4});
    hvpexVec3 n;
    // Two reversals must give back the unit normal (0, 3, 4) / 5 = (0, 0.6, 0.8).
    a.p->ReverseNormal();
    a.p->ReverseNormal();
    a.p->GetNormal(n);
    EXPECT_NEAR(n.y, 0.6, 1e-12);
    EXPECT_NEAR(n.z, 0.8, 1e-12);
    const double raw[3] = {0, 0, 7};
    a.p->SetNormal(raw);
    double out[3];
    a.p->GetNormal(out);
    EXPECT_EQ(out[2], 7.0); // stored as given

    const double other[6] = {-100, -100, -100, 100, 100, 100};
    Plane b({9, 9, 9}, {1, 0, 0}, other);
    // The cube of b has the half side 100 x 1.01 = 101 about the origin. Only the cube and the
    // display size cross over; a keeps its point and its unnormalised normal.
    a.p->CopyFrom(*b.p);
    a.p->GetPoint(n);
    EXPECT_EQ(n, hvpexVec3(1, 1, 1));
    a.p->GetNormal(n);
    EXPECT_EQ(n, hvpexVec3(0, 0, 7));
    EXPECT_EQ(a.p->GetHalfSize(), b.p->GetHalfSize());
    EXPECT_EQ(a.p->GetCube()[0], -101.0);
}

TEST(tvSectionPlane, CornersOfAxisAndObliquePlanesLieInThePlaneAroundTheCentre) {
    Messages messages;
    // With the normal (1, 0, 0) the x axis projects to a single point, which exercises the step on
    // to the y axis. The last two normals are oblique and not of unit length.
    const hvpexVec3 normals[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {0, 2, -1}};
    for (const hvpexVec3& normal : normals) {
        SCOPED_TRACE(testing::Message() << normal.x << " " << normal.y << " " << normal.z);
        Plane plane({5, 10, 2}, normal);
        hvpexVec3 c[4];
        ASSERT_TRUE(plane.p->GetCorners(c[0], c[1], c[2], c[3]));
        hvpexVec3 n;
        plane.p->GetNormal(n);
        const double h = plane.p->GetHalfSize();
        // Corners 0 and 2 are opposite ends of a diagonal, so their midpoint is the square's
        // centre.
        const hvpexVec3 centre = (c[0] + c[2]) * 0.5;
        for (int i = 0; i < 4; ++i) {
            // In the plane, at the half diagonal from the centre, a right angle to the next corner.
            const hvpexVec3 r = c[i] - hvpexVec3(5, 10, 2);
            EXPECT_NEAR(r.x * n.x + r.y * n.y + r.z * n.z, 0.0, 1e-9);
            EXPECT_NEAR((c[i] - centre).Length(), h, 1e-9);
            const hvpexVec3 a = c[i] - centre, b = c[(i + 1) % 4] - centre;
            EXPECT_NEAR(a.x * b.x + a.y * b.y + a.z * b.z, 0.0, 1e-9);
        }
    }
    EXPECT_TRUE(messages.Ids().empty());
}

TEST(tvSectionPlane, XYPlaneCornersByHand) {
    Plane plane({0, 0, 3}, {0, 0, 1}, kBox);
    hvpexVec3 c[4];
    ASSERT_TRUE(plane.p->GetCorners(c[0], c[1], c[2], c[3]));
    // d = (-1, 0, 0), u = d x n = (0, 1, 0), s = (-1, 1, 0)/sqrt2, t = (1, 1, 0)/sqrt2; C = (5, 10, 3).
    const double h = plane.p->GetHalfSize() / std::sqrt(2.0);
    const hvpexVec3 want[4] = {
        {5 + h, 10 - h, 3}, {5 - h, 10 - h, 3}, {5 - h, 10 + h, 3}, {5 + h, 10 + h, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(c[i].y, want[i].y, 1e-9) << i;
        EXPECT_NEAR(c[i].z, want[i].z, 1e-9) << i;
    }
}

TEST(tvSectionPlane, NoUsableAxisShows61562AndLeavesOutputs) {
    Messages messages;
    Plane plane({0, 0, 0}, {1, 0, 0});
    plane.p->SetNormal(hvpexVec3(0, 0, 0)); // a degenerate normal set afterwards
    // Values the calculation would not give here, so that a write to the outputs would show.
    hvpexVec3 c[4] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
    EXPECT_FALSE(plane.p->GetCorners(c[0], c[1], c[2], c[3]));
    EXPECT_EQ(c[2], hvpexVec3(7, 7, 7));
    EXPECT_EQ(messages.Ids(), std::vector<int>{tvStrFailedToDrawPlane});
}
