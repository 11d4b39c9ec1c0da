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
constexpr int kCancelAt = 10;

int CancelAtTenth(unsigned stage, int) {
    if (stage != 3) return 1;
    int n = ++g_stage3;
    if (n == kCancelAt) return 0;
    return g_forGood.load() && n > kCancelAt ? 0 : 1;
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

Outcome RunPlate(hvpexOperationFn op, hvpexProgressFn callback) {
    hvpexLibrary lib;
    hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*body, hvpexTest::BoxPlate(10.0, 10.0, 1.0, 10, 10));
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
// measured as in a serial run. A cancel kept to the end gives a cancelled run with every value reset.
TEST(CancelResume, CancelOnceFinishesAsSeriallyCancelForGoodStops) {
    const OpCase ops[] = {{"1ray", &hvpexLibrary::Op1RayThickness},
                          {"5ray", &hvpexLibrary::Op5RayThickness},
                          {"clearance", &hvpexLibrary::OpSphereClearance}};
    const int saved = omp_get_max_threads();
    for (const OpCase& c : ops) {
        SCOPED_TRACE(c.name);
        Outcome serial;
        {
            hvpexGridTest::ScopedEnv serialRun("TV_NUM_PROCESSORS", "1");
            serial = RunPlate(c.op, nullptr);
        }
        ASSERT_EQ(serial.rc, hvpexOK);
        ASSERT_EQ(serial.values.size(), 480u);
        for (double v : serial.values)
            ASSERT_NE(v, hvpexValueNotMeasured);
        for (int threads : {1, 2, 8}) {
            SCOPED_TRACE(threads);
            omp_set_num_threads(threads);
            g_stage3 = 0;
            g_forGood = false;
            Outcome once = RunPlate(c.op, &CancelAtTenth);
            EXPECT_EQ(once.rc, hvpexOK);
            int unmeasured = 0;
            for (size_t i = 0; i < once.values.size(); ++i) {
                unmeasured += once.values[i] == hvpexValueNotMeasured;
                EXPECT_EQ(once.values[i], serial.values[i]) << "facet " << i;
            }
            EXPECT_EQ(unmeasured, 0);

            g_stage3 = 0;
            g_forGood = true;
            Outcome stopped = RunPlate(c.op, &CancelAtTenth);
            EXPECT_EQ(stopped.rc, hvpexCancelled);
            for (double v : stopped.values)
                EXPECT_EQ(v, hvpexValueNotMeasured);
        }
    }
    omp_set_num_threads(saved);
}

} // namespace
