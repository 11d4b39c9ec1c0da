// Gap analysis without a window: the measured gap of parallel sheets, an interrupted run, the colour
// buffers and vertex values, and the checks of the gap-files dialog.
#include "gaDoc.h"
#include "gaGapFiles.h"
#include "gaRenderer.h"
#include "gaStrings.h"
#include "gaTestSheets.h"
#include "gaTool.h"
#include "gaView.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tvDisplayPrecision.h"
#include "tvToolTestParts.h"
#include "tvStrings.h"
#include "uiMessageSink.h"
#include "uiTempConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Both sheets start at the origin, so two sheets of equal size lie exactly over each other and the
// gap is the difference of their heights.
hvpexTest::Soup Sheet(double size, int n, double z, bool up) {
    return gaTestSheet(0.0, 0.0, size, n, z, up);
}

// Visits the facets face by face, in index order. Two callers count on that order: the interrupted
// run clears every second facet, and the vertex test hands out its values by position.
template <class Fn> void ForEachFacet(hvpexLibBody* body, Fn&& fn) {
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
            fn(body->GetFace(i)->GetFacet(k));
}

// Adds nothing to the view class; it gives the colour test a view object to build the tool view on
// without opening a window.
class TestView : public CNativeTVView {};

// Gives each test its own document and a message sink that records ids, so a test can check which
// messages were shown without a message box.
class GapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tvSetDecimalPlaces(2);
        auto sink = std::make_unique<uiScriptedMessageSink>();
        // The bare pointer is taken before the sink is moved away, since the unique_ptr is empty
        // afterwards. It is valid until TearDown puts the earlier sink back.
        m_sink = sink.get();
        m_previous = uiSetMessageSink(std::move(sink));
    }
    void TearDown() override { uiSetMessageSink(std::move(m_previous)); }

    hvpexLibBody* AddBody(const hvpexTest::Soup& soup) {
        hvpexLibrary* library = m_doc.GetLibrary();
        // The current body count is passed as the index, so the first sheet becomes body 0 and the
        // second body 1.
        hvpexLibBody* body = library->AddBody(library->GetBodyCount(), nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, soup);
        return body;
    }
    // Reference sheet at z = 0 facing up, compare sheet at z = gap facing down.
    void Plates(gaDoc& doc, double gap) {
        m_reference = AddBody(Sheet(10.0, 8, 0.0, true));
        m_compare = AddBody(Sheet(10.0, 8, gap, false));
        doc.SetSurfaces({m_reference}, {m_compare});
    }

    CNativeTVDoc m_doc;
    hvpexLibBody* m_reference = nullptr;
    hvpexLibBody* m_compare = nullptr;
    uiScriptedMessageSink* m_sink = nullptr;
    std::unique_ptr<uiMessageSink> m_previous;
};

// Both sheets have the same 8 x 8 mesh, so each reference facet has a compare facet straight above
// it, and a tolerance of 1e-9 is enough.
TEST_F(GapFixture, ParallelSheetsReadTheirDistanceOnEveryReferenceFacet) {
    gaDoc doc(&m_doc, nullptr);
    Plates(doc, 2.5);
    ASSERT_TRUE(doc.Compute());
    EXPECT_TRUE(doc.HasResults());
    EXPECT_FALSE(doc.WasCancelled());
    int facets = 0;
    ForEachFacet(m_reference, [&](hvpexLibFacet* f) {
        ++facets;
        EXPECT_NEAR(f->GetThickness(), 2.5, 1e-9);
        EXPECT_EQ(f->GetDisplayValue(), f->GetThickness());
        EXPECT_NE(f->GetOppositeFacet(), nullptr);
    });
    // 8 x 8 squares with two triangles each give 128 facets; the count also proves that the checks
    // in the loop ran at all.
    EXPECT_EQ(facets, 128);
    double lo = 0, hi = 0;
    doc.GetRange(lo, hi);
    EXPECT_NEAR(lo, 2.5, 1e-9);
    EXPECT_NEAR(hi, 2.5, 1e-9);
    EXPECT_NEAR(doc.GetAverage(), 2.5, 1e-9);
    // A second computation on the same document measures the same again.
    ASSERT_TRUE(doc.Compute());
    ForEachFacet(m_reference, [&](hvpexLibFacet* f) { EXPECT_NEAR(f->GetThickness(), 2.5, 1e-9); });
    // A complete run stays silent, in contrast to the interrupted and the failed run below, which
    // show one message each.
    EXPECT_TRUE(m_sink->ShownIds().empty());
}

TEST_F(GapFixture, ACoarserCompareMeshReadsTheDistanceWithinTheRunsMargin) {
    // The nearest search takes a nearer facet only when it is nearer by more than the margin 0.01.
    gaDoc doc(&m_doc, nullptr);
    m_reference = AddBody(Sheet(10.0, 8, 0.0, true));
    // Squares of side 10 / 5 = 2 stand over squares of side 10 / 8 = 1.25, so the facets no longer
    // lie one above the other. The result may then exceed 2.5 by less than the margin, hence the
    // upper limit 2.51, but may not fall below 2.5.
    m_compare = AddBody(Sheet(10.0, 5, 2.5, false));
    doc.SetSurfaces({m_reference}, {m_compare});
    ASSERT_TRUE(doc.Compute());
    ForEachFacet(m_reference, [&](hvpexLibFacet* f) {
        EXPECT_GE(f->GetThickness(), 2.5 - 1e-9);
        EXPECT_LT(f->GetThickness(), 2.51);
    });
}

TEST_F(GapFixture, RangeIsUntouchedBeforeAComputation) {
    gaDoc doc(&m_doc, nullptr);
    // The value -7 is one no gap could have, so finding it again shows that GetRange wrote
    // nothing. The average has no such marker and reads 0 instead.
    double lo = -7, hi = -7;
    doc.GetRange(lo, hi);
    EXPECT_EQ(lo, -7);
    EXPECT_EQ(hi, -7);
    EXPECT_EQ(doc.GetAverage(), 0.0);
}

// A run that measures, then reports an interrupt with part of the facets never reached.
class InterruptedDoc : public gaDoc {
public:
    using gaDoc::gaDoc;

protected:
    // Runs the real measurement first, so every facet has a distance, and then takes the visited
    // mark off half of them. That gives the same partial state on each run, which a timed
    // interrupt could not.
    int RunGap(std::vector<hvpexLibBody*>& reference, std::vector<hvpexLibBody*>& compare) override {
        gaDoc::RunGap(reference, compare);
        int i = 0;
        ForEachFacet(reference[0], [&](hvpexLibFacet* f) {
            // The facets at odd positions lose their mark: of 0 to 127, the 64 even ones stay
            // measured and the 64 odd ones count as not reached.
            if (i++ % 2) f->SetVisited(0);
        });
        // The return value 1 is what tells Compute about the interrupt. The result of the base run
        // is dropped, because it would report a complete run.
        return 1;
    }
};

TEST_F(GapFixture, AnInterruptKeepsTheFacetsMeasuredSoFar) {
    InterruptedDoc doc(&m_doc, nullptr);
    Plates(doc, 1.5);
    // An interrupt still counts as a successful computation: Compute returns true and the results
    // stay usable, while WasCancelled and the message tell the difference.
    ASSERT_TRUE(doc.Compute());
    EXPECT_TRUE(doc.HasResults());
    EXPECT_TRUE(doc.WasCancelled());
    EXPECT_EQ(m_sink->ShownIds(), std::vector<int>{gaStrInterrupted});
    int measured = 0, unmeasured = 0;
    ForEachFacet(m_reference, [&](hvpexLibFacet* f) {
        if (f->IsVisited()) {
            ++measured;
            EXPECT_NEAR(f->GetDisplayValue(), 1.5, 1e-9);
        } else {
            ++unmeasured;
            // The base run had measured these facets at 1.5 as well, so a negative display value
            // proves that the visited mark decides, and not the distance left over from the run.
            EXPECT_LT(f->GetDisplayValue(), 0.0);
        }
    });
    EXPECT_EQ(measured, 64);
    EXPECT_EQ(unmeasured, 64);
}

// Contrast with the interrupt: here Compute returns false, no results are kept and a different
// message is shown.
TEST_F(GapFixture, AFailedRunShowsItsMessageAndHasNoResults) {
    gaDoc doc(&m_doc, nullptr);
    m_reference = AddBody(Sheet(10.0, 2, 0.0, true));
    doc.SetSurfaces({m_reference}, {}); // nothing to measure against
    EXPECT_FALSE(doc.Compute());
    EXPECT_FALSE(doc.HasResults());
    EXPECT_EQ(m_sink->ShownIds(), std::vector<int>{gaStrCouldNotCompute});
}

// Follows one computation to the colour buffers: StartAnalysis marks them for a rebuild, the next
// repaint fills them once, and later repaints reuse them. A change of transparency then shows in
// the buffers without a further rebuild call.
TEST_F(GapFixture, ColourBuffersAreBuiltOncePerRepaintFromTheRange) {
    gaDoc doc(&m_doc, nullptr);
    Plates(doc, 2.0);
    TestView view;
    auto* toolView = static_cast<gaView*>(doc.CreateView(&view));
    // Continuous colouring over the range, in place of the side panel's discrete bands.
    gaRangeBand range;
    doc.SetColorBandPanel(&range);
    // Measures and leaves the buffers marked as out of date; nothing is filled until
    // RebuildIfPending is called, which stands in for the repaint here.
    ASSERT_TRUE(doc.StartAnalysis());
    gaRenderer& renderer = toolView->GetRenderer();
    EXPECT_TRUE(renderer.IsRebuildPending());
    doc.SetColorMode(0); // a band change before the repaint does not lose the computation's refill
    renderer.RebuildIfPending();
    EXPECT_EQ(renderer.GetRebuildCount(), 1);
    // With no rebuild pending the second call does nothing, so the count stays at 1.
    renderer.RebuildIfPending();
    EXPECT_EQ(renderer.GetRebuildCount(), 1);
    EXPECT_EQ(renderer.Compare().Count(), 128);
    // Range [minimum deviation 0, 2]: every reference facet is in range and coloured from the map.
    EXPECT_EQ(renderer.InRange().Count(), 128);
    EXPECT_EQ(renderer.OutOfRange().Count(), 0);
    double r = 0, g = 0, b = 0;
    ASSERT_TRUE(renderer.ColorMap().ValueToRgb(2.0, &r, &g, &b));
    // The buffer holds four floats per vertex, red, green, blue and alpha from 0 to 1, whereas the
    // map gives its colours from 0 to 255; hence the division by 255.
    const float* c = renderer.InRange().Colours();
    EXPECT_NEAR(c[0], r / 255.0, 1e-6);
    EXPECT_NEAR(c[1], g / 255.0, 1e-6);
    EXPECT_NEAR(c[2], b / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(c[3], 1.0f);
    // The first value goes to the reference surface and the second to the compare surface. Index 3
    // is the alpha of the first vertex, and index 11 that of the third, as 2 x 4 + 3 = 11.
    toolView->SetSurfaceTransparency(0.25f, 0.5f);
    EXPECT_FLOAT_EQ(renderer.InRange().Colours()[3], 0.25f);
    EXPECT_FLOAT_EQ(renderer.Compare().Colours()[11], 0.5f);
}

TEST_F(GapFixture, VertexValueIsTheAreaWeightedMeanOfItsCountedFacets) {
    // Four triangles around the origin: areas 1, 1, 2 and 2 (legs of lengths sqrt 2 and 2).
    hvpexTest::Soup soup;
    const hvpexVec3 o(0, 0, 0);
    // Each triangle has its right angle at the origin, so its area is half the product of its
    // legs: sqrt 2 x sqrt 2 / 2 = 1 for the first two and 2 x 2 / 2 = 2 for the others.
    soup.Add(o, hvpexVec3(std::sqrt(2.0), 0, 0), hvpexVec3(0, std::sqrt(2.0), 0), 0);
    soup.Add(o, hvpexVec3(0, std::sqrt(2.0), 0), hvpexVec3(-std::sqrt(2.0), 0, 0), 0);
    soup.Add(o, hvpexVec3(-2, 0, 0), hvpexVec3(0, -2, 0), 0);
    soup.Add(o, hvpexVec3(0, -2, 0), hvpexVec3(2, 0, 0), 0);
    hvpexLibBody* body = AddBody(soup);
    const double values[4] = {1.0, 2.0, 4.0, -1.0};
    hvpexLibVertex* centre = nullptr;
    int i = 0;
    ForEachFacet(body, [&](hvpexLibFacet* f) {
        // The values go out in the order in which the triangles were added, which pairs 1 and 2
        // with the small triangles and 4 and -1 with the large ones. Another order would change
        // the expected means.
        f->SetThickness(values[i++]);
        for (int k = 0; k < 3; ++k)
            if (f->GetVertex(k)->Position() == o) centre = f->GetVertex(k);
    });
    ASSERT_NE(centre, nullptr);
    // The four corners at the origin must have become one shared vertex; otherwise the mean would
    // run over fewer facets and the numbers below would not hold.
    ASSERT_EQ(centre->IncidentCount(), 4);
    const double t = tvGetHalfUnitTolerance();
    // The unmeasured facet (-1) stays out: (1 x 1 + 1 x 2 + 2 x 4) / 4.
    EXPECT_NEAR(gaRenderer::VertexValue(centre, 0.0, 10.0, t), 11.0 / 4.0, 1e-12);
    // A value beyond the map's range stays out too: (1 x 1 + 1 x 2) / 2.
    EXPECT_NEAR(gaRenderer::VertexValue(centre, 0.0, 2.0, t), 1.5, 1e-12);
    // No facet has a value from 20 to 30, so the total area is 0. The result is then 0 and not a
    // division by zero.
    EXPECT_EQ(gaRenderer::VertexValue(centre, 20.0, 30.0, t), 0.0);
}

class GapFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        tvSetDecimalPlaces(2);
        // The process id in the folder name keeps test runs going on at the same time from
        // deleting each other's files.
        m_folder = std::filesystem::temp_directory_path() / ("gafiles-" + std::to_string(::getpid()));
        // The folder "sub" has to exist, because the tests spell a path as sub/../ref.stl and the
        // file must be reachable that way too.
        std::filesystem::create_directories(m_folder / "sub");
        for (const char* name : {"ref.stl", "cmp.stl", "ref.CATPart", "cmp.model"})
            std::ofstream(m_folder / name) << "solid x\nendsolid x\n";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string Path(const char* name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
};

// The steps put right one mistake at a time and so fix the order of the checks: a missing
// reference first, then the same file twice, then a missing compare file, and 0 when all is well.
TEST_F(GapFilesTest, TheFileChecksOfOk) {
    gaGapFiles files;
    files.referencePath = Path("missing.stl");
    files.comparePath = Path("cmp.stl");
    EXPECT_EQ(gaCheckFiles(files), gaStrReferenceMissing);
    files.referencePath = Path("ref.stl");
    files.comparePath = Path("ref.stl");
    EXPECT_EQ(gaCheckFiles(files), gaStrCompareSameAsReference);
    // One file under two spellings is still the same file.
    files.comparePath = (m_folder / "sub" / ".." / "ref.stl").string();
    EXPECT_EQ(gaCheckFiles(files), gaStrCompareSameAsReference);
    files.comparePath = Path("missing.stl");
    EXPECT_EQ(gaCheckFiles(files), gaStrCompareMissing);
    files.comparePath = Path("cmp.stl");
    EXPECT_EQ(gaCheckFiles(files), 0);
}

TEST_F(GapFilesTest, TheEntryValidationTable) {
    struct Case {
        const char* reference;
        // Choice 1 takes the step and sag texts, choice 0 the slider, in which case both texts are
        // ignored.
        int choice;
        const char* step;
        const char* sag;
        const char* deviation;
        int expected;
        // The deviation text after the check. An accepted entry is rewritten with two decimals,
        // such as 1.239 to 1.24, while a refused one stays as typed so that the user can correct
        // it.
        const char* deviationAfter;
    } cases[] = {
        {"ref.CATPart", 1, "2.00", "0.1", "0.00", 0, "0.00"},
        {"ref.CATPart", 1, "", "0.1", "0", gaStrBadStep, "0"},
        {"ref.CATPart", 1, "2x", "0.1", "0", gaStrBadStep, "0"},
        {"ref.CATPart", 1, "nan", "0.1", "0", gaStrBadStep, "0"},
        {"ref.CATPart", 1, "0", "0.1", "0", gaStrStepNotPositive, "0"},
        {"ref.CATPart", 1, "-1", "0.1", "0", gaStrStepNotPositive, "0"},
        {"ref.CATPart", 1, "100", "0.1", "0", gaStrStepTooHigh, "0"},
        {"ref.CATPart", 1, "99.9", "", "0", gaStrBadSag, "0"},
        {"ref.CATPart", 1, "1", "0.0009", "0", gaStrSagOutOfRange, "0"},
        {"ref.CATPart", 1, "1", "1.01", "0", gaStrSagOutOfRange, "0"},
        {"ref.CATPart", 1, "1", "0.001", "0", 0, "0.00"},
        // The slider choice and STL files check no accuracy.
        {"ref.CATPart", 0, "x", "x", "0", 0, "0.00"},
        {"ref.stl", 1, "x", "x", "0", 0, "0.00"},
        {"ref.stl", 0, "", "", "", 0, "0.00"},
        {"ref.stl", 0, "", "", "1.239", 0, "1.24"},
        {"ref.stl", 0, "", "", "-1", gaStrBadMinimumDeviation, "-1"},
        {"ref.stl", 0, "", "", "1 2", gaStrBadMinimumDeviation, "1 2"},
        {"ref.stl", 0, "", "", "abc", gaStrBadMinimumDeviation, "abc"},
        {"ref.stl", 0, "", "", "10000", 0, "10000.00"},
        {"ref.stl", 0, "", "", "10000.01", gaStrMinimumDeviationTooHigh, "10000.01"},
    };
    for (const Case& c : cases) {
        // Names the table row in the failure output, since all rows share the same two checks.
        SCOPED_TRACE(std::string(c.reference) + " step " + c.step + " sag " + c.sag + " dev " + c.deviation);
        gaGapFiles files;
        files.referencePath = Path(c.reference);
        files.comparePath = Path("cmp.stl");
        files.reference = {c.choice, c.step, c.sag};
        files.minimumDeviation = c.deviation;
        EXPECT_EQ(gaValidateEntries(files), c.expected);
        EXPECT_EQ(files.minimumDeviation, c.deviationAfter);
    }
    // The compare part's entries are checked the same way.
    gaGapFiles files;
    // The reference is an STL file, whose accuracy is not checked, so the error can come only from
    // the compare entries: step 2 passes and sag 5 is beyond the limit.
    files.referencePath = Path("ref.stl");
    files.comparePath = Path("cmp.model");
    files.compare = {1, "2", "5"};
    EXPECT_EQ(gaValidateEntries(files), gaStrSagOutOfRange);
}

// Fills in the entries step by step to show the order: empty names, the same file, then the file
// type. When neither file is STL, the reference is reported first.
TEST_F(GapFilesTest, AlignAsksForTwoDistinctStlFiles) {
    gaGapFiles files;
    EXPECT_EQ(gaCheckAlign(files), gaStrReferenceNameEmpty);
    files.referencePath = Path("ref.stl");
    EXPECT_EQ(gaCheckAlign(files), gaStrCompareNameEmpty);
    files.comparePath = Path("ref.stl");
    EXPECT_EQ(gaCheckAlign(files), gaStrCompareSameAsReference);
    files.comparePath = Path("cmp.model");
    EXPECT_EQ(gaCheckAlign(files), gaStrCompareNotStl);
    files.referencePath = Path("ref.CATPart");
    EXPECT_EQ(gaCheckAlign(files), gaStrReferenceNotStl);
    files.referencePath = Path("ref.stl");
    files.comparePath = Path("cmp.stl");
    files.minimumDeviation = "bad"; // not checked here
    EXPECT_EQ(gaCheckAlign(files), 0);
}

// The gap command line's surfaces: refused before anything is opened, or the compare surface opened.
TEST_F(GapFilesTest, TheGapCommandLineRefusesOtherFilesAndTheSameFileTwice) {
    struct Case {
        std::string reference, compare;
        int message; // 0: the compare surface is opened
    } cases[] = {
        {Path("ref.CATPart"), Path("cmp.stl"), tvStrInvalidFileExtension},
        {Path("ref.stl"), Path("cmp.model"), tvStrInvalidFileExtension},
        {Path("ref.stl"), (m_folder / "sub" / ".." / "ref.stl").string(), gaStrCompareSameAsReference},
        {Path("ref.stl"), Path("cmp.stl"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference + " " + c.compare);
        uiTempConfig config;
        // Each row gets a new sink, so the ids shown for one row cannot count towards the next.
        auto sink = std::make_unique<uiScriptedMessageSink>();
        uiScriptedMessageSink* shown = sink.get();
        auto previous = uiSetMessageSink(std::move(sink));
        tvStepLog log;
        tvRecordingFrame* frame = nullptr;
        tvAppParts parts = tvToolTestParts(&log, &frame, tvToolSlot::Gap, tvToolOf<gaTool>());
        {
            // The inner block ends the app's life while the step log and the recording sink still
            // exist, and before the earlier sink is put back.
            CNativeTVApp app(std::move(parts));
            // Start-up succeeds even when the files are refused; the refusal shows in the messages
            // and in the step log.
            ASSERT_TRUE(
                app.InitInstance({"-gapcmd", "-nomodaldialogs", "-ref", c.reference, "-com", c.compare}));
            if (c.message) {
                EXPECT_EQ(shown->ShownIds(), std::vector<int>{c.message});
                EXPECT_FALSE(log.Has("open " + c.compare));
            } else {
                EXPECT_TRUE(shown->ShownIds().empty());
                EXPECT_TRUE(log.Has("open " + c.compare));
            }
            std::string name;
            // The reference name is set in the refused cases as well, and it is the bare file name
            // without its folder.
            app.FindTool("Gap Analysis ...")->GetReferenceFileName(name);
            EXPECT_EQ(name, std::filesystem::path(c.reference).filename().string());
        }
        uiSetMessageSink(std::move(previous));
    }
}

TEST(GapInputs, OnlyModelStlAndExchangeFilesAreTaken) {
    // Upper and lower case are treated alike, and a folder in front of the name makes no
    // difference.
    for (const char* path : {"a.tv", "a.TV", "b/c.stl", "x.STL", "e.tvx", "E.TvX"})
        EXPECT_TRUE(gaIsGapInput(path)) << path;
    // The whole last extension counts: "a.tvr" is not taken for starting with tv, "a.tv.bak" ends
    // in bak, and "stl" without a dot has no extension.
    for (const char* path : {"a.CATPart", "a.model", "a.prt", "a.prt.3", "a.tvr", "a", "a.tv.bak", "stl"})
        EXPECT_FALSE(gaIsGapInput(path)) << path;
}

} // namespace
