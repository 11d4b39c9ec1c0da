#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "HVNETVRTavrin.h"
#include "cadOcctPart.h"
#include "cadPart.h"
#include "cadSession.h"
#include "engineTestSupport.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "tckItems.h"

namespace {

// The chordal deviation the parts are tessellated with; a measured wall lies within twice of it.
constexpr double kSag = 0.01;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RecipeEngine : public EngineTest {
protected:
    // Tessellates the recipe's result bodies through the engine (only the given faces of the first one in
    // selection mode 1) and loads the file.
    void Load(const std::string& recipe, HVNCTVRAnaTavrin& engine, const std::vector<int>& faceIndices = {}) {
        // The part's tessellation object comes from its plug-in library, loaded with this program.
        ASSERT_NE(HVNETVRTavrin::MetaObject(), nullptr);
        std::string error;
        ASSERT_EQ(cadBuildRecipe(recipe, *m_doc, error), 1) << error;
        std::vector<cadBody*> bodies;
        for (int i = 0; i < m_doc->GetPart()->GetBodyCount(); ++i)
            if (!m_doc->GetPart()->GetBody(i)->IsBooleanOperand())
                bodies.push_back(m_doc->GetPart()->GetBody(i));
        tckFaceItems faces;
        for (int index : faceIndices) {
            auto item = std::make_unique<tckFaceItem>();
            item->face = &bodies[0]->GetSolid()->GetFace(index);
            item->bodyFeature = bodies[0];
            faces.push_back(std::move(item));
        }
        tckFeatureItems features;
        int mode = faceIndices.empty() ? 0 : 1;
        unsigned char resolutionMode = 0;
        double resolution = 0, step = 4, sag = kSag;
        const std::string path = Path("part.tv");
        ASSERT_EQ(
            engine.Tessellate(path, bodies, faces, features, mode, resolutionMode, resolution, step, sag),
            S_OK);
        ASSERT_EQ(engine.LoadLibrary(path.c_str()), S_OK);
    }
};

struct Figures {
    double min = 0, max = 0, avg = 0;
};

Figures Measure(HVNCTVRAnaTavrin& engine, eMethod method, unsigned char ignoreEdges) {
    std::string text =
        method == eRayMethod ? HVNCTVRAnaTavrin::RayMethodText() : HVNCTVRAnaTavrin::SphereMethodText();
    EXPECT_EQ(engine.RunThicknessChecker(method, text), S_OK);
    double threshold = 10;
    EXPECT_EQ(engine.PostRunProcess(ignoreEdges, threshold, text), S_OK);
    Figures f;
    engine.GetModelMin(f.min);
    engine.GetModelMax(f.max);
    engine.GetModelAvg(f.avg);
    return f;
}

// Every counted facet that the predicate picks measures the wall within the tolerance.
template <class Pick> void ExpectWall(HVNCTVRAnaTavrin& engine, Pick pick, double wall, double tol) {
    hvpexLibBody* body = engine.GetLibrary()->GetBody(0);
    int counted = 0;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
        hvpexLibFace* face = body->GetFace(i);
        for (int k = 0; k < face->GetFacetCount(); ++k) {
            hvpexLibFacet* f = face->GetFacet(k);
            const double v = f->GetDisplayValue();
            if (v <= 0 || f->IsVisited() || f->GetHighlight() || !pick(face, f)) continue;
            ++counted;
            EXPECT_NEAR(v, wall, tol) << "face " << i << " facet " << k;
        }
    }
    EXPECT_GT(counted, 0);
}

int VisitedFacets(HVNCTVRAnaTavrin& engine) {
    hvpexLibBody* body = engine.GetLibrary()->GetBody(0);
    int n = 0;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
            n += body->GetFace(i)->GetFacet(k)->IsVisited();
    return n;
}

} // namespace

// The tube of examples/tube.recipe: outer radius 20, inner 16, 60 long along z.
TEST_F(RecipeEngine, TubeWallByRayAndSphere) {
    HVNCTVRAnaTavrin engine;
    Load(ReadText(TAVRIN_EXAMPLES_DIR "/tube.recipe"), engine);
    auto revolved = [](hvpexLibFace* face, hvpexLibFacet*) { return face->GetSurfaceType() == 2; };
    Figures f = Measure(engine, eRayMethod, 1);
    EXPECT_EQ(VisitedFacets(engine), 0); // edges are filtered for the sphere method only
    ExpectWall(engine, revolved, 4.0, 2 * kSag);
    EXPECT_NEAR(f.min, 4.0, 2 * kSag);
    EXPECT_NEAR(f.max, 60.0, 2 * kSag); // the caps see the tube's length
    EXPECT_GT(f.avg, f.min);
    EXPECT_LT(f.avg, f.max);

    // A sphere is inscribed whole only a wall away from the caps; nearer, it shrinks into the corner.
    f = Measure(engine, eSphereMethod, 1);
    auto awayFromCaps = [](hvpexLibFace* face, hvpexLibFacet* facet) {
        return face->GetSurfaceType() == 2 && facet->Centroid().z > 4.5 && facet->Centroid().z < 55.5;
    };
    ExpectWall(engine, awayFromCaps, 4.0, 2 * kSag);
    EXPECT_NEAR(f.max, 4.0, 2 * kSag);
    EXPECT_LT(f.min, f.avg);
}

// A plate 40 by 30, 3 thick.
TEST_F(RecipeEngine, PlateWallByRayAndSphere) {
    HVNCTVRAnaTavrin engine;
    Load("box Plate 0 0 0 40 30 3\n", engine);
    auto sides = [](hvpexLibFace*, hvpexLibFacet* facet) { return std::fabs(facet->Normal().z) > 0.9; };
    Figures f = Measure(engine, eRayMethod, 0);
    ExpectWall(engine, sides, 3.0, 1e-9);
    EXPECT_NEAR(f.min, 3.0, 1e-9);
    EXPECT_NEAR(f.max, 40.0, 1e-9);

    f = Measure(engine, eSphereMethod, 0);
    auto inner = [](hvpexLibFace*, hvpexLibFacet* facet) {
        const hvpexVec3& c = facet->Centroid();
        return std::fabs(facet->Normal().z) > 0.9 && c.x > 3.5 && c.x < 36.5 && c.y > 3.5 && c.y < 26.5;
    };
    ExpectWall(engine, inner, 3.0, 2 * kSag);
    EXPECT_NEAR(f.max, 3.0, 2 * kSag);
    EXPECT_EQ(VisitedFacets(engine), 0);

    // The edge filter leaves out border facets whose small sphere touches a neighbouring face.
    const Figures filtered = Measure(engine, eSphereMethod, 1);
    EXPECT_GT(VisitedFacets(engine), 0);
    EXPECT_GT(filtered.min, f.min);
    hvpexLibBody* body = engine.GetLibrary()->GetBody(0);
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k) {
            hvpexLibFacet* facet = body->GetFace(i)->GetFacet(k);
            if (!facet->IsVisited()) continue;
            EXPECT_GT(facet->GetDisplayValue(), 0);
            EXPECT_LT(facet->GetDisplayValue(), 10);
        }
}

// Only the selected face is measured when a selection is given.
TEST_F(RecipeEngine, OnlyTheSelectedFacesOfABodyAreMeasured) {
    HVNCTVRAnaTavrin engine;
    Load("box Plate 0 0 0 40 30 3\n", engine, {1});
    Measure(engine, eRayMethod, 0);
    hvpexLibBody* body = engine.GetLibrary()->GetBody(0);
    ASSERT_EQ(body->GetFaceCount(), 6);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
        SCOPED_TRACE(i);
        hvpexLibFace* face = body->GetFace(i);
        EXPECT_EQ(face->GetScaleSwitch() != 0, i == 1);
        for (int k = 0; k < face->GetFacetCount(); ++k)
            EXPECT_EQ(face->GetFacet(k)->GetDisplayValue() > 0, i == 1);
    }
}

// In detail mode the run log carries each facet's measuring record with its nine detail columns.
TEST_F(RecipeEngine, DetailModeWritesTheMeasuringRecords) {
    const std::filesystem::path dumps = m_dir / "dumps";
    std::filesystem::create_directories(dumps);
    std::ofstream(Path("debug.hvn")) << dumps.string() << "\ndetail\n";
    HVNCTVRAnaTavrin engine;
    Load("box Plate 0 0 0 40 30 3\n", engine);
    Measure(engine, eRayMethod, 0);
    std::ifstream log(dumps / "Part1.CATPart.tck");
    int records = 0, facets = 0;
    for (std::string line; std::getline(log, line);) {
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line.back()))) continue;
        if (line.find(':') != std::string::npos) continue; // the summary
        ++facets;
        // Fields between tabs: 14 of the record, 9 of the detail, and the empty ones the format leaves.
        int numbers = 0;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            numbers += !field.empty();
        records += numbers == 23;
    }
    EXPECT_EQ(facets, engine.GetLibrary()->GetBody(0)->GetFacetCount());
    EXPECT_EQ(records, facets);
}
