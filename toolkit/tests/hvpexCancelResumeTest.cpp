#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include <omp.h>

#include "hvpexErrorCode.h"
#include "hvpexGridTestHelpers.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

namespace {

// The callback is a plain function called from the worker threads: its state is shared and atomic.
std::atomic<int> g_stage3{0};
std::atomic<bool> g_forGood{false};
std::atomic<int> g_cancelAt{10};

int CancelAtTenth(unsigned stage, int) {
    if (stage != 3) return 1;
    int n = ++g_stage3;
    if (n == g_cancelAt.load()) return 0;
    return g_forGood.load() && n > g_cancelAt.load() ? 0 : 1;
}

std::vector<double> Values(hvpexLibBody* body) {
    std::vector<double> v;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
            v.push_back(body->GetFace(i)->GetFacet(k)->GetThickness());
    return v;
}

struct Outcome {
    int rc;
    std::vector<double> values;
};

Outcome RunSolid(const hvpexTest::Soup& solid, hvpexOperationFn op, hvpexProgressFn callback) {
    hvpexLibrary lib;
    hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*body, solid);
    lib.SetProgressCallback(callback);
    hvpexOperationParams params;
    Outcome out;
    out.rc = lib.RunAnalysis(&params, op, 0, 0, nullptr, nullptr, 0);
    out.values = Values(body);
    return out;
}

struct OpCase {
    const char* name;
    hvpexOperationFn op;
};

// A cancel that the next report takes back does not stop the run, whatever the thread count: every facet is
// measured as in a serial run. A cancel kept to the end gives a cancelled run with every value reset. The
// plate's faces are small; the hollow sphere is one face of two shells, large enough for its flood to be
// found on all threads, and the remaining-facet pass measures the second shell.
TEST(CancelResume, CancelOnceFinishesAsSeriallyCancelForGoodStops) {
    const OpCase ops[] = {{"1ray", &hvpexLibrary::Op1RayThickness},
                          {"5ray", &hvpexLibrary::Op5RayThickness},
                          {"clearance", &hvpexLibrary::OpSphereClearance}};
    hvpexTest::Soup shells = hvpexTest::HollowSphere(10.0, 8.0, 40);
    for (int& f : shells.faceIds)
        f = 0;
    struct Solid {
        const char* name;
        hvpexTest::Soup soup;
        size_t facets;
    };
    const Solid solids[] = {{"plate", hvpexTest::BoxPlate(10.0, 10.0, 1.0, 10, 10), 480},
                            {"one-face shells", shells, 12480}};
    const int saved = omp_get_max_threads();
    g_cancelAt = 10;
    for (const Solid& solid : solids)
        for (const OpCase& c : ops) {
            SCOPED_TRACE(std::string(solid.name) + ", " + c.name);
            Outcome serial;
            {
                hvpexGridTest::ScopedEnv serialRun("TV_NUM_PROCESSORS", "1");
                serial = RunSolid(solid.soup, c.op, nullptr);
            }
            ASSERT_EQ(serial.rc, hvpexOK);
            ASSERT_EQ(serial.values.size(), solid.facets);
            for (double v : serial.values)
                ASSERT_NE(v, hvpexValueNotMeasured);
            for (int threads : {1, 2, 8}) {
                SCOPED_TRACE(threads);
                omp_set_num_threads(threads);
                g_stage3 = 0;
                g_forGood = false;
                Outcome once = RunSolid(solid.soup, c.op, &CancelAtTenth);
                EXPECT_EQ(once.rc, hvpexOK);
                int unmeasured = 0;
                for (size_t i = 0; i < once.values.size(); ++i) {
                    unmeasured += once.values[i] == hvpexValueNotMeasured;
                    EXPECT_EQ(once.values[i], serial.values[i]) << "facet " << i;
                }
                EXPECT_EQ(unmeasured, 0);

                g_stage3 = 0;
                g_forGood = true;
                Outcome stopped = RunSolid(solid.soup, c.op, &CancelAtTenth);
                EXPECT_EQ(stopped.rc, hvpexCancelled);
                for (double v : stopped.values)
                    EXPECT_EQ(v, hvpexValueNotMeasured);
            }
        }
    omp_set_num_threads(saved);
}

// A box without its top: the bottom's rays leave it (-2, which stands through resets), the walls' meet the
// opposite wall. The wall y = 0 comes first and the bottom second, so a cancel part way has put back measured
// wall facets and kept measured -2s.
hvpexTest::Soup OpenBox() {
    const hvpexTest::Soup plate = hvpexTest::BoxPlate(10.0, 10.0, 4.0, 10, 10);
    const int newId[] = {1, -1, 0, 2, 3, 4};
    hvpexTest::Soup box;
    for (size_t i = 0; i < plate.Size(); ++i)
        if (newId[plate.faceIds[i]] >= 0)
            box.Add(plate.triangles[i][0], plate.triangles[i][1], plate.triangles[i][2],
                    newId[plate.faceIds[i]]);
    return box;
}

struct FacetResult {
    double value;
    int oppositeFace, oppositeFacet; // -1 without an opposite facet
};

std::vector<FacetResult> Results(hvpexLibBody* body) {
    std::vector<FacetResult> out;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k) {
            hvpexLibFacet* f = body->GetFace(i)->GetFacet(k);
            hvpexLibFacet* o = f->GetOppositeFacet();
            out.push_back({f->GetThickness(), o ? o->GetFace()->GetId() : -1, o ? o->GetId() : -1});
        }
    return out;
}

int CancelGridBuild(unsigned stage, int) {
    return stage == 1 ? 0 : 1;
}

// Two bodies: a plate measured to the end, then the open box, measured with the callback (none: to the end).
std::vector<FacetResult> RunBoxAfterPlate(hvpexOperationFn op, hvpexProgressFn callback, int expected,
                                          std::vector<FacetResult>* plate) {
    hvpexLibrary lib;
    hvpexLibBody* box = lib.AddBody(0, nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*box, OpenBox());
    hvpexLibBody* other = lib.AddBody(1, nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*other, hvpexTest::BoxPlate(10.0, 10.0, 1.0, 4, 4));
    hvpexOperationParams params;
    EXPECT_EQ(lib.RunAnalysis(&params, op, 1, 0, nullptr, nullptr, 0), hvpexOK);
    int paired = 0;
    for (const FacetResult& r : Results(other))
        paired += r.oppositeFacet >= 0;
    EXPECT_GT(paired, 0);
    lib.SetProgressCallback(callback);
    EXPECT_EQ(lib.RunAnalysis(&params, op, 0, 0, nullptr, nullptr, 0), expected);
    *plate = Results(other);
    return Results(box);
}

// A cancelled run puts back every body's results. A facet it put back names no opposite facet, as after a
// fresh reset, whether this run measured it or an earlier run did; a -2 it measured stands as measured.
TEST(CancelResume, CancelledRunLeavesNoOppositeFacetOnAFacetItPutBack) {
    const OpCase ops[] = {{"1ray", &hvpexLibrary::Op1RayThickness},
                          {"5ray", &hvpexLibrary::Op5RayThickness},
                          {"sphere", &hvpexLibrary::OpSphereThickness}};
    const int saved = omp_get_max_threads();
    for (const OpCase& c : ops) {
        SCOPED_TRACE(c.name);
        std::vector<FacetResult> plate;
        const std::vector<FacetResult> whole = RunBoxAfterPlate(c.op, nullptr, hvpexOK, &plate);
        g_forGood = true;
        g_cancelAt = 30;
        for (int threads : {1, 2, 8}) {
            SCOPED_TRACE(threads);
            omp_set_num_threads(threads);
            g_stage3 = 0;
            const std::vector<FacetResult> cancelled =
                RunBoxAfterPlate(c.op, &CancelAtTenth, hvpexCancelled, &plate);
            ASSERT_EQ(cancelled.size(), whole.size());
            int kept = 0;
            for (size_t i = 0; i < cancelled.size(); ++i) {
                SCOPED_TRACE(i);
                const FacetResult& r = cancelled[i];
                if (r.value == hvpexValueNotMeasured) {
                    EXPECT_EQ(r.oppositeFacet, -1);
                    continue;
                }
                ++kept;
                EXPECT_EQ(r.value, -2.0);
                EXPECT_EQ(r.value, whole[i].value);
                EXPECT_EQ(r.oppositeFace, whole[i].oppositeFace);
                EXPECT_EQ(r.oppositeFacet, whole[i].oppositeFacet);
            }
            // One thread measures the wall's 20 facets, then 10 of the bottom.
            if (threads == 1) {
                EXPECT_GT(kept, 0);
            }
            for (const FacetResult& r : plate) {
                EXPECT_EQ(r.value, hvpexValueNotMeasured);
                EXPECT_EQ(r.oppositeFacet, -1);
            }
        }
        // Cancelled while its grid is built, the run ends without a grid and puts the plate back alike.
        for (const FacetResult& r : RunBoxAfterPlate(c.op, &CancelGridBuild, hvpexNoValidGrid, &plate))
            EXPECT_EQ(r.oppositeFacet, -1);
        for (const FacetResult& r : plate) {
            EXPECT_EQ(r.value, hvpexValueNotMeasured);
            EXPECT_EQ(r.oppositeFacet, -1);
        }
    }
    omp_set_num_threads(saved);
    g_forGood = false;
    g_cancelAt = 10;
}

} // namespace
