#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"
#include "tvRecordingParts.h"
#include "tvStandInTools.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tvDisplayPrecision.h"

#include <gtest/gtest.h>

namespace {
// A model with its views as a frame makes them: the form view, then the 3D view.
struct Model {
    // Declared before the views, so it is destroyed after them; it was given their addresses.
    CNativeTVDoc doc;
    tvView form;
    CNativeTVView view;
    Model() {
        doc.AddView(&form);
        doc.AddView(&view);
    }
};

// The parts hold the addresses of log and frame, so both are declared before app and outlive it.
// The frame pointer is filled in during start-up and is usable once the constructor has finished.
struct AppFixture {
    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    std::unique_ptr<CNativeTVApp> app;
    AppFixture() {
        tvAppParts parts = tvRecordingParts(&log, &frame);
        parts.tools = tvStandInToolFactories();
        app = std::make_unique<CNativeTVApp>(std::move(parts));
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(app->InitInstance({}));
    }
};
} // namespace

TEST(qmToolFramework, ToolDocumentsAcrossThreeModels) {
    AppFixture f;
    Model a, b, c;
    for (Model* m : {&a, &b, &c})
        f.app->CreateToolDocs(&m->doc);
    for (int t = 0; t < f.app->GetToolCount(); ++t) {
        qmMetaTool* tool = f.app->GetTool(t);
        SCOPED_TRACE(tool->Name());
        // Fatal on a mismatch, because the next checks dereference document 0.
        ASSERT_EQ(tool->GetDocCount(), 3);
        // One tool view per 3D view; the form view gets none.
        EXPECT_EQ(tool->GetDoc(0)->GetViewCount(), 1);
        EXPECT_TRUE(tool->GetDoc(0)->GetView(0)->IsForView(&a.view));
    }
    qmMetaTool* tck = f.app->FindTool("Thickness Checker");
    EXPECT_EQ(tck->GetActiveDoc(), nullptr); // no active model
    // Setting the field is enough: no activation is announced, so the lookup reads the frame at
    // the time of the call.
    f.frame->activeDocument = &b.doc;
    ASSERT_NE(tck->GetActiveDoc(), nullptr);
    EXPECT_TRUE(tck->GetActiveDoc()->IsForDocument(&b.doc));

    // The active view decides the tool view: a 3D view its own, another kind the first one.
    qmMetaDoc* toolDoc = tck->GetActiveDoc();
    EXPECT_EQ(toolDoc->GetViewFor(), nullptr);
    f.frame->activeView = &b.view;
    EXPECT_EQ(toolDoc->GetViewFor(), toolDoc->GetView(0));
    // A 3D view of another model gets no fallback: toolDoc belongs to b, so a's view finds
    // nothing. Only a view that is not 3D, as the form below, leads to the first tool view.
    f.frame->activeView = &a.view;
    EXPECT_EQ(toolDoc->GetViewFor(), nullptr);
    f.frame->activeView = &b.form;
    EXPECT_EQ(toolDoc->GetViewFor(), toolDoc->GetView(0));

    // Removing the first model closes the gap: b moves from index 1 to 0 and c from 2 to 1, in
    // every tool.
    f.app->RemoveToolDocs(&a.doc);
    for (int t = 0; t < f.app->GetToolCount(); ++t) {
        qmMetaTool* tool = f.app->GetTool(t);
        ASSERT_EQ(tool->GetDocCount(), 2);
        EXPECT_TRUE(tool->GetDoc(0)->IsForDocument(&b.doc));
        EXPECT_TRUE(tool->GetDoc(1)->IsForDocument(&c.doc));
    }
    EXPECT_FALSE(f.app->HasCurrentTool());
}

TEST(qmToolFramework, AnEleventhDocumentAndViewGrowTheArrays) {
    AppFixture f;
    // Held by pointer so that the models keep their addresses when the vector grows; the tool
    // documents are compared by address.
    std::vector<std::unique_ptr<Model>> models;
    qmMetaTool* tool = f.app->GetTool(1);
    for (int i = 0; i < 11; ++i) {
        models.push_back(std::make_unique<Model>());
        tool->CreateDoc(&models.back()->doc);
    }
    ASSERT_EQ(tool->GetDocCount(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(tool->GetDoc(i)->IsForDocument(&models[i]->doc));

    CNativeTVView views[11];
    qmMetaDoc* doc = tool->GetDoc(0);
    for (CNativeTVView& v : views)
        doc->CreateView(&v);
    // 12 is the tool view that CreateDoc made for the model's own 3D view plus the 11 added here,
    // hence the offset of one below.
    ASSERT_EQ(doc->GetViewCount(), 12);
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(doc->GetView(i + 1)->IsForView(&views[i]));
    // Views and models are destroyed before the fixture's application, so the tool gives up its
    // documents while they still exist.
    EXPECT_EQ(tool->DeleteAllDocs(), 0);
    EXPECT_EQ(tool->GetDocCount(), 0);
}

namespace {
// Supplies fixed values for the two queries that GetDisplayRange combines; it needs neither a
// model nor a tool.
class RangeDoc : public qmMetaDoc {
public:
    RangeDoc(double min, double max, double lo, double hi)
        : qmMetaDoc(nullptr, nullptr), m{min, max, lo, hi} {}
    void GetRange(double& min, double& max) override {
        min = m[0];
        max = m[1];
    }
    void GetCriticalLimits(double& lo, double& hi) override {
        lo = m[2];
        hi = m[3];
    }
    double m[4];
};
} // namespace

TEST(qmToolFramework, DisplayRangeTakesCriticalLimitsOnlyWhenTheyFit) {
    tvSetDecimalPlaces(2); // tolerance 0.005
    struct Case {
        const char* name;
        double min, max, lo, hi;
        double expectMin, expectMax;
    };
    // -1 marks a limit that is not set. With 1.0 to 1.004 the width 0.004 is below the tolerance
    // 0.005, so the limits are ignored; an inverted range also comes back as it was, although 2
    // and 4 lie between its ends.
    const Case cases[] = {
        {"no limits", 1.0, 5.0, -1, -1, 1.0, 5.0},
        {"both limits", 1.0, 5.0, 2.0, 4.0, 2.0, 4.0},
        {"upper only", 1.0, 5.0, -1, 3.0, 1.0, 3.0},
        {"narrower than the tolerance", 1.0, 1.004, 0.5, 0.7, 1.0, 1.004},
        {"lower limit above the range", 1.0, 5.0, 6.0, -1, 1.0, 5.0},
        {"inverted range", 5.0, 1.0, 2.0, 4.0, 5.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RangeDoc doc(c.min, c.max, c.lo, c.hi);
        // 99 lies outside every case, so an output left unwritten would show.
        double min = 99, max = 99;
        doc.GetDisplayRange(min, max);
        EXPECT_DOUBLE_EQ(min, c.expectMin);
        EXPECT_DOUBLE_EQ(max, c.expectMax);
    }
    // A tool without a range: the outputs start initialised, not as the caller left them.
    qmMetaDoc none(nullptr, nullptr);
    double min = 99, max = 99;
    none.GetDisplayRange(min, max);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 0.0);
}

TEST(qmToolFramework, ToolViewKeepsItsOwnClippingPlane) {
    CNativeTVView view;
    qmMetaView toolView(&view, nullptr);
    EXPECT_EQ(toolView.GetSavedClipNormal().z, 1.0);
    view.SetClipPlane({1, 2, 3}, {0, 1, 0});
    toolView.SaveClipPlane();
    // Stands for a change made after the save. Without the restore, p.y and n.y would both read 0
    // instead of 2 and 1.
    view.SetClipPlane({0, 0, 0}, {1, 0, 0});
    toolView.RestoreClipPlane();
    hvpexVec3 p, n;
    view.GetClipPlane(&p, &n);
    EXPECT_EQ(p.y, 2.0);
    EXPECT_EQ(n.y, 1.0);
}

TEST(qmToolFramework, ThicknessStandInMeasuresEveryBodyByPosition) {
    AppFixture f;
    Model model;
    hvpexLibrary* library = model.doc.GetLibrary();
    // Two parts of one body each: both bodies carry id 0, as the loader numbers them per part.
    hvpexTest::FillBody(*library->AddBody(0, nullptr, nullptr, 1.0), hvpexTest::BoxPlate(20, 20, 2));
    hvpexLibBody* second = library->AddBody(0, nullptr, nullptr, 1.0);
    // Moved 100 along x, far beyond the 20 of the first plate, so that neither plate stands in the
    // way of the other.
    auto plate = hvpexTest::BoxPlate(20, 20, 3);
    for (auto& t : plate.triangles)
        for (auto& v : t)
            v.x += 100.0;
    hvpexTest::FillBody(*second, plate);
    f.app->CreateToolDocs(&model.doc);
    f.frame->activeDocument = &model.doc;

    // The lower-case spelling also checks that the lookup ignores case.
    qmMetaTool* tck = f.app->FindTool("thickness checker");
    f.app->StartTool(tck, 32790);
    EXPECT_EQ(f.app->GetCurrentTool(), tck);
    qmMetaDoc* doc = tck->GetActiveDoc();
    ASSERT_TRUE(doc->HasResults());
    double min = 0, max = 0;
    doc->GetRange(min, max);
    // The range covers both bodies, so its minimum is the thinner wall, 2 and not 3.
    EXPECT_NEAR(min, 2.0, 1e-6);
    // Top and bottom of each plate measure its own wall: the second body was measured as itself.
    const double walls[] = {2.0, 3.0};
    for (int b = 0; b < 2; ++b)
        for (int face = 0; face < 2; ++face) {
            hvpexLibFace* f0 = library->GetBody(b)->GetFace(face);
            for (int k = 0; k < f0->GetFacetCount(); ++k)
                EXPECT_NEAR(f0->GetFacet(k)->GetThickness(), walls[b], 1e-6) << "body " << b;
        }
    // One result per facet, the narrow sides included, though only faces 0 and 1 have their values
    // checked above.
    EXPECT_EQ(doc->GetResultCount(),
              library->GetBody(0)->GetFacetCount() + library->GetBody(1)->GetFacetCount());

    // Activating a model ends the running analysis.
    f.app->NotifyDocumentActivated();
    EXPECT_FALSE(doc->IsRunning());
    f.app->StopCurrentTool();
    EXPECT_TRUE(f.log.Has("clear read-out"));
}

TEST(qmToolFramework, StandInsHaveTheirToolsPanelsAndIds) {
    AppFixture f;
    Model model;
    f.app->CreateToolDocs(&model.doc);
    struct Case {
        const char* name;
        int panelId;
        bool side, plane, method;
    };
    const Case cases[] = {
        {"Thickness Checker", 2, true, false, true}, {"Voxel Comparator", 0, false, false, false},
        {"Section Thickness", 4, true, true, false}, {"Gap Analysis ...", 5, true, false, false},
        {"Section 2D", 3, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmMetaTool* tool = f.app->FindTool(c.name);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetCriticalPanelViewId(), c.panelId);
        EXPECT_EQ(tool->GetCriticalPanel(nullptr) != nullptr, c.panelId != 0);
        qmMetaDoc* doc = tool->FindDoc(&model.doc);
        EXPECT_EQ(doc->GetSidePanel() != nullptr, c.side);
        EXPECT_EQ(doc->GetSectionPlanePanel() != nullptr, c.plane);
        EXPECT_EQ(doc->GetMethodDialog() != nullptr, c.method);
        EXPECT_EQ(doc->GetExtraPanel(), nullptr);
    }
    // Without an active model a start changes nothing and no tool stays current.
    f.app->StartTool(f.app->FindTool("Section 2D"), 32883);
    // The model has its tool documents here, but the frame was never told that it is active, and
    // that alone prevents the start.
    EXPECT_FALSE(f.app->HasCurrentTool());
}
