// The ".tv" reader and the model loader on fixtures written by the test-side writer.
#include "ModelLoader.h"
#include "hvpexBox.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "tvModelFileReader.h"
#include "tvModelStrings.h"
#include "tvTestModelFile.h"
#include "uiMessageSink.h"

#include "ILumoApi.h"
#include "ILumoScene.h"
#include "lmoBranchNode.h"
#include "lmoSingleDataLeafNode.h"
#include "lmoSmoothFacets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using tvtest::Bytes;

namespace {

std::string Scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("tvmodel_tests_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return (dir / name).string();
}

tvtest::Model TwoBodyModel() {
    tvtest::Model m;
    // Body 0: two faces sharing the edge x = 1 (positions repeated in each face's own vertex list).
    tvtest::Face a = tvtest::Square(0, 0), b = tvtest::Square(1, 0);
    // Body 1 lies on body 0's positions: shared positions, but never shared vertices.
    m.parts = {{{a, b}, {tvtest::Square(0, 0)}}};
    return m;
}

std::string WriteModel(const std::string& name, const Bytes& bytes) {
    std::string path = Scratch(name);
    tvtest::WriteFile(path, bytes);
    return path;
}

class StubHost : public tvIModelLoaderHost {
public:
    bool IsImportMode() const override { return importMode; }
    bool IsBatchMode() const override { return batch; }
    bool ReportLoadProgress(int step, int total) override {
        steps.push_back({step, total});
        return static_cast<int>(steps.size()) != cancelAt;
    }
    void BuildDisplayMesh() override { ++meshBuilds; }
    void InitClippingPlane(ILumoScene&) override { ++clipInits; }
    void RestoreImportedAnalysis(hvpexImpExpData&) override { ++restores; }

    bool importMode = false, batch = false;
    int cancelAt = -1, meshBuilds = 0, clipInits = 0, restores = 0;
    std::vector<std::pair<int, int>> steps;
};

struct Sink {
    Sink() {
        auto s = std::make_unique<uiScriptedMessageSink>();
        sink = s.get();
        uiSetMessageSink(std::move(s));
    }
    ~Sink() { uiSetMessageSink(nullptr); }
    uiScriptedMessageSink* sink;
};

ILumoApi* Api() {
    ILumoApi* api = nullptr;
    EXPECT_EQ(LumoInit(&api), 0);
    return api;
}

} // namespace

// Every corruption gives its code and the loader's one message; what was read before stays.
TEST(tvModelFile, CorruptFilesGiveTheirMessage) {
    const Bytes good = tvtest::Write(TwoBodyModel());
    auto with = [&](std::function<void(tvtest::Model&)> change) {
        tvtest::Model m = TwoBodyModel();
        change(m);
        return tvtest::Write(m);
    };
    Bytes extraByte = good;
    extraByte.push_back(0);
    Bytes badIndex = with([](tvtest::Model& m) { m.parts[0][0][0].triangles[4] = 4; });
    Bytes negativeIndex = with([](tvtest::Model& m) { m.parts[0][1][0].triangles[0] = -1; });
    Bytes noTriangles = with([](tvtest::Model& m) { m.parts[0][0][1].triangles.clear(); });
    Bytes noFaces = with([](tvtest::Model& m) { m.parts[0][1].clear(); });
    Bytes noParts = with([](tvtest::Model& m) { m.parts.clear(); });
    Bytes longTag = with([](tvtest::Model& m) { m.beginTag = "STARTTVX"; });
    Bytes lowerTag = with([](tvtest::Model& m) { m.beginTag = "starttv"; });
    Bytes badEnd = with([](tvtest::Model& m) { m.endTag = "END"; });
    // A vertex count far beyond the file's bytes: refused before anything is allocated.
    Bytes hugeCount = good;
    const size_t firstFace = 15 + 10 + 136 + 4 + 56;
    hugeCount[firstFace + 80 + 3] = 0x7f;

    struct Case {
        const char* name;
        Bytes bytes;
        tvModelReadResult result;
        int message;
    };
    const Case cases[] = {
        {"extra byte after ENDTV", extraByte, tvModelReadResult::Failed, tvStrCouldNotLoadModel},
        {"index past the vertices", badIndex, tvModelReadResult::BadGeometry, tvStrIncorrectGeometry},
        {"negative index", negativeIndex, tvModelReadResult::BadGeometry, tvStrIncorrectGeometry},
        {"face of zero triangles", noTriangles, tvModelReadResult::BadGeometry, tvStrIncorrectGeometry},
        {"body of zero faces", noFaces, tvModelReadResult::BadGeometry, tvStrIncorrectGeometry},
        {"zero parts", noParts, tvModelReadResult::BadGeometry, tvStrIncorrectGeometry},
        {"begin tag one letter more", longTag, tvModelReadResult::InvalidData, tvStrInvalidModelData},
        {"begin tag in lower case", lowerTag, tvModelReadResult::InvalidData, tvStrInvalidModelData},
        {"wrong end tag", badEnd, tvModelReadResult::InvalidData, tvStrInvalidModelData},
        {"vertex count beyond the file", hugeCount, tvModelReadResult::BadGeometry, tvStrIncorrectGeometry},
        {"empty file", Bytes{}, tvModelReadResult::BadGeometry, tvStrIncorrectGeometry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteModel("corrupt.tv", c.bytes);
        hvpexLibrary library;
        EXPECT_EQ(tvReadModelFile(path, library, nullptr), c.result);

        Sink sink;
        hvpexLibrary loaded;
        std::unique_ptr<ILumoScene> scene(Api()->CreateScene());
        StubHost host;
        ModelLoader loader;
        EXPECT_FALSE(loader.Load(path, loaded, *scene, host));
        EXPECT_EQ(sink.sink->ShownIds(), std::vector<int>{c.message});
        EXPECT_EQ(host.meshBuilds, 0);
    }
}

// Cut at every length short of the whole file: always code 3 or a tag error, never a crash.
TEST(tvModelFile, EveryTruncationIsRefused) {
    const Bytes good = tvtest::Write(TwoBodyModel());
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        const std::string path = WriteModel("cut.tv", Bytes(good.begin(), good.begin() + n));
        hvpexLibrary library;
        tvModelReadResult r = tvReadModelFile(path, library, nullptr);
        EXPECT_TRUE(r == tvModelReadResult::BadGeometry || r == tvModelReadResult::InvalidData);
    }
}

TEST(tvModelFile, MissingFileCannotOpen) {
    Sink sink;
    hvpexLibrary library;
    EXPECT_EQ(tvReadModelFile(Scratch("absent.tv"), library, nullptr), tvModelReadResult::CannotOpen);
    std::unique_ptr<ILumoScene> scene(Api()->CreateScene());
    StubHost host;
    ModelLoader loader;
    EXPECT_FALSE(loader.Load(Scratch("absent.tv"), library, *scene, host));
    EXPECT_EQ(sink.sink->ShownIds(), std::vector<int>{tvStrCouldNotLoadModel});
}

// Shared corners merge within a body across faces, never across bodies; corners are handed over in the
// reverse of the file's order.
TEST(tvModelFile, CornersMergePerBody) {
    const std::string path = WriteModel("two.tv", tvtest::Write(TwoBodyModel()));
    hvpexLibrary library;
    ASSERT_EQ(tvReadModelFile(path, library, nullptr), tvModelReadResult::Ok);
    ASSERT_EQ(library.GetBodyCount(), 2);
    hvpexLibBody* b0 = library.GetBody(0);
    hvpexLibBody* b1 = library.GetBody(1);
    EXPECT_EQ(b0->GetFaceCount(), 2);
    EXPECT_EQ(b0->GetVertexCount(), 6); // 2 x 4 corners, the edge x = 1 shared
    EXPECT_EQ(b1->GetVertexCount(), 4);
    std::set<const hvpexLibVertex*> v0, v1;
    for (int i = 0; i < b0->GetVertexCount(); ++i)
        v0.insert(b0->GetVertex(i));
    for (int i = 0; i < b1->GetVertexCount(); ++i)
        v1.insert(b1->GetVertex(i));
    for (const hvpexLibVertex* v : v1)
        EXPECT_EQ(v0.count(v), 0u);

    // File triangle (0, 1, 2) of the first face: (0,0,0) (1,0,0) (1,1,0); the facet holds (2, 1, 0).
    hvpexLibFacet* first = b0->GetFace(0)->GetFacet(0);
    EXPECT_EQ(first->GetVertex(0)->Position().x, 1.0);
    EXPECT_EQ(first->GetVertex(0)->Position().y, 1.0);
    EXPECT_EQ(first->GetVertex(2)->Position().x, 0.0);
    EXPECT_EQ(first->GetVertex(2)->Position().y, 0.0);
    EXPECT_LT(first->Normal().z, 0.0); // counter-clockwise seen from +z in the file: into the material
}

// Facet ids run on across faces, bodies and parts; a degenerate triangle takes none; body ids restart
// in every part.
TEST(tvModelFile, IdsAcrossTheFile) {
    tvtest::Model m;
    tvtest::Face withDegenerate = tvtest::Square(0, 0);
    withDegenerate.vertices.insert(withDegenerate.vertices.end(), {0, 0, 0}); // vertex 4 at vertex 0
    withDegenerate.triangles = {0, 1, 2, 0, 4, 1, 0, 2, 3};
    m.parts = {{{withDegenerate, tvtest::Square(3, 0)}}, {{tvtest::Square(5, 0)}, {tvtest::Square(7, 0)}}};
    const std::string path = WriteModel("ids.tv", tvtest::Write(m));
    hvpexLibrary library;
    ASSERT_EQ(tvReadModelFile(path, library, nullptr), tvModelReadResult::Ok);
    ASSERT_EQ(library.GetBodyCount(), 3);
    std::vector<int> ids;
    for (int b = 0; b < 3; ++b)
        for (int f = 0; f < library.GetBody(b)->GetFaceCount(); ++f)
            for (int k = 0; k < library.GetBody(b)->GetFace(f)->GetFacetCount(); ++k)
                ids.push_back(library.GetBody(b)->GetFace(f)->GetFacet(k)->Id());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(library.GetBody(0)->GetId(), 0);
    EXPECT_EQ(library.GetBody(1)->GetId(), 0);
    EXPECT_EQ(library.GetBody(2)->GetId(), 1);
    EXPECT_EQ(library.GetBody(0)->GetFace(1)->GetId(), 1);
}

// The header: text fields of the common record cut inside their width, whatever the file holds.
TEST(tvModelFile, HeaderTextsAreCutAndTerminated) {
    tvtest::Model m = TwoBodyModel();
    m.cadSystem = std::string(40, 'C');
    m.unit = "inchesXXXXXX";
    const std::string path = WriteModel("header.tv", tvtest::Write(m));
    tvDocumentInfo info;
    ASSERT_TRUE(tvReadModelHeader(path, &info));
    EXPECT_EQ(std::string(info.cadSystem), std::string(29, 'C'));
    EXPECT_EQ(std::string(info.cadVersion), "V5R21");
    EXPECT_EQ(std::string(info.unit), "inchesXXX");
    EXPECT_EQ(info.resolutionMode, 1);
    EXPECT_EQ(info.resolution, 0.5);
    EXPECT_EQ(info.step, 2.0);
    EXPECT_EQ(info.sag, 0.25);

    tvDocumentInfo untouched;
    EXPECT_FALSE(tvReadModelHeader(WriteModel("short.tv", Bytes(100, 0)), &untouched));
    EXPECT_EQ(std::string(untouched.cadSystem), "DEFAULT");
    EXPECT_EQ(std::string(untouched.unit), "mm");
}

// The loader's scene: one body node per body with a grey leaf of all its facets, normals turned out.
TEST(tvModelLoader, SceneOfTheBodies) {
    tvtest::Model m;
    m.parts = {{tvtest::UnitBox()}};
    const std::string path = WriteModel("box.tv", tvtest::Write(m));
    hvpexLibrary library;
    std::unique_ptr<ILumoScene> scene(Api()->CreateScene());
    StubHost host;
    ModelLoader loader;
    ASSERT_TRUE(loader.Load(path, library, *scene, host));
    EXPECT_EQ(host.meshBuilds, 1);
    EXPECT_EQ(host.clipInits, 1);
    ASSERT_EQ(loader.GetSceneBodies().size(), 1u);
    lmoBranchNode* root = loader.GetModelRoot();
    ASSERT_EQ(root->GetNumChildren(), 1);
    auto* body = static_cast<lmoBranchNode*>(root->GetChild(0));
    auto* leaf = static_cast<lmoSingleDataLeafNode*>(body->GetChild(0));
    auto* facets = static_cast<lmoSmoothFacets*>(leaf->GetData());
    EXPECT_EQ(facets->GetFacetCount(), 12);
    double box[6];
    ASSERT_EQ(scene->GetBoundBox(box), 0);
    EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    // A closed box with consistent facets: nothing is marked flipped.
    hvpexLibBody* b = library.GetBody(0);
    for (int f = 0; f < b->GetFaceCount(); ++f)
        for (int k = 0; k < b->GetFace(f)->GetFacetCount(); ++k)
            EXPECT_NE(b->GetFace(f)->GetFacet(k)->GetThickness(), -2.0);
    // Progress once per face, counted from 0 for this file, never above the total.
    ASSERT_EQ(host.steps.size(), 6u);
    EXPECT_EQ(host.steps.front(), std::make_pair(1, 6));
    EXPECT_EQ(host.steps.back(), std::make_pair(6, 6));
}

// A cancel stops the reading without a message; the scene of what was read is still built.
TEST(tvModelLoader, CancelKeepsWhatWasRead) {
    tvtest::Model m;
    m.parts = {{tvtest::UnitBox()}};
    const std::string path = WriteModel("cancel.tv", tvtest::Write(m));
    Sink sink;
    hvpexLibrary library;
    std::unique_ptr<ILumoScene> scene(Api()->CreateScene());
    StubHost host;
    host.cancelAt = 2;
    ModelLoader loader;
    EXPECT_FALSE(loader.Load(path, library, *scene, host));
    EXPECT_TRUE(sink.sink->ShownIds().empty());
    EXPECT_EQ(library.GetBody(0)->GetFaceCount(), 2);
    EXPECT_EQ(host.meshBuilds, 1);
    // Batch mode runs no progress step.
    StubHost batch;
    batch.batch = true;
    batch.cancelAt = 1;
    hvpexLibrary again;
    EXPECT_TRUE(loader.Load(path, again, *scene, batch));
    EXPECT_TRUE(batch.steps.empty());
}

TEST(tvModelLoader, ExtensionsRefused) {
    const std::string tvx = WriteModel("model.TVX", Bytes(64, 0));
    const std::string other = WriteModel("model.obj", Bytes(64, 0));
    for (const std::string& path : {tvx, other}) {
        SCOPED_TRACE(path);
        Sink sink;
        hvpexLibrary library;
        std::unique_ptr<ILumoScene> scene(Api()->CreateScene());
        StubHost host;
        ModelLoader loader;
        EXPECT_FALSE(loader.Load(path, library, *scene, host));
        EXPECT_EQ(sink.sink->ShownIds(), std::vector<int>{61546});
    }
}

TEST(tvModelLoader, StlModel) {
    hvpexLibrary library;
    std::unique_ptr<ILumoScene> scene(Api()->CreateScene());
    StubHost host;
    ModelLoader loader;
    ASSERT_TRUE(loader.Load(TAVRIN_EXAMPLES "/plate_with_hole.stl", library, *scene, host));
    EXPECT_EQ(library.GetBodyCount(), 1);
    EXPECT_GT(library.GetBody(0)->GetFacetCount(), 0);
    EXPECT_EQ(host.meshBuilds, 1);
}

// A file of the CAD side's own writer (the recipe tube of outer radius 20, 60 long, tessellated by the
// CAD host; the test's environment names it): every triangle is read and the box is the tube's.
TEST(tvModelFile, ReadsTheCadSideFile) {
    const char* path = std::getenv("TAVRIN_CAD_MODEL");
    if (!path) GTEST_SKIP() << "TAVRIN_CAD_MODEL names no file written by the CAD host";
    tvDocumentInfo info;
    ASSERT_TRUE(tvReadModelHeader(path, &info));
    hvpexLibrary library;
    int steps = 0;
    ASSERT_EQ(tvReadModelFile(path, library, [&](int, int) { return ++steps > 0; }), tvModelReadResult::Ok);
    ASSERT_EQ(library.GetBodyCount(), 1);
    hvpexLibBody* body = library.GetBody(0);
    EXPECT_EQ(body->GetFacetCount(), 480);
    EXPECT_EQ(steps, body->GetFaceCount());
    hvpexBox box;
    body->GetBoundingBox(box);
    EXPECT_NEAR(box.Extent(2), 60.0, 1e-4);
    // Every vertex on the outer or the inner wall.
    for (int i = 0; i < body->GetVertexCount(); ++i) {
        const hvpexVec3& p = body->GetVertex(i)->Position();
        const double r = std::hypot(p.x, p.y);
        EXPECT_TRUE(std::abs(r - 20.0) < 1e-4 || std::abs(r - 16.0) < 1e-4) << r;
    }
}
