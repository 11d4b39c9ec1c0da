// The 3D section tool on analytic plates: the measured section, the planes that miss, the kept and
// restored results, the text dump, the exchange-file record and the band areas.
#include "Sec3DColorBand.h"
#include "Sec3DDump.h"
#include "Sec3DFixture.h"
#include "Sec3DSectionFacets.h"
#include "Sec3DSectionMesh.h"
#include "Sec3DView.h"
#include "tvSectionStrings.h"

#include "hvpexImpExp.h"
#include "tvCriticalPanelFormView.h"
#include "tvCriticalRegion.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvExportResults.h"
#include "tvICriticalRegionList.h"
#include "tvIPanelDlgSectionPlane.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// The limits start beyond any thickness, so the first valid facet replaces both. With no valid
// facet they stay at 1e9 and -1e9 and sum / valid has no meaning, so check valid before using
// them.
struct Values {
    int total = 0, valid = 0;
    double min = 1e9, max = -1e9, sum = 0;
};

Values Collect(hvpexLibrary* library) {
    Values v;
    Sec3DForEachSectionFacet(library, [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet* f) {
        ++v.total;
        const double t = f->GetThickness();
        // A stored 0 or -1 is not a measurement: such a facet counts in total but leaves the
        // limits and the sum alone.
        if (t <= 0) return;
        ++v.valid;
        v.sum += t;
        v.min = std::min(v.min, t);
        v.max = std::max(v.max, t);
    });
    return v;
}

// The dump writes to a C stream, so it goes through a temporary file that the system deletes on
// close. The rewind between writing and reading is required, both to return to the start and
// because a stream must be repositioned before it changes direction.
std::string DumpText(const Sec3DDumpInput& input, hvpexLibrary* library) {
    std::FILE* f = std::tmpfile();
    Sec3DWriteDump(f, input, library);
    std::rewind(f);
    std::string text;
    char buffer[4096];
    size_t n;
    // Appending by n rather than by the buffer size keeps a last, partly filled block from adding
    // stale bytes; the buffer is not null-terminated.
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

} // namespace

// A section facet measures the distance from its centroid to the nearest wall of the model: for the box
// plate 10 x 10 x 2 the nearest of its six faces.
double NearestWall(const hvpexVec3& c) {
    // At (5, 5, 1) the distances are 5, 5, 5, 5, 1 and 1, giving 1. At (5, 0.3, 1) the side face
    // at y = 0 is nearest, giving 0.3.
    return std::min({c.x, 10 - c.x, c.y, 10 - c.y, c.z, 2 - c.z});
}

TEST_F(Sec3DFixture, PlateCutAcrossItsFacesMeasuresTheNearestWallDistance) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    Sec3DDoc* doc = Open();
    Start();
    ASSERT_TRUE(doc->IsRunning());
    tvIPanelDlgSectionPlane* panel = doc->GetSectionPlanePanel();
    ASSERT_NE(panel, nullptr);
    // The YZ plane is placed through the model's centre (5, 5, 1), as the dump header below
    // confirms, so the section is the 10 x 2 rectangle at x = 5.
    panel->SelectPlaneKind(tvCmdPlaneYZ);
    panel->Calculate();
    // The shown message ids are printed on failure, since they tell why the calculation gave
    // nothing.
    ASSERT_TRUE(doc->HasResults()) << testing::PrintToString(Ids());
    const Values v = Collect(doc->GetLibrary());
    ASSERT_GT(v.valid, 0);
    int checked = 0;
    Sec3DForEachSectionFacet(doc->GetLibrary(), [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet* f) {
        const double want = NearestWall(f->Centroid());
        // Values within the minimum thickness of a wall are stored as 0; the measuring point lies within
        // a fraction of the mesh size (0.04 % of the model radius, here 0.003) of the centroid.
        if (want > 1e-4) {
            EXPECT_NEAR(f->GetThickness(), want, 1e-3);
            ++checked;
        }
    });
    // Without this the loop above could pass by comparing nothing: more than half of the facets
    // must have been far enough from a wall to be checked.
    EXPECT_GT(checked, v.total / 2);
    EXPECT_LE(v.max, 1.0 + 1e-9); // half the plate's thickness at most
    EXPECT_GT(v.max, 0.9);
    double min = 0, max = 0;
    doc->GetRange(min, max);
    // The range must be stored thickness values unchanged, so it is compared exactly. The average
    // goes through a sum and a division and gets a rounding tolerance.
    EXPECT_EQ(min, v.min);
    EXPECT_EQ(max, v.max);
    EXPECT_NEAR(doc->GetAverage(), v.sum / v.valid, 1e-12);
    EXPECT_NEAR(doc->GetValueAt({5, 5, 1}), NearestWall({5, 5, 1}), 0.1);
    // Three colour components per facet, unmeasured ones included: the size follows total, not
    // valid.
    EXPECT_EQ(doc->GetFacetColors().size(), 3u * v.total);

    // The dump's figures agree with the facets.
    Sec3DDumpInput input;
    input.kindText = panel->GetPlaneKindText();
    // Marking the first coordinate is enough to call a point absent. This must come before
    // GetPlanePoints, which fills in the points the plane has; a YZ plane has one, so the expected
    // header holds a Point1 line and no others.
    input.points[1][0] = input.points[2][0] = kSec3DNoPoint;
    panel->GetPlanePoints(input.points[0], input.points[1], input.points[2]);
    panel->GetPlanePoint(input.planePoint);
    panel->GetPlaneNormal(input.planeNormal);
    input.resolutionText = panel->GetResolutionText();
    input.unit = "mm";
    const std::string text = DumpText(input, doc->GetLibrary());
    const std::string head = "Plane Creation\t\t: YZ Plane\n"
                             "Point1\t\t\t: 5.000000\t5.000000\t1.000000\n"
                             "Plane Point\t\t: 5.000000\t5.000000\t1.000000\n"
                             "Plane Normal\t\t: 1.000000\t0.000000\t0.000000\n"
                             "Profile Resolution\t: Medium\n\n" +
                             std::string(66, '-') + "\nTabular value in mm \n" + std::string(66, '-') +
                             "\nBodyID\tSecFaceID\tFacetId\t\tThickness\n\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    char tail[512];
    // The footer is formatted from the figures collected here, so the dump's own counting is
    // checked against a separate walk over the facets.
    std::snprintf(tail, sizeof(tail),
                  "\nTotal Triangle Count\t\t: %-8d\nValid Thickness Triangle Count\t: %-8d\n"
                  "Minimum Thickness\t\t: %10.5f mm\nMaximum Thickness\t\t: %10.5f mm\n"
                  "Average Thickness\t\t: %10.5f mm\n",
                  v.total, v.valid, v.min, v.max, v.sum / v.valid);
    EXPECT_NE(text.find(std::string(64, '-') + "\n" + tail + std::string(64, '-') + "\n"), std::string::npos)
        << text.substr(text.size() > 400 ? text.size() - 400 : 0);
    // One line per facet between the header and the footer.
    const size_t lines = std::count(text.begin() + head.size(), text.end(), '\n');
    // The 8 extra lines are two dashed rules, the blank line after the first rule and five
    // figures. A section of 100 facets therefore gives 108 line ends after the header.
    EXPECT_EQ(lines, static_cast<size_t>(v.total) + 8);
}

TEST_F(Sec3DFixture, APlaneThatMissesGives141AndOneThatCutsSomeBodiesMeasuresThose) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    // The second plate spans x = 20 to 30, so the whole model spans 0 to 30 and its centre falls
    // into the gap from 10 to 20.
    AddBody(Shifted(hvpexTest::BoxPlate(10, 10, 2, 2, 2), {20, 0, 0}));
    Sec3DDoc* doc = Open();
    Start();
    tvIPanelDlgSectionPlane* panel = doc->GetSectionPlanePanel();
    panel->SelectPlaneKind(tvCmdPlaneYZ); // x = 15, between the plates
    panel->Calculate();
    EXPECT_FALSE(doc->HasResults());
    EXPECT_EQ(Ids().back(), tvStrPlaneMissesModel);
    // A miss must also leave no section faces behind in the library, not just report that there
    // are no results.
    EXPECT_EQ(Collect(doc->GetLibrary()).total, 0);

    // From x = 15 a step of -10 puts the plane at x = 5, through the first plate and still clear
    // of the second.
    panel->MoveByStep(-10, {5, 5, 1});
    panel->Calculate();
    ASSERT_TRUE(doc->HasResults());
    EXPECT_GT(doc->GetLibrary()->GetBody(0)->GetSectionFaceCount(), 0);
    EXPECT_EQ(doc->GetLibrary()->GetBody(1)->GetSectionFaceCount(), 0);
    EXPECT_GT(Collect(doc->GetLibrary()).valid, 0);
}

TEST_F(Sec3DFixture, StartWithoutModelOrTwiceIsReported) {
    // This start comes before any body is added and before Open has made the tool documents.
    m_app->StartTool(Tool(), Sec3DTool::kCmdStart);
    EXPECT_EQ(Ids().back(), tvStrSec3DNoPart);
    AddBody(hvpexTest::BoxPlate(10, 10, 2));
    Open();
    Start();
    // No EndAnalysis lies between the two starts, so the second must be refused with a message.
    Start();
    EXPECT_EQ(Ids().back(), tvStrSec3DAlreadyRunning);
}

TEST_F(Sec3DFixture, EndThenRestartRestoresTheKeptSectionWithoutRecomputing) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    Sec3DDoc* doc = Open();
    Start();
    doc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneYZ);
    doc->GetSectionPlanePanel()->Calculate();
    ASSERT_TRUE(doc->HasResults());
    // Taken before EndAnalysis, which resets the facet values that this walk reads.
    const Values before = Collect(doc->GetLibrary());
    doc->EndAnalysis();
    EXPECT_FALSE(doc->IsRunning());
    // The kept result exists only between the end and the restart: the same query must be true
    // here and false once Start has taken the section back.
    EXPECT_TRUE(doc->GetLibrary()->HasResults(2));
    EXPECT_EQ(Collect(doc->GetLibrary()).valid, 0); // the kept snapshot reset the facets
    // Read after the end and compared after the restart: an unchanged count shows that the values
    // came from the kept section and not from a new calculation.
    const int computed = doc->GetResultCount();
    Start();
    ASSERT_TRUE(doc->HasResults());
    EXPECT_FALSE(doc->GetLibrary()->HasResults(2)); // taken back, not cut anew by a computation
    const Values after = Collect(doc->GetLibrary());
    EXPECT_EQ(after.total, before.total);
    EXPECT_EQ(after.valid, before.valid);
    EXPECT_DOUBLE_EQ(after.sum, before.sum);
    EXPECT_EQ(doc->GetResultCount(), computed);
    double min = 0, max = 0;
    doc->GetRange(min, max);
    EXPECT_EQ(max, before.max);
}

TEST_F(Sec3DFixture, ExportedSectionRecordReadsBack) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    Sec3DDoc* doc = Open();
    Start();
    doc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneXZ);
    doc->GetSectionPlanePanel()->SetResolutionPosition(3);
    doc->GetSectionPlanePanel()->Calculate();
    ASSERT_TRUE(doc->HasResults());
    const Values measured = Collect(doc->GetLibrary());
    const auto path =
        std::filesystem::temp_directory_path() / ("sec3d-" + std::to_string(::getpid()) + ".tvx");
    ASSERT_TRUE(tvExportResults(*m_app, path.string()));
    // A bare library with no document or tool behind it shows that the file alone carries the
    // section.
    hvpexLibrary reader;
    hvpexImpExpData data;
    ASSERT_EQ(reader.ImportFile(path.string().c_str(), &data), 1);
    std::filesystem::remove(path);
    EXPECT_STREQ(data.main.analysisType, "SectionThickness");
    EXPECT_EQ(data.section->plane.kind, 2);
    EXPECT_EQ(data.section->plane.resolution, 3);
    // The XZ plane passes through the plate's centre, so its point has y = 5, which a float holds
    // exactly.
    EXPECT_EQ(data.section->plane.point1[1], 5.0f);
    ASSERT_EQ(reader.GetBodyCount(), 1);
    // Compared exactly: the thickness must survive writing and reading without any rounding.
    EXPECT_EQ(Collect(&reader).max, measured.max);
}

TEST_F(Sec3DFixture, ProbeFindsTheSectionFacetUnderThePoint) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    Sec3DDoc* doc = Open();
    Start();
    // The XY plane at z = 1 lies inside the plate: the test camera looks along z.
    doc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneXY);
    doc->GetSectionPlanePanel()->Calculate();
    ASSERT_TRUE(doc->HasResults());
    auto* view = static_cast<Sec3DView*>(doc->GetView(0));
    // The view maps ten units to one model unit here, so 30, 40 becomes (3, 4), well inside the 10
    // x 10 plate.
    view->Probe(30, 40); // model (3, 4)
    ASSERT_NE(view->GetProbedFacet(), nullptr);
    hvpexVec3 p;
    double value = 0, second = 0;
    ASSERT_TRUE(view->GetProbedPoint(p, value, second));
    EXPECT_NEAR(p.z, 1.0, 1e-9);
    // A section facet carries one thickness; the probe reports -1 in place of a second value.
    EXPECT_EQ(second, -1.0);
    EXPECT_GT(value, 0.0);
    // Probing a miss after a hit shows that the earlier facet is dropped and not kept as the
    // probed one.
    view->Probe(500, 500); // off the plate
    EXPECT_EQ(view->GetProbedFacet(), nullptr);
}

TEST_F(Sec3DFixture, SectionArraysSkipUnmeasuredFacetsAndMakeNormalsPositive) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    Sec3DDoc* doc = Open();
    Start();
    doc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneYZ);
    doc->GetSectionPlanePanel()->Calculate();
    ASSERT_TRUE(doc->HasResults());
    hvpexLibFacet* skipped = nullptr;
    Sec3DForEachSectionFacet(doc->GetLibrary(), [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet* f) {
        // The walk visits every facet and cannot be stopped from here, so the first one is kept
        // and later ones are ignored.
        if (!skipped) skipped = f;
    });
    // A value of -1 marks the facet as unmeasured. Just this one may be missing from the mesh,
    // hence total - 1 below and not the count of valid facets.
    skipped->SetThickness(-1);
    Sec3DSectionMesh mesh;
    Sec3DColoring coloring;
    // The normal passed in points along -x on purpose: the arrays must hold it turned to +x, so no
    // component may be negative.
    Sec3DBuildSectionMesh(doc->GetLibrary(), coloring, {-1, 0, 0}, mesh);
    EXPECT_EQ(mesh.TriangleCount(), Collect(doc->GetLibrary()).total - 1);
    // Vertices are not shared between triangles: three corners of three coordinates make 9 floats
    // each.
    ASSERT_EQ(mesh.positions.size(), 9u * mesh.TriangleCount());
    for (size_t i = 0; i < mesh.normals.size(); ++i)
        EXPECT_GE(mesh.normals[i], 0.0f);
    EXPECT_EQ(mesh.colors[0], kSec3DGrey);
    // Colours take four floats per vertex, so index 3 is the first vertex's alpha.
    EXPECT_EQ(mesh.colors[3], 0.5f); // no results in this colouring: half alpha
    float rgb[3];
    Sec3DRampColor(0, 0, 1, rgb);
    EXPECT_GT(rgb[0], 0.7f); // red at the minimum
    EXPECT_LT(rgb[2], 0.1f);
}

TEST_F(Sec3DFixture, BandAreasCountEverySectionFacetInTheTotal) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    Sec3DDoc* doc = Open();
    Start();
    doc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneYZ);
    doc->GetSectionPlanePanel()->Calculate();
    ASSERT_TRUE(doc->HasResults());
    // The section is the plate's 10 x 2 cross-section; every value lies within 0 .. 1.
    auto Bands = [] {
        // Three records bound two bands, 0 to 0.5 and 0.5 to 1.5; the last one only closes the
        // second band. Each call returns fresh records, so the second computation does not start
        // from areas left by the first.
        std::vector<tvBandBoundary> b(3);
        b[0].value = 0;
        b[1].value = 0.5;
        b[2].value = 1.5;
        return b;
    };
    auto Sum = [](const std::vector<tvBandBoundary>& b) { return b[0].area + b[1].area + b[2].area; };
    std::vector<tvBandBoundary> bands = Bands();
    Sec3DColorBand colorBand;
    colorBand.ComputeBandAreas(*doc->GetLibrary(), bands);
    EXPECT_NEAR(colorBand.GetTotalArea(), 20.0, 1e-9);
    // The bands together must cover the full 10 x 2 = 20, so no measured facet may fall between
    // them or be counted twice.
    EXPECT_NEAR(Sum(bands), 20.0, 1e-9);
    EXPECT_GT(bands[0].area, 0.0);
    EXPECT_GT(bands[1].area, 0.0);
    EXPECT_EQ(bands[2].area, 0.0); // the last record opens no band
    // An unmeasured facet stays in the total, outside every band.
    hvpexLibFacet* first = nullptr;
    Sec3DForEachSectionFacet(doc->GetLibrary(), [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet* f) {
        if (!first) first = f;
    });
    // The area is what the bands must lose once the facet is unmeasured: their sum drops to 20 -
    // area while the total stays 20.
    const double area = first->GetArea();
    first->SetThickness(-1);
    std::vector<tvBandBoundary> again = Bands();
    colorBand.ComputeBandAreas(*doc->GetLibrary(), again);
    EXPECT_NEAR(colorBand.GetTotalArea(), 20.0, 1e-9);
    EXPECT_NEAR(Sum(again), 20.0 - area, 1e-9);
}

// A document whose toolkit runs fail (code -1) until it has been called `failures` times.
class FailingDoc : public Sec3DDoc {
public:
    FailingDoc(CNativeTVDoc* document, qmMetaTool* tool, int failures)
        : Sec3DDoc(document, tool), m_left(failures) {}
    // The normal of each attempt in call order, failed attempts included.
    std::vector<hvpexVec3> normals;

protected:
    // The normal is recorded before the failure is decided, so a failed attempt leaves a trace
    // too. With failures = 1 the first call sees 1 and returns -1, and the second sees 0 and runs
    // the real section. With failures = 2 both calls fail.
    int RunSection(const hvpexVec3& point, const hvpexVec3& normal, double meshSize) override {
        normals.push_back(normal);
        if (m_left-- > 0) return -1;
        return Sec3DDoc::RunSection(point, normal, meshSize);
    }

private:
    int m_left;
};

// One pass lets the reversed attempt succeed and the other makes it fail as well. Both must stop
// after two attempts and leave the panel on the reversed normal; they differ in the results and in
// the message shown.
TEST_F(Sec3DFixture, AFailedSectionIsRetriedOnceOnTheReversedNormal) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    Open();
    for (int failures : {1, 2}) {
        SCOPED_TRACE(failures);
        // Built directly on the shared document and started by its own StartAnalysis, because
        // Start would go to the document the tool made for itself.
        FailingDoc doc(&m_doc, Tool(), failures);
        doc.StartAnalysis();
        tvIPanelDlgSectionPlane* panel = doc.GetSectionPlanePanel();
        panel->SelectPlaneKind(tvCmdPlaneYZ);
        // Drops the messages from starting and choosing the plane, so that Ids holds just those of
        // the calculation.
        m_sink->Clear();
        panel->Calculate();
        ASSERT_EQ(doc.normals.size(), 2u);
        EXPECT_EQ(doc.normals[0], hvpexVec3(1, 0, 0));
        EXPECT_EQ(doc.normals[1], hvpexVec3(-1, 0, 0));
        hvpexVec3 n;
        ASSERT_TRUE(panel->GetPlaneNormal(n));
        EXPECT_EQ(n, hvpexVec3(-1, 0, 0)); // reversed once, whatever the second attempt gives
        EXPECT_EQ(doc.HasResults(), failures == 1);
        // A first failure that the retry makes good must stay silent: the message is due only when
        // both attempts fail.
        EXPECT_EQ(Ids(), failures == 1 ? std::vector<int>{} : std::vector<int>{tvStrSec3DCouldNotMesh});
        doc.EndAnalysis();
    }
}

TEST_F(Sec3DFixture, AnImportedSectionIsShownWithItsPlaneAndResolution) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
    Sec3DDoc* doc = Open();
    Start();
    doc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneXZ);
    // The resolution and plane are set before the export so that the import has something to
    // restore: position 1 has to come back as "Coarse" in the reader's panel.
    doc->GetSectionPlanePanel()->SetResolutionPosition(1);
    doc->GetSectionPlanePanel()->Calculate();
    ASSERT_TRUE(doc->HasResults());
    const Values measured = Collect(doc->GetLibrary());
    const auto path =
        std::filesystem::temp_directory_path() / ("sec3d-in-" + std::to_string(::getpid()) + ".tvx");
    ASSERT_TRUE(tvExportResults(*m_app, path.string()));

    CNativeTVDoc imported;
    hvpexImpExpData data;
    ASSERT_EQ(imported.GetLibrary()->ImportFile(path.string().c_str(), &data), 1);
    std::filesystem::remove(path);
    // A separate tool document on the imported model, so nothing it shows can come from the
    // document that made the section.
    Sec3DDoc reader(&imported, Tool());
    // The mode must be on while the record is read: applying the plane outside it clears the
    // results, and the imported section would be lost. It is switched off again straight after, as
    // the last part of the test relies on.
    m_app->SetImportMode(true); // as the program reads an exchange file
    reader.ReadImportData(&data);
    m_app->SetImportMode(false);
    EXPECT_TRUE(reader.HasResults());
    EXPECT_TRUE(reader.IsRunning());
    double min = 0, max = 0;
    reader.GetRange(min, max);
    EXPECT_EQ(max, measured.max);
    tvIPanelDlgSectionPlane* panel = reader.GetSectionPlanePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetPlaneKindText(), "XZ Plane");
    EXPECT_EQ(panel->GetResolutionText(), "Coarse");
    hvpexVec3 p, n;
    ASSERT_TRUE(panel->GetPlanePoint(p));
    ASSERT_TRUE(panel->GetPlaneNormal(n));
    EXPECT_NEAR(p.y, 5.0, 1e-6); // a point of the section's outer loop
    // The sign is left open because a normal taken from the section face may point to either side
    // of the plane.
    EXPECT_NEAR(std::fabs(n.y), 1.0, 1e-9);
    EXPECT_EQ(Collect(imported.GetLibrary()).max, measured.max);
    // Outside import mode the applied plane clears the results first: the plane is still taken from the
    // face as it was, not from a face already gone.
    panel->RestoreFromSection();
    ASSERT_TRUE(panel->GetPlanePoint(p));
    EXPECT_NEAR(p.y, 5.0, 1e-6);
    // The plane was recovered although applying it removed the section, so no facets remain.
    EXPECT_EQ(Collect(imported.GetLibrary()).total, 0);
    reader.EndAnalysis();
}

// The box plate's XZ section located below its maximum plus 1: every measured facet is in a region.
class Sec3DPlateRegions : public Sec3DFixture {
protected:
    void SetUp() override {
        Sec3DFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it must be asked
        // for here before the members it prepares are used.
        if (HasFatalFailure()) return;
        AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
        m_toolDoc = Open();
        Start();
        m_toolDoc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneXZ);
        m_toolDoc->GetSectionPlanePanel()->Calculate();
        ASSERT_TRUE(m_toolDoc->HasResults());
        m_panel = dynamic_cast<tvCriticalPanelFormView*>(Tool()->GetCriticalPanel(nullptr));
        ASSERT_NE(m_panel, nullptr);
        // The panel is refreshed after the calculation and before the limit is typed, and OnApply
        // then locates the regions with that limit.
        m_panel->Refresh();
        double min = 0, max = 0;
        m_toolDoc->GetRange(min, max);
        // Two decimals can move the limit by at most 0.005, far less than the added 1, so it stays
        // above the maximum: 0.98 gives "1.98".
        m_panel->GetFirstEdit()->setText(QString::number(max + 1.0, 'f', 2));
        m_panel->OnApply();
        // The list comes from the tool and not from a document. The import test reads this same
        // pointer after another document has become active.
        m_list = Tool()->GetCriticalRegionList();
        ASSERT_GT(m_list->GetCount(), 0);
        // Sizes are noted now because the tests replace the section and its regions and then
        // compare against them.
        for (int i = 0; i < m_list->GetCount(); ++i)
            m_sizes.push_back(m_list->GetAt(i)->Facets().size());
    }

    Sec3DDoc* m_toolDoc = nullptr;
    tvCriticalPanelFormView* m_panel = nullptr;
    tvICriticalRegionList* m_list = nullptr;
    std::vector<size_t> m_sizes; // facets per region, in list order
};

TEST_F(Sec3DPlateRegions, SectionRegionsTravelThroughTheSectionRecordOfTheExchangeFile) {
    Sec3DDoc* doc = m_toolDoc;
    tvICriticalRegionList* list = m_list;
    const std::vector<size_t>& sizes = m_sizes;
    const auto path =
        std::filesystem::temp_directory_path() / ("sec3d-regions-" + std::to_string(::getpid()) + ".tvx");
    ASSERT_TRUE(tvExportResults(*m_app, path.string()));
    // The first analysis ends before another document takes over the tool, so the regions found
    // later must come from the file.
    doc->EndAnalysis();

    CNativeTVDoc imported;
    hvpexImpExpData data;
    ASSERT_EQ(imported.GetLibrary()->ImportFile(path.string().c_str(), &data), 1);
    std::filesystem::remove(path);
    // Checks the regions in the file's record first, which separates a writing error from an error
    // in handing them to the tool.
    ASSERT_EQ(data.section->regions->regions.GetCount(), int(sizes.size()));
    m_app->CreateToolDocs(&imported);
    m_frame->activeDocument = &imported;
    auto* reader = static_cast<Sec3DDoc*>(Tool()->GetActiveDoc());
    m_app->SetImportMode(true);
    reader->ReadImportData(&data);
    m_app->SetImportMode(false);
    ASSERT_EQ(list->GetCount(), int(sizes.size()));
    for (int i = 0; i < list->GetCount(); ++i) {
        EXPECT_EQ(list->GetAt(i)->Facets().size(), sizes[size_t(i)]);
        ASSERT_NE(list->GetAt(i)->GetRepresentative(), nullptr);
        // Looking the id up in the reader must give the very same facet object: the regions have
        // to refer to the imported section's own facets, not to copies or to those of the first
        // document.
        EXPECT_EQ(reader->FindFacetById(list->GetAt(i)->GetRepresentative()->Id()),
                  list->GetAt(i)->GetRepresentative());
    }
    EXPECT_EQ(m_panel->GetListCtrl()->rowCount(), list->GetCount());
    reader->EndAnalysis();
    // The imported document is local and dies at the end of this test, so its tool documents are
    // removed and the frame is pointed back at the fixture's document first.
    m_app->RemoveToolDocs(&imported);
    m_frame->activeDocument = &m_doc;
}

TEST_F(Sec3DPlateRegions, RegionsFollowTheSectionWhenItIsCutAgainOrDroppedAndCutAgain) {
    Sec3DDoc* doc = m_toolDoc;
    tvICriticalRegionList* list = m_list;
    // The two ways a section is replaced: cut again over existing results, and cut again after the
    // results were dropped. They run in turn on the same document, so the second starts from what
    // the first left.
    const std::vector<size_t>& sizes = m_sizes;
    // Outside locate mode nothing finds the regions again: they must name facets of the section as it is.
    const std::function<void()> recuts[] = {[&] { doc->ComputeOnSection(); },
                                            [&] {
                                                doc->ClearResults();
                                                doc->ComputeOnSection();
                                            }};
    for (const auto& recut : recuts) {
        recut();
        ASSERT_TRUE(doc->HasResults());
        // Collected anew after each cut, since the facets of the previous section may no longer
        // exist.
        std::set<const hvpexLibFacet*> section;
        Sec3DForEachSectionFacet(m_doc.GetLibrary(), [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet* f) {
            section.insert(f);
        });
        // The same plane on the same plate must give the same regions in the same order, so the
        // sizes noted in SetUp still apply.
        ASSERT_EQ(list->GetCount(), int(sizes.size()));
        for (int i = 0; i < list->GetCount(); ++i) {
            EXPECT_EQ(list->GetAt(i)->Facets().size(), sizes[size_t(i)]);
            EXPECT_TRUE(section.count(list->GetAt(i)->GetRepresentative()));
            // Membership is tested by address alone, so a region left with a facet of the old
            // section fails here without that facet being read.
            for (const hvpexLibFacet* f : list->GetAt(i)->Facets())
                ASSERT_TRUE(section.count(f));
        }
    }
    doc->EndAnalysis();
}
