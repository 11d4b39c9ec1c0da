// Gap analysis' critical regions, colour band and end of run, headless: a reference sheet under a compare
// sheet 2 above it with a patch 0.5 above it, measured; the patch located as one region, carried through a
// record and an exchange file, recoloured by the band panel, and the compare model closed at the end.
#include "gaDoc.h"
#include "gaRenderer.h"
#include "gaTestSheets.h"
#include "gaTool.h"
#include "gaView.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "gaCriticalPanelFormView.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "tvCriticalRegion.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvDisplayPrecision.h"
#include "tvICriticalRegionList.h"
#include "tvModelDoc.h"
#include "tvPanelDlgColorBand.h"
#include "tvModelDocument.h"
#include "tvToolFixture.h"
#include "tvToolTestParts.h"
#include "uiMessageSink.h"
#include "uiTempConfig.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr double kPatchArea = 2.5 * 2.5;

// A gap document that counts its measuring runs.
class CountingDoc : public gaDoc {
public:
    using gaDoc::gaDoc;
    int runs = 0;

protected:
    int RunGap(std::vector<hvpexLibBody*>& reference, std::vector<hvpexLibBody*>& compare) override {
        ++runs;
        return gaDoc::RunGap(reference, compare);
    }
};

class CountingTool : public gaTool {
public:
    using gaTool::gaTool;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override {
        return AdoptDoc(new CountingDoc(document, this));
    }
};

template <class Fn> void ForEachFacet(hvpexLibBody* body, Fn&& fn) {
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
            fn(body->GetFace(i)->GetFacet(k));
}

class TestView : public CNativeTVView {};

class GapRegions : public tvToolFixture<TestView> {
protected:
    GapRegions() : tvToolFixture(tvToolSlot::Gap, tvToolOf<CountingTool>()) {}
    void SetUp() override {
        tvToolFixture::SetUp();
        if (HasFatalFailure()) return;
        // As the program loads them: the compare surface first, the reference surface after it.
        m_compare = AddBody(gaTestSheet(0, 0, 10, 8, 2.0, false));
        m_patch = AddBody(gaTestSheet(2.5, 2.5, 2.5, 2, 0.5, false));
        m_reference = AddBody(gaTestSheet(0, 0, 10, 8, 0.0, true));
        m_app->CreateToolDocs(&m_doc);
        m_frame->activeDocument = &m_doc;
        m_gap = static_cast<CountingDoc*>(Tool()->GetActiveDoc());
        ASSERT_NE(m_gap, nullptr);
        m_gap->SetSurfaces({m_reference}, {m_compare, m_patch});
        m_toolView = static_cast<gaView*>(m_gap->GetView(0));
        ASSERT_TRUE(m_gap->StartAnalysis());
        // The compare surface holds no gaps; values of its own must not make regions.
        for (hvpexLibBody* b : {m_compare, m_patch})
            ForEachFacet(b, [](hvpexLibFacet* f) { f->SetDisplayValue(0.2); });
        m_panel = dynamic_cast<gaCriticalPanelFormView*>(Tool()->GetCriticalPanel(nullptr));
        ASSERT_NE(m_panel, nullptr);
        m_panel->Refresh();
    }
    hvpexLibBody* AddBody(const hvpexTest::Soup& soup) {
        hvpexLibrary* library = m_doc.GetLibrary();
        hvpexLibBody* body = library->AddBody(library->GetBodyCount(), nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, soup);
        return body;
    }
    gaTool* Tool() const { return static_cast<gaTool*>(m_app->FindTool(gaTool::kName)); }
    tvICriticalRegionList& Regions() const { return *Tool()->GetCriticalRegionList(); }
    tvCriticalRegionListCtrl& List() const { return *m_panel->GetListCtrl(); }
    void Locate(int kind, const char* first, const char* second = "") {
        m_panel->OnRangeChanged(kind);
        m_panel->GetFirstEdit()->setText(first);
        m_panel->GetSecondEdit()->setText(second);
        m_panel->GetSizeEdit()->setText("0");
        m_panel->OnApply();
    }
    std::vector<std::string> Row(int r) const {
        std::vector<std::string> out;
        for (int c = 0; c < tvCriticalRegionListCtrl::ColumnCount; ++c)
            out.push_back(List().GetCellText(r, c));
        return out;
    }

    hvpexLibBody *m_compare = nullptr, *m_patch = nullptr, *m_reference = nullptr;
    CountingDoc* m_gap = nullptr;
    gaView* m_toolView = nullptr;
    gaCriticalPanelFormView* m_panel = nullptr;
};

} // namespace

// The facets under the patch read 0.5; those beside it read at least the distance from their centroid to
// its edge (sqrt(0.42^2 + 0.5^2) = 0.65), so a cut-off of 0.6 leaves exactly the patch.
TEST_F(GapRegions, ThePatchIsOneRegionOfItsAreaOnTheReferenceSurface) {
    Regions().FindBelow(0.6f);
    ASSERT_EQ(Regions().GetCount(), 1);
    tvCriticalRegion* region = Regions().GetAt(0);
    EXPECT_EQ(region->GetTitle(), "Area.0");
    EXPECT_NEAR(region->GetArea(), kPatchArea, 1e-9);
    EXPECT_NEAR(region->GetMin(), 0.5, 1e-6);
    EXPECT_NEAR(region->GetMax(), 0.5, 1e-6);
    ASSERT_NE(region->GetRepresentative(), nullptr);
    EXPECT_EQ(region->GetRepresentative()->GetFace()->GetBody(), m_reference);
    // Above the cut-off: the rest of the reference sheet, one region around the patch, numbered on.
    Regions().FindAbove(0.6f);
    ASSERT_EQ(Regions().GetCount(), 2);
    EXPECT_EQ(Regions().GetAt(1)->GetTitle(), "Area.1");
    EXPECT_NEAR(Regions().GetAt(1)->GetArea(), 100.0 - kPatchArea, 1e-9);
}

TEST_F(GapRegions, ARegionRecordResolvesToTheSameFacetsByLibraryPosition) {
    Regions().FindBelow(0.6f);
    ASSERT_EQ(Regions().GetCount(), 1);
    tvCriticalRegion& region = *Regions().GetAt(0);
    region.SetStatusByKey("Relevant");
    region.SetComment("clearance");
    region.SetColor(0x00332211);
    hvpexImpExpRegion record;
    tvRegionLocator locator(m_doc.GetLibrary());
    region.SaveToRecord(record, locator);
    EXPECT_EQ(record.bodyId, 2); // the reference sheet's library position, after the compare bodies
    EXPECT_EQ(record.facetCount, 8);

    std::unique_ptr<tvCriticalRegion> read(Regions().NewRegion("Area.0"));
    ASSERT_TRUE(read->LoadFromRecord(record));
    read->ComputeMin();
    read->ComputeMax();
    EXPECT_EQ(read->Facets(), region.Facets());
    EXPECT_EQ(read->GetRepresentative(), region.GetRepresentative());
    EXPECT_NEAR(read->GetArea(), kPatchArea, 1e-9);
    EXPECT_EQ(read->GetStatusKey(), "Relevant");
    EXPECT_EQ(read->GetComment(), "clearance");
    EXPECT_EQ(read->GetColor(), 0x00332211u);
    EXPECT_NEAR(read->GetMin(), 0.5, 1e-6);

    // A record naming a body the model lacks is dropped.
    record.bodyId = 7;
    std::unique_ptr<tvCriticalRegion> lost(Regions().NewRegion("Area.0"));
    EXPECT_FALSE(lost->LoadFromRecord(record));
}

TEST_F(GapRegions, RegionsWrittenToAnExchangeFileAreReadBackAsTheSameRows) {
    Locate(3, "0.6", "1.5"); // Outside: the patch below, the rest above
    ASSERT_EQ(List().rowCount(), 2);
    EXPECT_EQ(m_panel->GetCountLabel()->text(), "2");
    List().OnCellPressed(0, tvCriticalRegionListCtrl::ColStatus);
    const std::vector<std::string> first = Row(0), second = Row(1);

    // The file's region list is a block of the thickness checker's record, the one record that holds
    // one; the gap document itself adds no record of its own.
    hvpexImpExpData data;
    std::strcpy(data.version, "2.4");
    std::strcpy(data.main.analysisType, "ThicknessChecker");
    m_panel->WriteRegionRecords(data);
    EXPECT_EQ(data.tck->regions->regionCount, 2);
    const auto path =
        std::filesystem::temp_directory_path() / ("garegions-" + std::to_string(::getpid()) + ".tvx");
    ASSERT_EQ(hvpexWriteExchangeFile(path.c_str(), &data, m_doc.GetLibrary()->GetImpl()), 1);
    hvpexLibrary scratch;
    hvpexImpExpData read;
    ASSERT_EQ(hvpexReadExchangeFile(path.c_str(), &read, scratch.GetImpl()), 1);
    std::filesystem::remove(path);

    m_panel->ResetInputs();
    EXPECT_EQ(List().rowCount(), 0);
    m_panel->ReadRegionRecords(read);
    EXPECT_EQ(m_panel->GetRangeList()->currentIndex(), 3);
    ASSERT_EQ(List().rowCount(), 2);
    EXPECT_EQ(Row(0), first);
    EXPECT_EQ(Row(1), second);
}

TEST_F(GapRegions, ThePanelIsViewFiveWithTheDeviationCaptions) {
    EXPECT_EQ(Tool()->GetCriticalPanelViewId(), 5);
    std::vector<std::string> texts;
    for (const QLabel* label : m_panel->findChildren<QLabel*>())
        texts.push_back(label->text().toStdString());
    for (const char* caption :
         {"Min. Deviation on Model:", "Max. Deviation on Model:", "Show Areas Greater Than"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;
    std::string size;
    Tool()->GetRegionSizeLabel(size);
    EXPECT_EQ(size.rfind("Area (sq. ", 0), 0u) << size; // the unit of a model with no file is empty
}

TEST_F(GapRegions, APickInTheViewOnlyDeselects) {
    Locate(0, "0.6");
    ASSERT_EQ(List().rowCount(), 1);
    List().selectRow(0);
    List().OnRowClicked(0, Qt::NoModifier);
    ASSERT_NE(Regions().GetSelected(), nullptr);
    m_panel->PickRegion(10, 10);
    EXPECT_EQ(Regions().GetSelected(), nullptr);
    EXPECT_TRUE(List().selectionModel()->selectedRows().isEmpty());
}

TEST_F(GapRegions, TheBandPanelRecoloursTheReferenceWithoutANewRun) {
    tvIPanelDlgColorBand* band = m_gap->GetColorBandPanel();
    ASSERT_NE(band, nullptr);
    gaRenderer& renderer = m_toolView->GetRenderer();
    renderer.RebuildIfPending();
    ASSERT_EQ(renderer.GetRebuildCount(), 1);
    // [minimum deviation 0, largest gap 2]: both the patch (0.5) and the rest (2) take band colours.
    double lo = -1, hi = -1;
    band->GetMin(lo);
    band->GetMax(hi);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 2.0);
    EXPECT_EQ(renderer.InRange().Count(), 128);
    EXPECT_EQ(m_gap->runs, 1);

    // The first boundary typed as 0.6 leaves the patch below the range: its 8 triangles go grey, with one
    // rebuild for two changes before the repaint.
    auto* panel = dynamic_cast<tvPanelDlgColorBand*>(band);
    ASSERT_NE(panel, nullptr);
    panel->BeginEdit(0);
    ASSERT_NE(panel->Editor(), nullptr);
    panel->Editor()->setText("0.6");
    ASSERT_TRUE(panel->CommitEdit());
    band->GetMin(lo);
    EXPECT_DOUBLE_EQ(lo, 0.6);
    band->Refresh();
    renderer.RebuildIfPending();
    renderer.RebuildIfPending();
    EXPECT_EQ(renderer.GetRebuildCount(), 2);
    EXPECT_EQ(renderer.InRange().Count(), 120);
    ASSERT_EQ(renderer.OutOfRange().Count(), 8);
    EXPECT_FLOAT_EQ(renderer.OutOfRange().Colours()[0], 200.0f / 255.0f);
    // A band colour is the panel's: the last band's for the far sheet at 2.
    double rgb[3];
    band->GetBandColor(band->GetBandCount() - 1, rgb);
    const float* c = renderer.InRange().Colours();
    bool found = false;
    for (int i = 0; i < renderer.InRange().Count() && !found; ++i)
        found = std::fabs(c[12 * i] - rgb[0] / 255.0) < 1e-6 &&
                std::fabs(c[12 * i + 1] - rgb[1] / 255.0) < 1e-6 &&
                std::fabs(c[12 * i + 2] - rgb[2] / 255.0) < 1e-6;
    EXPECT_TRUE(found);
    EXPECT_EQ(m_gap->runs, 1);
}

// An opener that opens real models, as the program's does, and records what it closes.
class ModelOpener : public tvIDocumentOpener {
public:
    CNativeTVDoc* OpenDocumentFile(const std::string& path) override {
        auto doc = std::make_unique<tvModelDoc>();
        Host host;
        if (!doc->Model().OnOpenDocument(path, host)) return nullptr;
        doc->SetPathName(path);
        docs.push_back(std::move(doc));
        tvGetApp()->CreateToolDocs(docs.back().get());
        if (frame) frame->activeDocument = docs.back().get();
        return docs.back().get();
    }
    CNativeTVDoc* NewDocument() override { return nullptr; }
    void CloseDocument(CNativeTVDoc* document) override {
        for (auto it = docs.begin(); it != docs.end(); ++it)
            if (it->get() == document) {
                tvGetApp()->RemoveToolDocs(document);
                closed.push_back(document->GetTitle());
                docs.erase(it);
                return;
            }
    }

    class Host : public tvIOpeningHost {
    public:
        bool IsImportMode() const override { return false; }
        void SetImportMode(bool) override {}
        bool IsBatchMode() const override { return true; }
        void SetCadSystem(const std::string&) override {}
        void ShowOpeningDialog(bool) override {}
        bool ShowLoadProgress(int) override { return true; }
        void CreateToolDocs() override {}
        void UpdateAllViews() override {}
        void AddRecentFile(const std::string&) override {}
        void CreateAnimation(int) override {}
        void InitClippingPlane(ILumoScene&) override {}
        void RestoreImportedAnalysis(hvpexImpExpData&) override {}
    };

    std::vector<std::unique_ptr<tvModelDoc>> docs;
    std::vector<std::string> closed;
    tvRecordingFrame* frame = nullptr;
};

// A measuring run that fails.
class FailingDoc : public gaDoc {
public:
    using gaDoc::gaDoc;

protected:
    int RunGap(std::vector<hvpexLibBody*>&, std::vector<hvpexLibBody*>&) override { return 5; }
};

// The gap-files dialog answered with two files; optionally a run that fails.
class FilesTool : public gaTool {
public:
    FilesTool(CNativeTVApp* app, std::string reference, std::string compare, bool fails = false)
        : gaTool(app), m_reference(std::move(reference)), m_compare(std::move(compare)), m_fails(fails) {}
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override {
        return m_fails ? AdoptDoc(new FailingDoc(document, this)) : gaTool::CreateDoc(document);
    }

protected:
    bool RunFilesDialog(gaGapFiles& files) override {
        files.referencePath = m_reference;
        files.comparePath = m_compare;
        return true;
    }

private:
    std::string m_reference, m_compare;
    bool m_fails;
};

void WriteStl(const std::filesystem::path& path, const hvpexTest::Soup& soup) {
    std::ofstream out(path);
    out << "solid s\n";
    for (const auto& t : soup.triangles) {
        out << "facet normal 0 0 0\nouter loop\n";
        for (const hvpexVec3& p : t)
            out << "vertex " << p.x << " " << p.y << " " << p.z << "\n";
        out << "endloop\nendfacet\n";
    }
    out << "endsolid s\n";
}

// Two sheet files 1.5 apart and an application whose opener opens real models.
class GapRun : public ::testing::Test {
protected:
    void SetUp() override {
        tvSetDecimalPlaces(2);
        m_previous = uiSetMessageSink(std::make_unique<uiScriptedMessageSink>());
        m_folder = std::filesystem::temp_directory_path() / ("garun-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_reference = (m_folder / "lower.stl").string();
        m_compareFile = (m_folder / "upper.stl").string();
        WriteStl(m_reference, gaTestSheet(0, 0, 10, 4, 0.0, true));
        WriteStl(m_compareFile, gaTestSheet(0, 0, 10, 4, 1.5, false));
    }
    void TearDown() override {
        m_app.reset();
        uiSetMessageSink(std::move(m_previous));
        std::filesystem::remove_all(m_folder);
    }
    void MakeApp(bool fails) {
        tvAppParts parts =
            tvToolTestParts(&m_log, &m_frame, tvToolSlot::Gap, [this, fails](CNativeTVApp* app) {
                return std::make_unique<FilesTool>(app, m_reference, m_compareFile, fails);
            });
        auto opener = std::make_unique<ModelOpener>();
        m_models = opener.get();
        parts.opener = std::move(opener);
        m_app = std::make_unique<CNativeTVApp>(std::move(parts));
        ASSERT_TRUE(m_app->InitInstance({}));
        m_models->frame = m_frame;
    }
    qmMetaTool* Tool() const { return m_app->FindTool(gaTool::kName); }

    uiTempConfig m_config;
    std::unique_ptr<uiMessageSink> m_previous;
    std::filesystem::path m_folder;
    std::string m_reference, m_compareFile;
    tvStepLog m_log;
    tvRecordingFrame* m_frame = nullptr;
    ModelOpener* m_models = nullptr;
    std::unique_ptr<CNativeTVApp> m_app;
};

TEST_F(GapRun, TheModelIsTitledAfterTheReferenceAndClosedAtTheEnd) {
    MakeApp(false);
    m_app->StartTool(Tool(), gaTool::kCmdStart);
    ASSERT_EQ(m_models->docs.size(), 1u);
    CNativeTVDoc* document = m_models->docs.front().get();
    EXPECT_EQ(document->GetTitle(), "lower");
    auto* gap = static_cast<gaDoc*>(Tool()->FindDoc(document));
    ASSERT_NE(gap, nullptr);
    ASSERT_TRUE(gap->HasResults());
    double lo = 0, hi = 0;
    gap->GetRange(lo, hi);
    EXPECT_NEAR(hi, 1.5, 1e-9);

    gap->EndAnalysis();
    // The close waits for the caller to return; then the model and its gap document are gone.
    EXPECT_EQ(m_models->docs.size(), 1u);
    QApplication::processEvents();
    EXPECT_TRUE(m_models->docs.empty());
    EXPECT_EQ(m_models->closed, std::vector<std::string>{"lower"});
    EXPECT_EQ(Tool()->GetActiveDoc(), nullptr);
}

TEST_F(GapRun, AFailedRunShowsItsMessageAndClosesTheModel) {
    MakeApp(true);
    auto sink = std::make_unique<uiScriptedMessageSink>();
    uiScriptedMessageSink* messages = sink.get();
    auto outer = uiSetMessageSink(std::move(sink));
    m_app->StartTool(Tool(), gaTool::kCmdStart);
    EXPECT_EQ(messages->ShownIds(), std::vector<int>{61561});
    QApplication::processEvents();
    EXPECT_TRUE(m_models->docs.empty());
    EXPECT_EQ(m_models->closed, std::vector<std::string>{"lower"});
    uiSetMessageSink(std::move(outer));
}
