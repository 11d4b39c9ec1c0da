/*
 * Prepares and clears the session singleton that the engine tests share, and builds the model they
 * measure. A derived fixture calls SetUp before its own preparation and TearDown after its own
 * clearing, since the folder, document and editor come from here. ImportedSmallModel builds the
 * model in a library of its own, exports it and lets a new engine import the file, so those tests
 * start from values that went through the exchange format.
 */
#include "engineTestSupport.h"

#include <unistd.h>

#include "cadSession.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"

void EngineTest::SetUp() {
    // Process id and test name keep the folders of tests running in parallel apart.
    m_dir = std::filesystem::temp_directory_path() /
            ("engine_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    cadSession& session = cadSession::Get();
    session.SetTempFolder(m_dir.string() + "/");
    session.SetMainWindow(false);
    m_doc = cadMake<cadDocument>();
    m_doc->SetStorageName(Path("Part1.CATPart"));
    session.OpenEditor(m_doc.get());
}

void EngineTest::TearDown() {
    cadSession& session = cadSession::Get();
    // The editor lets go of the document here, while the fixture's own reference still keeps it
    // alive.
    session.OpenEditor(nullptr);
    session.SetTempFolder("");
    session.SetLauncher(nullptr);
    std::filesystem::remove_all(m_dir);
}

void SmallModel(hvpexLibrary& lib, const double values[3]) {
    hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
    hvpexLibFace* f0 = body->AddFace(0, 1);
    hvpexLibVertex* a = body->AddVertex(0, 0, 0, 0);
    hvpexLibVertex* b = body->AddVertex(1, 0, 0, 0);
    hvpexLibVertex* c = body->AddVertex(0, 1, 0, 0);
    hvpexLibVertex* d = body->AddVertex(1, 1, 0, 0);
    f0->AddFacet(a, b, c, 0, 0);
    f0->AddFacet(b, d, c, 1, 0);
    hvpexLibFace* f1 = body->AddFace(1, 1);
    // The corners run the other way round than on face 0, so this normal points to -z and that one
    // to +z: the two faces look at each other across a gap of 2.
    f1->AddFacet(body->AddVertex(0, 0, 2, 0), body->AddVertex(0, 1, 2, 0), body->AddVertex(1, 0, 2, 0), 0, 0);
    hvpexLibFacet* facets[] = {f0->GetFacet(0), f0->GetFacet(1), f1->GetFacet(0)};
    for (int i = 0; i < 3; ++i) {
        facets[i]->SetThickness(values[i]);
        facets[i]->SetContactDistance(values[i] / 2);
    }
    // Only this direction is linked; the facet of face 1 gets no opposite from here.
    facets[0]->SetOppositeFacet(facets[2]);
    // Comes last, when all vertices and facets are in place.
    body->BuildTopology();
}

std::unique_ptr<HVNCTVRAnaTavrin> ImportedSmallModel(const std::string& path, const double values[3],
                                                     hvpexImpExpData& header) {
    hvpexLibrary lib;
    SmallModel(lib, values);
    hvpexImpExpData written;
    // The import goes by this type: a file marked for another analysis is refused.
    std::snprintf(written.main.analysisType, sizeof written.main.analysisType, "ThicknessChecker");
    EXPECT_EQ(lib.ExportFile(path.c_str(), &written), 1);
    auto engine = std::make_unique<HVNCTVRAnaTavrin>();
    EXPECT_EQ(engine->ImportLibrary(path.c_str(), header), S_OK);
    return engine;
}
