/*
 * Runs the checker through its document on small generated bodies and compares thicknesses, run
 * records, kept results and messages. The usual path is AddBody, Open, Run, then queries on the
 * document or on the library's facets. EndAnalysis leaves the results with the library, and the
 * next start takes them back instead of measuring. RunRecord gives the text that runs append to,
 * which is matched against a pattern from RunBlockPattern. The progress view factory and the
 * message sink are replaced for some tests and put back within them.
 */
#include "tckFixture.h"

#include "tckResults.h"

#include "hvpexImpExp.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "tvProgressModel.h"
#include "uiMessageSink.h"

#include <cstring>
#include <regex>
#include <vector>

namespace {
constexpr double kTol = 1e-6;

// The record of one run: its block between the dashed rules, with the volatile numbers as patterns.
std::string RunBlockPattern(const std::string& path, const char* method, int triangles, const char* min,
                            const char* max, const char* avg, bool cancelled) {
    // The block is a regular expression, so brackets, dots and asterisks in its fixed text are
    // escaped. The path gets the same by replacement: $& is the matched character and a backslash
    // goes before it, so a.stl becomes a\.stl.
    std::string p = "\n--------------------\n"
                    "Date \\(mm/dd/yyyy\\): \\d+ / \\d+ / \\d{4} \n"
                    "Time: \\d+ : \\d+ : \\d+ \n"
                    "Tavrin Version: 2\\.4 SP4\n"
                    "Build Number: 4527\n"
                    "\n"
                    "Part Name: " +
                    std::regex_replace(path, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + " \n" +
                    method +
                    "\n"
                    "\nNumber of Triangles: " +
                    std::to_string(triangles) +
                    "\n"
                    "Processing Time \\(secs\\): \\d+\n";
    if (cancelled) p += "\\*\\*\\* Process CANCELLED\n";
    p += std::string("Session Time \\(secs\\): \\d+\n") + "Minimum thickness = " + min + " \n" +
         "Maximum thickness = " + max + " \n" + "Average thickness = " + avg + " \n" +
         "\n--------------------\n";
    return p;
}

// Cancels the run as soon as the measuring stage moves the bar.
class CancellingView : public tvProgressView {
public:
    explicit CancellingView(tvProgressDialogModel& model) : m_model(model) {}
    void Show() override {}
    // Bar moves in other stages pass without a cancel, so the run has got as far as measuring when
    // it is stopped.
    void PostBarUpdate() override {
        m_model.TakeBarPosition();
        if (m_model.Stage() == 3) m_model.Cancel();
    }
    void SetText(int, const std::string&) override {}
    void SetCaption(const std::string&) override {}

private:
    tvProgressDialogModel& m_model;
};
} // namespace

TEST_F(tckFixture, SlabByRayMethodGivesItsThicknessAndAppendsTheRunRecord) {
    // 10 x 10 slab of thickness 2: its broad faces measure 2, its sides 10 across.
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 4, 4), 0);
    tckDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    Run();
    ASSERT_TRUE(doc->IsRunning());
    ASSERT_TRUE(doc->AreResultsValid());
    hvpexLibBody* body = m_doc.GetLibrary()->GetBody(0);
    for (int f : {0, 1}) {
        hvpexLibFace* face = body->GetFace(f);
        for (int k = 0; k < face->GetFacetCount(); ++k)
            EXPECT_NEAR(face->GetFacet(k)->GetDisplayValue(), 2.0, kTol);
    }
    double min = -5, max = -5;
    doc->GetRange(min, max);
    EXPECT_NEAR(min, 2.0, kTol);
    EXPECT_NEAR(max, 10.0, kTol);
    // 64 broad facets of 2, 32 side facets of 10.
    EXPECT_NEAR(doc->GetAverage(), (64 * 2.0 + 32 * 10.0) / 96, 1e-9);
    EXPECT_NEAR(doc->GetAverageInRange(1.0, 3.0), 2.0, kTol);

    // A second run appends its block after the first.
    doc->EndAnalysis();
    EXPECT_EQ(m_doc.GetLibrary()->HasResults(0), 1);
    // Kept results would make the next start restore them and record nothing. Taking them out
    // first makes the second start a real run.
    m_doc.GetLibrary()->RestoreResults(0, nullptr, nullptr, 0.0);
    Run();
    // The 96 triangles are 4 x 4 cells of two on both broad faces, 64, and 4 cells of two on each
    // of four sides, 32. The average is 448 / 96 = 4.67.
    const std::string block =
        RunBlockPattern(m_doc.GetPathName(), "Method : Ray-Method", 96, "2.00", "10.00", "4.67", false);
    // regex_match has to cover the whole record, so two blocks and nothing else are accepted.
    EXPECT_TRUE(std::regex_match(RunRecord(), std::regex(block + block))) << RunRecord();
}

TEST_F(tckFixture, EndKeepsTheResultsAndTheNextStartRestoresThemWithoutMeasuring) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2), 0);
    tckDoc* doc = Open();
    Run();
    doc->EndAnalysis();
    EXPECT_FALSE(doc->IsRunning());
    EXPECT_FALSE(doc->HasResults());
    hvpexLibFacet* facet = m_doc.GetLibrary()->GetBody(0)->GetFace(1)->GetFacet(0);
    EXPECT_EQ(facet->GetThickness(), -1.0); // reset while kept
    // Taken after the first run and before the restart, so an equal record later shows that the
    // second start appended nothing.
    const std::string before = RunRecord();
    Run();
    EXPECT_TRUE(doc->IsRunning());
    EXPECT_NEAR(facet->GetDisplayValue(), 2.0, kTol);
    EXPECT_EQ(RunRecord(), before); // no run: nothing measured, nothing recorded
    // Restoring uses the kept results up: the library no longer holds them.
    EXPECT_EQ(m_doc.GetLibrary()->HasResults(0), 0);
}

TEST_F(tckFixture, CancelledRunRecordsTheCancelAndDropsTheResults) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 10, 10), 0);
    tckDoc* doc = Open();
    // The factory has to be in place before Run, which gets its progress view from it. Clearing it
    // afterwards keeps later runs from being cancelled too.
    tvSetProgressViewFactory([](tvProgressDialogModel& m) { return std::make_unique<CancellingView>(m); });
    Run();
    tvSetProgressViewFactory(nullptr);
    EXPECT_FALSE(doc->IsRunning());
    EXPECT_FALSE(doc->AreResultsValid());
    EXPECT_FALSE(doc->HasResults());
    EXPECT_EQ(m_doc.GetLibrary()->HasResults(0), 0); // nothing kept of a cancelled run
    // The triangle count is that of the whole body, 400 on the broad faces and 80 on the sides,
    // although measuring was broken off. With no results the range prints as -1.00 and the average
    // as 0.00.
    const std::string block =
        RunBlockPattern(m_doc.GetPathName(), "Method : Ray-Method", 480, "-1.00", "-1.00", "0.00", true);
    EXPECT_TRUE(std::regex_match(RunRecord(), std::regex(block))) << RunRecord();
}

TEST_F(tckFixture, TwoPartModelMeasuresEveryBodyByItsPosition) {
    // Body ids restart with every part of a model file: both bodies have id 0.
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2), 0);
    hvpexTest::Soup thick = hvpexTest::BoxPlate(10, 10, 3, 2, 2);
    for (auto& t : thick.triangles)
        for (hvpexVec3& p : t)
            p.x += 50.0;
    AddBody(thick, 0);
    tckDoc* doc = Open();
    Run();
    ASSERT_TRUE(doc->AreResultsValid());
    const double want[2] = {2.0, 3.0};
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        // Looked up by index, since id 0 would fit both bodies. Results mixed up between them
        // would show as 2 in place of 3.
        hvpexLibFace* top = m_doc.GetLibrary()->GetBody(b)->GetFace(1);
        for (int k = 0; k < top->GetFacetCount(); ++k)
            EXPECT_NEAR(top->GetFacet(k)->GetThickness(), want[b], kTol);
    }
}

namespace {
// What a method leaves in the facets, as the checker shows and filters them.
struct tckFacetState {
    double value, display, contact;
    int opposite, visited, edge, steep;
    double x, y, z; // the first corner
    // Compares member by member and without a tolerance, so even the smallest rounding difference
    // in a thickness or a coordinate counts as a change.
    bool operator==(const tckFacetState&) const = default;
};

std::vector<tckFacetState> FacetStates(hvpexLibBody* body) {
    std::vector<tckFacetState> out;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k) {
            hvpexLibFacet* f = body->GetFace(i)->GetFacet(k);
            // The corner is part of the state because a run scales the body up and back, and a
            // coordinate that returned slightly off would alter later measurements.
            const hvpexVec3& p = f->GetVertex(0)->Position();
            out.push_back({f->GetThickness(), f->GetDisplayValue(), f->GetContactDistance(),
                           f->GetOppositeFacet() ? f->GetOppositeFacet()->Id() : -1, f->IsVisited(),
                           f->GetEdgeFlag(), f->GetSteepFlag(), p.x, p.y, p.z});
        }
    return out;
}
} // namespace

// The checker measures one document by one method after another, and ends and starts again with kept
// results: the sphere's results come back bit for bit whatever was measured in between. The bracket is 2
// high, so every run measures it at ten times its size and scales it back.
TEST_F(tckFixture, MethodsOneAfterAnotherMeasureAsTheFirstRun) {
    hvpexLibBody* body =
        AddBody(hvpexTest::Prism({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 2.0, 0.5, 0.5), 0);
    tckDoc* doc = Open();
    tvSelectMethodDlg& dialog = *doc->GetMethodDialog();
    dialog.m_method = static_cast<int>(tvMethod::Sphere);
    dialog.m_ignoreEdges = 1;
    dialog.m_thresholdText = "1";
    Run();
    ASSERT_TRUE(doc->AreResultsValid());
    const std::vector<tckFacetState> first = FacetStates(body);
    // The order ends with the sphere, so the facets hold sphere results again when they are
    // compared with the first snapshot.
    const tvMethod order[] = {tvMethod::Ray, tvMethod::MultiRay, tvMethod::Sphere, tvMethod::Ray,
                              tvMethod::Sphere};
    for (tvMethod method : order) {
        dialog.m_method = static_cast<int>(method);
        ASSERT_EQ(doc->ApplyMethodChange(), 1);
    }
    EXPECT_TRUE(FacetStates(body) == first);
    doc->EndAnalysis();
    Run();
    ASSERT_TRUE(doc->IsRunning());
    EXPECT_EQ(FacetStates(body)[0].x, first[0].x);
    // After the restart the facets hold restored results. Switching to the ray method and back
    // makes the sphere measure afresh before the last comparison.
    dialog.m_method = static_cast<int>(tvMethod::Ray);
    ASSERT_EQ(doc->ApplyMethodChange(), 1);
    dialog.m_method = static_cast<int>(tvMethod::Sphere);
    ASSERT_EQ(doc->ApplyMethodChange(), 1);
    EXPECT_TRUE(FacetStates(body) == first);
}

TEST_F(tckFixture, ToolkitFailureIsReportedAndNotTakenAsResults) {
    // A body without facets has no valid grid.
    m_doc.GetLibrary()->AddBody(0, nullptr, nullptr, 1.0)->AddFace(0, 1);
    tckDoc* doc = Open();
    auto sink = std::make_unique<uiScriptedMessageSink>();
    // The sink itself is handed over to uiSetMessageSink. This pointer is kept to read what was
    // shown, so it may be used only while that sink is installed.
    uiScriptedMessageSink* messages = sink.get();
    auto previous = uiSetMessageSink(std::move(sink));
    Run();
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_NE(messages->Shown()[0].text.find(std::to_string(doc->GetLastCode())), std::string::npos);
    uiSetMessageSink(std::move(previous));
    EXPECT_NE(doc->GetLastCode(), 0);
    EXPECT_FALSE(doc->AreResultsValid());
    EXPECT_FALSE(doc->IsRunning());
    EXPECT_EQ(m_doc.GetLibrary()->HasResults(0), 0);
    // A failed run is still recorded, with the same code that the message and GetLastCode give.
    EXPECT_NE(RunRecord().find("Toolkit Result Code: " + std::to_string(doc->GetLastCode()) + "\n"),
              std::string::npos);
}

TEST_F(tckFixture, StartWithoutModelOrTwiceSaysWhy) {
    auto sink = std::make_unique<uiScriptedMessageSink>();
    uiScriptedMessageSink* messages = sink.get();
    auto previous = uiSetMessageSink(std::move(sink));
    // No model is open yet, which gives the first message, 61555. The call after Run finds the
    // checker running and gives 61556.
    static_cast<tckTool*>(Tool())->RunChecker();
    AddBody(hvpexTest::BoxPlate(4, 4, 1), 0);
    Open();
    Run();
    static_cast<tckTool*>(Tool())->RunChecker();
    EXPECT_EQ(messages->ShownIds(), (std::vector<int>{61555, 61556}));
    uiSetMessageSink(std::move(previous));
}

TEST_F(tckFixture, ToolRecordSurvivesExportAndImportByteForByte) {
    AddBody(hvpexTest::BoxPlate(4, 4, 1), 0);
    tckDoc* doc = Open();
    tvSelectMethodDlg& dialog = *doc->GetMethodDialog();
    dialog.m_displayOption = 1;
    dialog.m_ignoreEdges = 1;
    dialog.m_thresholdText = "0.75";
    hvpexImpExpData data;
    std::strcpy(data.main.analysisType, "ThicknessChecker");
    doc->WriteExportData(&data);
    EXPECT_EQ(data.tck->method, 1);
    EXPECT_EQ(data.tck->ignoreEdges, 1);
    EXPECT_STREQ(data.tck->threshold, "0.75");

    const std::string first = (m_folder / "a.tvx").string(), second = (m_folder / "b.tvx").string();
    ASSERT_EQ(m_doc.GetLibrary()->ExportFile(first.c_str(), &data), 1);
    hvpexLibrary other;
    hvpexImpExpData back;
    ASSERT_EQ(other.ImportFile(first.c_str(), &back), 1);
    EXPECT_EQ(back.tck->method, 1);
    EXPECT_EQ(back.tck->ignoreEdges, 1);
    // Compares the whole field, including the bytes after the terminator, which a string
    // comparison would not reach.
    EXPECT_EQ(std::memcmp(back.tck->threshold, data.tck->threshold, sizeof(data.tck->threshold)), 0);
    ASSERT_EQ(other.ExportFile(second.c_str(), &back), 1);
    auto bytes = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(first), bytes(second));

    // Read back into a document: the record's choices become the dialog's.
    dialog = tvSelectMethodDlg{};
    // The assignment above resets the document's own dialog, as dialog is a reference to it, so
    // the values checked next have to come from the record.
    doc->ReadImportData(&back);
    EXPECT_EQ(dialog.m_displayOption, 1);
    EXPECT_EQ(dialog.m_ignoreEdges, 1);
    EXPECT_EQ(dialog.m_thresholdText, "0.75");
}

TEST_F(tckFixture, ThresholdTextIsBoundedBothWays) {
    AddBody(hvpexTest::BoxPlate(4, 4, 1), 0);
    tckDoc* doc = Open();
    doc->GetMethodDialog()->m_thresholdText = "0.123456789012345678";
    hvpexImpExpData data;
    // Filling the field with x first shows that the export writes the terminator itself; without
    // one, the text would read on into the x.
    std::memset(data.tck->threshold, 'x', sizeof(data.tck->threshold));
    doc->WriteExportData(&data);
    EXPECT_EQ(std::string(data.tck->threshold), "0.123456789012"); // 14 characters and the terminator
    // A file's field without its terminator is read no further than the field's 14 characters.
    std::memset(data.tck->threshold, '7', sizeof(data.tck->threshold));
    doc->ReadImportData(&data);
    EXPECT_EQ(doc->GetMethodDialog()->m_thresholdText, std::string(14, '7'));
}
