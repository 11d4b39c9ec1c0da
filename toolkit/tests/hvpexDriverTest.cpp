#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <omp.h>

#include "hvpexDisplayRecord.h"
#include "hvpexGridTestHelpers.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLibraryImpl.h"
#include "hvpexTestMath.h"
#include "hvpexTestSolids.h"

namespace {

using hvpexTest::FillBody;

hvpexLibBody* AddSolid(hvpexLibrary& lib, const hvpexTest::Soup& soup) {
    hvpexLibBody* body = lib.AddBody(lib.GetBodyCount(), nullptr, nullptr, 1.0);
    FillBody(*body, soup);
    return body;
}

template <class Fn> void ForFacets(hvpexLibBody* body, int face, Fn fn) {
    hvpexLibFace* f = body->GetFace(face);
    for (int k = 0; k < f->GetFacetCount(); ++k)
        fn(f->GetFacet(k));
}

using hvpexGridTest::ScopedEnv;

struct PlateCase {
    const char* method;
    hvpexOperationFn op;
    double side, t;
    double scale;
};

// A plate of thickness t measured on both large faces gives t, in model units, whatever the run's scale.
TEST(Driver, PlateThicknessByEveryMethodAtEveryUnitScale) {
    const PlateCase cases[] = {
        {"1ray", &hvpexLibrary::Op1RayThickness, 2.0, 0.5, 100.0},
        {"1ray", &hvpexLibrary::Op1RayThickness, 40.0, 10.0, 1.0},
        {"1ray", &hvpexLibrary::Op1RayThickness, 2000.0, 1200.0, 0.1},
        {"5ray", &hvpexLibrary::Op5RayThickness, 2.0, 0.5, 100.0},
        {"5ray", &hvpexLibrary::Op5RayThickness, 40.0, 10.0, 1.0},
        {"5ray", &hvpexLibrary::Op5RayThickness, 2000.0, 1200.0, 0.1},
        {"sphere", &hvpexLibrary::OpSphereThickness, 2.0, 0.5, 100.0},
        {"sphere", &hvpexLibrary::OpSphereThickness, 40.0, 10.0, 1.0},
        {"sphere", &hvpexLibrary::OpSphereThickness, 2000.0, 1200.0, 0.1},
    };
    for (const PlateCase& c : cases) {
        hvpexLibrary lib;
        hvpexLibBody* body = AddSolid(lib, hvpexTest::BoxPlate(c.side, c.side, c.t, 6, 6));
        hvpexVec3 corner = body->GetVertex(0)->Position();
        hvpexOperationParams params;
        ASSERT_EQ(lib.RunAnalysis(&params, c.op, 0, 0, nullptr, nullptr, 0), 0) << c.method;
        EXPECT_DOUBLE_EQ(lib.GetImpl()->GetUnitScale(), c.scale);
        const bool sphere = c.op == &hvpexLibrary::OpSphereThickness;
        for (int face : {0, 1})
            ForFacets(body, face, [&](hvpexLibFacet* f) {
                double expected = c.t;
                if (sphere) {
                    // Near the rim the inscribed sphere touches the side wall first: its radius is the
                    // distance from the measuring point to the nearest side.
                    const hvpexVec3& p = f->Centroid();
                    double d = std::min({p.x, p.y, c.side - p.x, c.side - p.y});
                    expected = std::min(c.t, 2.0 * d);
                }
                EXPECT_NEAR(f->GetThickness(), expected, 1e-6 * c.t) << c.method << " side " << c.side;
            });
        EXPECT_NEAR((body->GetVertex(0)->Position() - corner).Length(), 0.0, 1e-9 * c.side);
    }
}

TEST(Driver, TubeAndHollowSphereWalls) {
    {
        hvpexLibrary lib;
        hvpexLibBody* body = AddSolid(lib, hvpexTest::Tube(10, 8, 30, 48, 6));
        hvpexOperationParams params;
        for (hvpexOperationFn op : {&hvpexLibrary::Op1RayThickness, &hvpexLibrary::OpSphereThickness}) {
            ASSERT_EQ(lib.RunAnalysis(&params, op, 0, 0, nullptr, nullptr, 0), 0);
            // The outer wall's normal rays hit the inner polygon between its corners: R cos(pi/n) - r at
            // worst.
            const double lo = 10 * std::cos(hvpexTest::kPi / 48) - 8, hi = 2.0 + 1e-6;
            for (int face : {0, 1})
                ForFacets(body, face, [&](hvpexLibFacet* f) {
                    EXPECT_GE(f->GetThickness(), lo - 1e-6);
                    EXPECT_LE(f->GetThickness(), hi);
                });
        }
    }
    {
        hvpexLibrary lib;
        hvpexLibBody* body = AddSolid(lib, hvpexTest::HollowSphere(10, 8, 24));
        hvpexOperationParams params;
        ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
        for (int face : {0, 1})
            ForFacets(body, face, [&](hvpexLibFacet* f) { EXPECT_NEAR(f->GetThickness(), 2.0, 0.1); });
    }
}

std::atomic<int> g_reports{0};
std::atomic<int> g_stage3{0};
std::atomic<int> g_cancelAt{-1};
std::atomic<int> g_cancelStage{3};

int CancellingProgress(unsigned stage, int) {
    ++g_reports;
    if (stage == 3) ++g_stage3;
    if (static_cast<int>(stage) == g_cancelStage.load() && g_cancelAt.load() >= 0 && g_reports >= g_cancelAt)
        return 0;
    return 1;
}

TEST(Driver, CancelResetsEveryValueAndRestoresCoordinates) {
    hvpexLibrary lib;
    hvpexLibBody* body = AddSolid(lib, hvpexTest::BoxPlate(2, 2, 0.5, 8, 8));
    body->GetFace(0)->GetFacet(3)->SetThickness(-2.0);
    hvpexVec3 corner = body->GetVertex(5)->Position();
    lib.SetProgressCallback(&CancellingProgress);
    g_reports = 0;
    g_cancelStage = 3;
    g_cancelAt = 1;
    hvpexOperationParams params;
    EXPECT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 1);
    for (int i = 0; i < body->GetFaceCount(); ++i)
        ForFacets(body, i, [&](hvpexLibFacet* f) {
            double expected = (i == 0 && f == body->GetFace(0)->GetFacet(3)) ? -2.0 : -1.0;
            EXPECT_EQ(f->GetThickness(), expected);
            EXPECT_FALSE(f->IsSelected()); // a run selects its facets only while it measures
        });
    EXPECT_NEAR((body->GetVertex(5)->Position() - corner).Length(), 0.0, 1e-12);

    // Cancel while the grid is built: no grid, 3001.
    hvpexLibrary lib2;
    hvpexLibBody* body2 = AddSolid(lib2, hvpexTest::BoxPlate(2, 2, 0.5, 8, 8));
    lib2.SetProgressCallback(&CancellingProgress);
    g_reports = 0;
    g_cancelStage = 1;
    g_cancelAt = 3;
    EXPECT_EQ(lib2.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 3001);
    EXPECT_EQ(body2->GetCurrentGrid(), nullptr);
    for (int i = 0; i < body2->GetFaceCount(); ++i)
        ForFacets(body2, i, [&](hvpexLibFacet* f) { EXPECT_FALSE(f->IsSelected()); });
    g_cancelAt = -1;
}

TEST(Driver, NoWallFacetsAreCountedNotMeasuredSliversAreNotReported) {
    hvpexLibrary lib;
    hvpexLibBody* body = AddSolid(lib, hvpexTest::BoxPlate(2, 2, 0.5, 4, 4));
    lib.SetProgressCallback(&CancellingProgress);
    g_cancelAt = -1;
    g_stage3 = 0;
    body->GetFace(1)->GetFacet(0)->SetThickness(-2.0);
    hvpexOperationParams params;
    ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(body->GetFace(1)->GetFacet(0)->GetThickness(), -2.0);
    EXPECT_EQ(g_stage3.load(), body->GetFacetCount());
}

TEST(Driver, FilterBoxThatMissesMeasuresNothing) {
    hvpexLibrary lib;
    hvpexLibBody* body = AddSolid(lib, hvpexTest::BoxPlate(2, 2, 0.5, 4, 4));
    hvpexOperationParams params;
    hvpexBox far;
    far.m[0] = far.m[1] = far.m[2] = 100;
    far.m[3] = far.m[4] = far.m[5] = 101;
    ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, &far, 0), 0);
    for (int i = 0; i < body->GetFaceCount(); ++i)
        ForFacets(body, i, [&](hvpexLibFacet* f) { EXPECT_EQ(f->GetThickness(), -1.0); });
}

std::vector<double> Values(hvpexLibBody* body) {
    std::vector<double> v;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        ForFacets(body, i, [&](hvpexLibFacet* f) { v.push_back(f->GetThickness()); });
    return v;
}

// Serial and parallel runs give bit-identical values, also for the sphere method whose retries read
// facets of other faces.
TEST(Driver, SerialAndParallelRunsAgreeBitForBit) {
    for (hvpexOperationFn op : {&hvpexLibrary::Op1RayThickness, &hvpexLibrary::Op5RayThickness,
                                &hvpexLibrary::OpSphereThickness, &hvpexLibrary::OpSphereClearance}) {
        std::vector<double> serial, parallel;
        for (const char* env : {"1", "2"}) {
            ScopedEnv e("TV_NUM_PROCESSORS", env);
            hvpexLibrary lib;
            // An L-shaped bracket: its inner corner is a concave edge between two faces, where the sphere
            // method re-measures from the edge's vertices.
            hvpexLibBody* body = AddSolid(
                lib, hvpexTest::Prism({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 2.0, 0.5, 0.5));
            hvpexOperationParams params;
            ASSERT_EQ(lib.RunAnalysis(&params, op, 0, 0, nullptr, nullptr, 0), 0);
            (env[0] == '1' ? serial : parallel) = Values(body);
        }
        ASSERT_EQ(serial.size(), parallel.size());
        for (size_t i = 0; i < serial.size(); ++i)
            ASSERT_EQ(serial[i], parallel[i]) << i;
    }
}

int g_reportedTotal = -1;
int NoteTotal(unsigned stage, int count) {
    if (stage == 2 && g_reportedTotal < 0) g_reportedTotal = count;
    return 1;
}

// A face listed twice is measured once, with the values of the list that names it once.
TEST(Driver, AFaceListedTwiceIsMeasuredOnce) {
    for (hvpexOperationFn op : {&hvpexLibrary::Op1RayThickness, &hvpexLibrary::OpSphereThickness}) {
        std::vector<double> once, twice;
        int totals[2] = {-1, -1};
        for (int pass = 0; pass < 2; ++pass) {
            hvpexLibrary lib;
            hvpexLibBody* body = AddSolid(lib, hvpexTest::HollowSphere(10.0, 8.0, 24));
            ASSERT_GE(body->GetFaceCount(), 1);
            const int single[] = {0}, doubled[] = {0, 0};
            hvpexOperationParams params;
            g_reportedTotal = -1;
            lib.SetProgressCallback(&NoteTotal);
            ASSERT_EQ(lib.RunAnalysis(&params, op, 0, pass + 1, pass ? doubled : single, nullptr, 0), 0);
            totals[pass] = g_reportedTotal;
            (pass ? twice : once) = Values(body);
        }
        EXPECT_EQ(totals[1], totals[0]);
        EXPECT_EQ(twice, once);
    }
}

// The clearance run leaves the sphere grid's ray index and the seeded search's hierarchy unbuilt; a sphere
// run on the same grid afterwards must still measure as on a grid of its own (values and opposite facets, on
// several threads), and a clearance run after it as before.
TEST(Driver, SphereAfterClearanceOnTheSameGridMeasuresAsAlone) {
    struct Result {
        std::vector<double> values;
        std::vector<int> opposite;
        bool operator==(const Result&) const = default;
    };
    auto run = [](hvpexLibrary& lib, hvpexOperationFn op) {
        hvpexOperationParams params;
        EXPECT_EQ(lib.RunAnalysis(&params, op, 0, 0, nullptr, nullptr, 0), 0);
        Result r;
        hvpexLibBody* body = lib.GetBody(0);
        for (int i = 0; i < body->GetFaceCount(); ++i)
            ForFacets(body, i, [&](hvpexLibFacet* f) {
                r.values.push_back(f->GetThickness());
                r.opposite.push_back(f->GetOppositeFacet() ? f->GetOppositeFacet()->Id() : -1);
            });
        return r;
    };
    // The inner shell off centre too: there the sphere often touches a facet beside the one the ray meets.
    hvpexTest::Soup offCentre = hvpexTest::HollowSphere(10.0, 8.0, 24);
    for (size_t i = 0; i < offCentre.Size(); ++i)
        if (offCentre.faceIds[i] == 1)
            for (hvpexVec3& p : offCentre.triangles[i])
                p += hvpexVec3(0.7, 0.2, 0.0);
    const hvpexTest::Soup shapes[] = {hvpexTest::HollowSphere(10.0, 8.0, 24), offCentre};
    const int savedThreads = omp_get_max_threads();
    omp_set_num_threads(4);
    for (const hvpexTest::Soup& shape : shapes) {
        hvpexLibrary alone;
        AddSolid(alone, shape);
        const Result sphere = run(alone, &hvpexLibrary::OpSphereThickness);
        hvpexLibrary fresh;
        AddSolid(fresh, shape);
        const Result clearance = run(fresh, &hvpexLibrary::OpSphereClearance);

        hvpexLibrary shared;
        AddSolid(shared, shape);
        EXPECT_EQ(run(shared, &hvpexLibrary::OpSphereClearance), clearance);
        const Result after = run(shared, &hvpexLibrary::OpSphereThickness);
        EXPECT_EQ(after.values, sphere.values);
        EXPECT_EQ(after.opposite, sphere.opposite);
        // A clearance run names no opposite facets, nor keeps those of the sphere run before it.
        EXPECT_EQ(run(shared, &hvpexLibrary::OpSphereClearance), clearance);
    }
    omp_set_num_threads(savedThreads);
}

// Large faces measure their sphere floods on all threads, each facet after the facet that handed it its
// estimate: the values and opposite facets are those of the serial run, also for the remaining-facet pass (a
// hollow sphere given as one face floods only one shell) and with a filter box that stops estimates.
TEST(Driver, SphereFloodsOfLargeFacesAgreeBitForBitWithTheSerialRun) {
    // The inner shell off centre: the wall varies, so a facet's estimate decides where its search ends.
    auto offCentre = [](int bands) {
        hvpexTest::Soup s = hvpexTest::HollowSphere(10.0, 8.0, bands);
        for (size_t i = 0; i < s.Size(); ++i)
            if (s.faceIds[i] == 1)
                for (hvpexVec3& p : s.triangles[i])
                    p += hvpexVec3(0.7, 0.2, 0.0);
        return s;
    };
    hvpexTest::Soup oneFace = offCentre(20);
    for (int& f : oneFace.faceIds)
        f = 0;
    const hvpexBox half{{-20, -20, -20, 20, 20, 0.5}};
    struct Case {
        const char* name;
        hvpexTest::Soup soup;
        const hvpexBox* filter;
    } cases[] = {
        {"two faces", offCentre(24), nullptr},
        {"one face", oneFace, nullptr},
        {"one face, filtered", oneFace, &half},
    };
    const int savedThreads = omp_get_max_threads();
    omp_set_num_threads(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values[2];
        std::vector<int> opposite[2];
        for (int run : {0, 1}) {
            ScopedEnv e("TV_NUM_PROCESSORS", run == 0 ? "1" : nullptr);
            hvpexLibrary lib;
            hvpexLibBody* body = AddSolid(lib, c.soup);
            ASSERT_GE(body->GetFace(0)->GetFacetCount(), 2048);
            hvpexOperationParams params;
            ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::OpSphereThickness, 0, 0, nullptr, c.filter, 0),
                      0);
            for (int i = 0; i < body->GetFaceCount(); ++i)
                ForFacets(body, i, [&](hvpexLibFacet* f) {
                    values[run].push_back(f->GetThickness());
                    opposite[run].push_back(f->GetOppositeFacet() ? f->GetOppositeFacet()->Id() : -1);
                });
        }
        ASSERT_EQ(values[0].size(), values[1].size());
        for (size_t i = 0; i < values[0].size(); ++i) {
            ASSERT_EQ(values[0][i], values[1][i]) << i;
            ASSERT_EQ(opposite[0][i], opposite[1][i]) << i;
        }
    }
    omp_set_num_threads(savedThreads);
}

// What a run leaves in a facet, with its display record, and in its corners.
struct FacetResult {
    double value, contact, recordValue;
    int opposite, edge, steep, selected, visited, direction, mark;
    double corners[3];
    double measurePoint[3];
    bool operator==(const FacetResult&) const = default;
};

std::vector<FacetResult> Results(hvpexLibBody* body) {
    std::vector<FacetResult> out;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        ForFacets(body, i, [&](hvpexLibFacet* f) {
            const hvpexDisplayRecord* r = f->GetDisplayRecord();
            out.push_back(
                {f->GetThickness(),
                 f->GetContactDistance(),
                 r ? r->value : -9.0,
                 f->GetOppositeFacet() ? f->GetOppositeFacet()->Id() : -1,
                 f->GetEdgeFlag(),
                 f->GetSteepFlag(),
                 f->IsSelected(),
                 f->IsVisited(),
                 r ? r->directionIndex : -9,
                 f->GetMark(),
                 {f->GetVertex(0)->GetValue(), f->GetVertex(1)->GetValue(), f->GetVertex(2)->GetValue()},
                 {f->MeasurePoint().x, f->MeasurePoint().y, f->MeasurePoint().z}});
        });
    return out;
}

// The first facet whose results differ and how, empty when none does.
std::string FirstDifference(const std::vector<FacetResult>& got, const std::vector<FacetResult>& want) {
    if (got.size() != want.size()) return "facet counts differ";
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] == want[i]) continue;
        const FacetResult &a = got[i], &b = want[i];
        char text[400];
        std::snprintf(
            text, sizeof text,
            "facet %zu: value %.17g / %.17g, contact %.17g / %.17g, record %.17g / %.17g, opposite "
            "%d / %d, edge %d / %d, steep %d / %d, mark %d / %d, point (%.17g %.17g) / (%.17g %.17g)",
            i, a.value, b.value, a.contact, b.contact, a.recordValue, b.recordValue, a.opposite, b.opposite,
            a.edge, b.edge, a.steep, b.steep, a.mark, b.mark, a.measurePoint[0], a.measurePoint[1],
            b.measurePoint[0], b.measurePoint[1]);
        return text;
    }
    return "";
}

// Every run's results depend only on the model and on the run's own method and parameters: one run after
// another on the same library (the grids kept, the facets reset) measures every facet as that method alone
// on a fresh library, bit for bit, on one thread and on several. The chain of methods holds every ordered
// pair of them. The L bracket's concave edge moves measure points and marks facets (the sphere's retry);
// the off-centre shell makes the sphere touch facets beside the one its ray meets.
TEST(Driver, EveryRunMeasuresAsAloneWhateverRanBefore) {
    const hvpexOperationFn methods[] = {&hvpexLibrary::Op1RayThickness, &hvpexLibrary::Op5RayThickness,
                                        &hvpexLibrary::OpSphereThickness, &hvpexLibrary::OpSphereClearance};
    const char* names[] = {"1ray", "5ray", "sphere", "clearance"};
    const int chain[] = {2, 3, 2, 2, 0, 2, 1, 2, 3, 3, 0, 0, 1, 1, 3, 1, 0, 3, 2};
    hvpexTest::Soup offCentre = hvpexTest::HollowSphere(10.0, 8.0, 24);
    for (size_t i = 0; i < offCentre.Size(); ++i)
        if (offCentre.faceIds[i] == 1)
            for (hvpexVec3& p : offCentre.triangles[i])
                p += hvpexVec3(0.7, 0.2, 0.0);
    const struct {
        const char* name;
        hvpexTest::Soup soup;
    } shapes[] = {
        {"L bracket", hvpexTest::Prism({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 2.0, 0.5, 0.5)},
        {"hollow sphere", hvpexTest::HollowSphere(10.0, 8.0, 24)},
        {"off-centre hollow sphere", offCentre},
    };
    hvpexOperationParams params;
    params.detail = 1;
    params.clearanceDiameter = 1.5;
    const int savedThreads = omp_get_max_threads();
    omp_set_num_threads(4);
    for (const char* threads : {"1", "4"}) {
        ScopedEnv e("TV_NUM_PROCESSORS", threads[0] == '1' ? "1" : nullptr);
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(shape.name) + " on " + threads + " thread(s)");
            std::vector<FacetResult> alone[4];
            for (int m = 0; m < 4; ++m) {
                hvpexLibrary lib;
                hvpexLibBody* body = AddSolid(lib, shape.soup);
                ASSERT_EQ(lib.RunAnalysis(&params, methods[m], 0, 0, nullptr, nullptr, 0), 0);
                alone[m] = Results(body);
            }
            hvpexLibrary lib;
            hvpexLibBody* body = AddSolid(lib, shape.soup);
            for (size_t k = 0; k < std::size(chain); ++k) {
                const int m = chain[k];
                ASSERT_EQ(lib.RunAnalysis(&params, methods[m], 0, 0, nullptr, nullptr, 0), 0);
                EXPECT_EQ(FirstDifference(Results(body), alone[m]), "")
                    << names[m] << " after " << (k ? names[chain[k - 1]] : "nothing") << " (run " << k << ")";
            }
        }
    }
    omp_set_num_threads(savedThreads);
}

// The run's stage-2 counts (reported by the calling thread) and how many stage-3 reports came.
std::vector<int> g_toMeasure;
std::atomic<int> g_measuredReports{0};
int RecordMeasuring(unsigned stage, int count) {
    if (stage == 2) g_toMeasure.push_back(count);
    if (stage == 3) ++g_measuredReports;
    return 1;
}

// A one-face body large enough for the reset, selection, flood reach, remaining-facet scan and hit
// classification to run on all threads: every facet's result and the counts reported are the serial run's,
// also for a second run that resets the first. The face holds both shells, so the face flood reaches one
// and the remaining-facet pass the other; with facet ids that do not count up through the face the flood
// finds its facets itself.
TEST(Driver, OneFaceBodyOnAllThreadsAgreesBitForBitWithTheSerialRun) {
    hvpexTest::Soup soup = hvpexTest::HollowSphere(10.0, 8.0, 40);
    for (int& f : soup.faceIds)
        f = 0;
    struct Case {
        const char* name;
        hvpexOperationFn op;
        bool reversedIds;
    };
    const Case cases[] = {
        {"1ray", &hvpexLibrary::Op1RayThickness, false},
        {"5ray", &hvpexLibrary::Op5RayThickness, false},
        {"sphere", &hvpexLibrary::OpSphereThickness, false},
        {"clearance", &hvpexLibrary::OpSphereClearance, false},
        {"1ray, ids reversed", &hvpexLibrary::Op1RayThickness, true},
    };
    const int savedThreads = omp_get_max_threads();
    omp_set_num_threads(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FacetResult> results[2][2];
        std::vector<int> reports[2];
        for (int run : {0, 1}) {
            ScopedEnv e("TV_NUM_PROCESSORS", run == 0 ? "1" : nullptr);
            hvpexLibrary lib;
            hvpexLibBody* body = AddSolid(lib, soup);
            const int n = body->GetFacetCount();
            ASSERT_GT(n, 8192);
            if (c.reversedIds) ForFacets(body, 0, [n](hvpexLibFacet* f) { f->SetId(n - 1 - f->Id()); });
            hvpexOperationParams params;
            params.detail = 1;
            g_toMeasure.clear();
            g_measuredReports = 0;
            lib.SetProgressCallback(&RecordMeasuring);
            for (int again : {0, 1}) {
                ASSERT_EQ(lib.RunAnalysis(&params, c.op, 0, 0, nullptr, nullptr, 0), 0);
                results[run][again] = Results(body);
            }
            reports[run] = g_toMeasure;
            reports[run].push_back(g_measuredReports.load());
        }
        // Per run: the facets to measure, then those the face flood left (the other shell).
        ASSERT_EQ(reports[0].size(), 5u);
        EXPECT_EQ(reports[0][1], static_cast<int>(soup.Size() / 2));
        EXPECT_EQ(reports[0], reports[1]);
        EXPECT_TRUE(results[0][0] == results[1][0]);
        EXPECT_TRUE(results[0][1] == results[1][1]);
        EXPECT_TRUE(results[0][0] == results[0][1]);
    }
    omp_set_num_threads(savedThreads);
}

// The face flood's tree grown on all threads is the one a queue grows: the same facets in the same order,
// each queued by the same facet, also where several facets of a level reach one facet, and for a second
// flood of the same tree (the other shell).
TEST(Driver, FaceFloodTreeOnAllThreadsIsTheQueuesTree) {
    hvpexTest::Soup soup = hvpexTest::HollowSphere(10.0, 8.0, 64);
    for (int& f : soup.faceIds)
        f = 0;
    hvpexLibrary lib;
    hvpexLibBody* body = AddSolid(lib, soup);
    hvpexLibFace* face = body->GetFace(0);
    const int n = face->GetFacetCount();
    // Some facets left out: the flood goes around them.
    auto reset = [&] {
        for (int k = 0; k < n; ++k) {
            face->GetFacet(k)->SetVisited(0);
            face->GetFacet(k)->SetSelected(k % 101 != 50);
        }
    };
    auto nextStart = [&]() -> hvpexLibFacet* {
        for (int k = 0; k < n; ++k)
            if (face->GetFacet(k)->IsSelected() && !face->GetFacet(k)->IsVisited()) return face->GetFacet(k);
        return nullptr;
    };
    reset();
    std::vector<hvpexLibFacet*> order;
    std::vector<size_t> roots, begin, end;
    for (int flood = 0; flood < 2; ++flood) {
        hvpexLibFacet* start = nextStart();
        ASSERT_NE(start, nullptr);
        roots.push_back(order.size());
        order.push_back(start);
        start->SetVisited(1);
        for (size_t q = roots.back(); q < order.size(); ++q) {
            begin.push_back(order.size());
            for (int k = 0; k < 3; ++k) {
                hvpexLibFacet* nb = order[q]->GetNeighbour(k);
                if (nb && nb->GetFace() == face && nb->IsSelected() && !nb->IsVisited()) {
                    order.push_back(nb);
                    nb->SetVisited(1);
                }
            }
            end.push_back(order.size());
        }
        ASSERT_GT(order.size() - roots.back(), 8192u);
    }
    reset();
    const int savedThreads = omp_get_max_threads();
    omp_set_num_threads(4);
    hvpexLibraryImpl::FloodTree tree;
    for (int flood = 0; flood < 2; ++flood)
        ASSERT_TRUE(tree.GrowOverFace(face, nextStart()));
    omp_set_num_threads(savedThreads);
    EXPECT_TRUE(tree.roots == roots);
    EXPECT_TRUE(tree.order == order);
    EXPECT_TRUE(tree.childBegin == begin);
    EXPECT_TRUE(tree.childEnd == end);
    int visited = 0;
    for (int k = 0; k < n; ++k)
        visited += face->GetFacet(k)->IsVisited();
    EXPECT_EQ(visited, static_cast<int>(order.size()));
}

// The grid's cell size follows the mean longest edge: summed on all threads it is still the sum in facet
// order, bit for bit, for faces large and small.
TEST(Driver, MeanLongestEdgeOnAllThreadsIsTheSumInFacetOrder) {
    hvpexTest::Soup soup = hvpexTest::HollowSphere(10.0, 7.3, 40);
    for (size_t i = 0; i < soup.Size(); ++i)
        soup.faceIds[i] = i < 100 ? 1 : 0;
    std::unique_ptr<hvpexLibBody> body = hvpexTest::BuildBody(soup);
    double sum = 0.0;
    int n = 0;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        ForFacets(body.get(), i, [&](hvpexLibFacet* f) {
            sum += f->GetLongestEdge();
            ++n;
        });
    const int savedThreads = omp_get_max_threads();
    omp_set_num_threads(4);
    EXPECT_EQ(body->MeanLongestEdge(), sum / n);
    // A run measures the mean in its reset pass: its ray grid's cells are the factor times the same sum.
    hvpexLibrary lib;
    hvpexLibBody* run = AddSolid(lib, soup);
    hvpexOperationParams params;
    ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    ASSERT_NE(run->GetCurrentGrid(), nullptr);
    EXPECT_EQ(run->GetCurrentGrid()->GetCellSize(), hvpexCellSizeFactor(hvpexOp1Ray) * (sum / n));
    omp_set_num_threads(savedThreads);
}

TEST(Driver, GapBetweenParallelPlatesIsTheirSeparation) {
    hvpexLibrary lib;
    hvpexLibBody* a = AddSolid(lib, hvpexTest::BoxPlate(10, 10, 1, 5, 5));
    auto upper = hvpexTest::BoxPlate(10, 10, 1, 5, 5);
    for (auto& t : upper.triangles)
        for (auto& p : t)
            p.z += 4.0; // lower face at z = 4, three above the first plate's top
    hvpexLibBody* b = AddSolid(lib, upper);
    hvpexLibBody* setA[] = {a};
    hvpexLibBody* setB[] = {b};
    for (int run = 0; run < 2; ++run) { // a second run measures again
        lib.ResetResults();
        ASSERT_EQ(lib.RunGapAnalysis(setA, 1, setB, 1, 0.01), 0);
        ForFacets(a, 1, [&](hvpexLibFacet* f) { EXPECT_NEAR(f->GetThickness(), 3.0, 1e-9); });
    }
    // Set B of two bodies: the second lies outside the first one's box and still counts.
    auto far = hvpexTest::BoxPlate(10, 10, 1, 5, 5);
    for (auto& t : far.triangles)
        for (auto& p : t)
            p.z -= 3.0; // top face at z = -2, two below the first plate's bottom
    hvpexLibBody* c = AddSolid(lib, far);
    hvpexLibBody* setBC[] = {b, c};
    lib.ResetResults();
    ASSERT_EQ(lib.RunGapAnalysis(setA, 1, setBC, 2, 0.01), 0);
    ForFacets(a, 0, [&](hvpexLibFacet* f) { EXPECT_NEAR(f->GetThickness(), 2.0, 1e-9); });
    ForFacets(a, 1, [&](hvpexLibFacet* f) { EXPECT_NEAR(f->GetThickness(), 3.0, 1e-9); });

    hvpexLibBody* empty = lib.AddBody(9, nullptr, nullptr, 1.0);
    hvpexLibBody* none[] = {empty};
    EXPECT_EQ(lib.RunGapAnalysis(setA, 1, none, 1, 0.01), 3001);
}

TEST(Driver, GapOverSeveralBodiesIsTheSameOnOneThreadAndOnMany) {
    const int savedThreads = omp_get_max_threads();
    omp_set_num_threads(4);
    std::vector<double> values[2];
    std::vector<int> opposite[2];
    for (int run = 0; run < 2; ++run) {
        ScopedEnv e("TV_NUM_PROCESSORS", run == 0 ? "1" : nullptr);
        hvpexLibrary lib;
        // Set A: six curved bodies at different heights over one wavy compare surface.
        std::vector<hvpexLibBody*> setA;
        for (int k = 0; k < 6; ++k) {
            auto tube = hvpexTest::Tube(3.0 + 0.3 * k, 2.0, 8.0, 24 + 4 * k, 6);
            for (auto& t : tube.triangles)
                for (auto& p : t)
                    p += hvpexVec3(10.0 * k, 0.0, 5.0 + 0.7 * k);
            setA.push_back(AddSolid(lib, tube));
        }
        hvpexLibBody* b = AddSolid(lib, hvpexTest::HollowSphere(40.0, 38.0, 24));
        hvpexLibBody* setB[] = {b};
        ASSERT_EQ(lib.RunGapAnalysis(setA.data(), static_cast<int>(setA.size()), setB, 1, 0.01), 0);
        for (hvpexLibBody* body : setA)
            for (int i = 0; i < body->GetFaceCount(); ++i)
                ForFacets(body, i, [&](hvpexLibFacet* f) {
                    values[run].push_back(f->GetThickness());
                    opposite[run].push_back(f->GetOppositeFacet() ? f->GetOppositeFacet()->Id() : -1);
                });
    }
    omp_set_num_threads(savedThreads);
    ASSERT_EQ(values[0].size(), values[1].size());
    ASSERT_FALSE(values[0].empty());
    for (size_t i = 0; i < values[0].size(); ++i) {
        ASSERT_EQ(values[0][i], values[1][i]) << i;
        ASSERT_EQ(opposite[0][i], opposite[1][i]) << i;
    }
}

} // namespace
