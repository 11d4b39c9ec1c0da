// The gap run on many threads against the serial run: every value and opposite facet equal bit for bit,
// whatever the shapes, the compare mesh and the facet order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <omp.h>

#include "hvpexGridTestHelpers.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

namespace {

using hvpexGridTest::ScopedEnv;
using hvpexTest::Soup;

Soup Moved(Soup soup, const hvpexVec3& by) {
    for (auto& t : soup.triangles)
        for (auto& p : t)
            p += by;
    return soup;
}

// The same triangles in another order: a facet's neighbours lie anywhere in the serial order.
Soup Shuffled(Soup soup) {
    // The seed is fixed because the serial and the parallel run each build their own soup. Both
    // must get the same order, or facet i of one run would not be facet i of the other. Only the
    // triangles move; the face ids keep their positions.
    std::mt19937 random(7);
    std::shuffle(soup.triangles.begin(), soup.triangles.end(), random);
    return soup;
}

struct GapCase {
    const char* name;
    Soup (*reference)();
    Soup (*compare)();
};

struct GapResult {
    int rc = -1;
    std::vector<double> values;
    std::vector<int> opposite; // the opposite facet's face and facet ids, -1 for none
};

// Index i of a GapResult is the i-th facet of this walk, which is the serial order the tests
// compare in.
std::vector<hvpexLibFacet*> FacetsInOrder(hvpexLibBody* body) {
    std::vector<hvpexLibFacet*> out;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
            out.push_back(body->GetFace(i)->GetFacet(k));
    return out;
}

// env is declared before lib, so the setting is in place when the library is created and outlasts
// it. Results are copied out as plain numbers because lib is gone by the time the caller compares
// two runs.
GapResult RunGap(const GapCase& c, bool serial, hvpexProgressFn progress = nullptr) {
    ScopedEnv env("TV_NUM_PROCESSORS", serial ? "1" : nullptr);
    hvpexLibrary lib;
    hvpexLibBody* a = lib.AddBody(0, nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*a, c.reference());
    hvpexLibBody* b = lib.AddBody(1, nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*b, c.compare());
    hvpexLibBody* setA[] = {a};
    hvpexLibBody* setB[] = {b};
    lib.ResetResults();
    lib.SetProgressCallback(progress);
    GapResult r;
    r.rc = lib.RunGapAnalysis(setA, 1, setB, 1, 0.01);
    for (hvpexLibFacet* f : FacetsInOrder(a)) {
        // A facet that was not measured gets -99.0, which the interrupt test looks for.
        r.values.push_back(f->IsVisited() ? f->GetThickness() : -99.0);
        hvpexLibFacet* o = f->GetOppositeFacet();
        // Pointers differ between runs, so the opposite facet is named by number: face 2, facet 5
        // gives 2000005. The scheme needs facet ids below 1,000,000.
        r.opposite.push_back(o ? o->GetFace()->Id() * 1000000 + o->Id() : -1);
    }
    return r;
}

Soup Plate() {
    return hvpexTest::BoxPlate(40, 40, 1, 50, 50);
}
Soup ShuffledPlate() {
    return Shuffled(hvpexTest::BoxPlate(40, 40, 1, 34, 34));
}
Soup PlateAbove() {
    return Moved(hvpexTest::BoxPlate(40, 40, 1, 30, 30), {0, 0, 4});
}
Soup CoarsePlateAboveAside() {
    return Moved(hvpexTest::BoxPlate(50, 50, 2, 13, 9), {0.37, -0.21, 2.5});
}
Soup InnerTube() {
    return hvpexTest::Tube(3.0, 2.0, 20.0, 64, 20);
}
Soup OuterTubeAside() {
    return Moved(hvpexTest::Tube(6.0, 5.0, 24.0, 37, 11), {0.3, 0.1, -2.0});
}
Soup InnerSphereOffCentre() {
    return Moved(hvpexTest::HollowSphere(5.0, 4.0, 26), {0.7, -0.4, 0.2});
}
Soup OuterSphere() {
    return hvpexTest::HollowSphere(9.0, 8.5, 16);
}

// The interrupt test picks its shape by index, kCases[2], so an entry added or moved ahead of it
// changes that test.
const GapCase kCases[] = {
    {"plates", Plate, PlateAbove},
    {"offset coarser plate", Plate, CoarsePlateAboveAside},
    {"tube in a tube", InnerTube, OuterTubeAside},
    {"sphere off-centre in a sphere", InnerSphereOffCentre, OuterSphere},
    {"plates, facets shuffled", ShuffledPlate, PlateAbove},
    {"offset coarser plate, facets shuffled", ShuffledPlate, CoarsePlateAboveAside},
};

void PrintTo(const GapCase& c, std::ostream* os) {
    *os << c.name;
}

class GapParallel : public ::testing::TestWithParam<GapCase> {
protected:
    // The OpenMP thread count outlives a test, so the old one is kept for TearDown.
    void SetUp() override {
        m_threads = omp_get_max_threads();
        omp_set_num_threads(8);
    }
    void TearDown() override { omp_set_num_threads(m_threads); }
    int m_threads = 1;
};

TEST_P(GapParallel, ValuesAndOppositeFacetsAreTheSerialRunsBitForBit) {
    const GapResult serial = RunGap(GetParam(), true);
    const GapResult parallel = RunGap(GetParam(), false);
    ASSERT_EQ(serial.rc, 0);
    ASSERT_EQ(parallel.rc, 0);
    ASSERT_GT(serial.values.size(), 4500u); // enough facets for several pieces
    ASSERT_EQ(serial.values.size(), parallel.values.size());
    for (size_t i = 0; i < serial.values.size(); ++i) {
        // Above 0 also excludes -99.0, so a facet skipped by both runs cannot pass as equal.
        ASSERT_GT(serial.values[i], 0.0) << i;
        ASSERT_EQ(serial.values[i], parallel.values[i]) << i; // exact
        ASSERT_EQ(serial.opposite[i], parallel.opposite[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GapParallel, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GapCase>& param) {
                             // googletest wants letters, digits and underscores in these names:
                             // "tube in a tube" becomes tube_in_a_tube.
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

std::atomic<int> g_reports{0};
// Returning 0 asks the run to stop. Calls 1 to 1499 at stage 3 let it go on, call 1500 and later
// ones do not. The counter is atomic so that calls from several threads are counted correctly.
int CancelAfterSomeFacets(unsigned stage, int) {
    if (stage != 3) return 1;
    return ++g_reports < 1500 ? 1 : 0;
}

// An interrupt keeps what the serial run would have measured up to some facet: a first part of the serial
// order, each facet with its serial value.
TEST_F(GapParallel, AnInterruptKeepsAFirstPartOfTheSerialRun) {
    const GapCase& c = kCases[2];
    const GapResult full = RunGap(c, true);
    // The counter is global; a leftover of 1500 would cancel at the first stage 3 call.
    g_reports = 0;
    const GapResult cut = RunGap(c, false, CancelAfterSomeFacets);
    EXPECT_EQ(cut.rc, 1);
    size_t measured = 0;
    while (measured < cut.values.size() && cut.values[measured] != -99.0)
        ++measured;
    EXPECT_LT(measured, cut.values.size());
    for (size_t i = 0; i < measured; ++i) {
        ASSERT_EQ(cut.values[i], full.values[i]) << i;
        ASSERT_EQ(cut.opposite[i], full.opposite[i]) << i;
    }
    // Nothing after the first unmeasured facet may carry a value, so the measured part has no
    // holes.
    for (size_t i = measured; i < cut.values.size(); ++i)
        ASSERT_EQ(cut.values[i], -99.0) << i;
}

} // namespace
