// The 2D section tool without a window: profile thickness of analytic walls by ray and rolling circle,
// the zero rule of the range, the display option re-colouring without a new run, the method dialog's
// choice reaching the run, the profile edges in their band colours, edge names, and the dumps of a
// hand-made profile.
#include "Sec2DDoc.h"
#include "Sec2DProfiles.h"
#include "Sec2DTool.h"
#include "Sec2DView.h"

#include "CNativeTVApp.h"
#include "Sec3DDoc.h"
#include "Sec3DTool.h"
#include "tvOptionsSheet.h"
#include "CNativeTVDoc.h"
#include "tckTestCamera.h"
#include "tvToolFixture.h"
#include "tvToolTestParts.h"
#include "uiTempConfig.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvMethodDialog.h"
#include "tvMethodDialogWnd.h"
#include "tvPanelDlgCalculateMethod.h"
#include "tvPanelDlgColorBand.h"

#include "hvpexEdge.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"
#include "hvpexTestSolids.h"
#include "uiMessageSink.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Common ground for the tests below: an application holding the Section 2D tool, a model document
// with a path name, and helpers that lead from a solid to a measured section. Bodies have to be
// added before Cut, because Cut measures straight away and works on what the library holds at that
// moment.
class Sec2DFixture : public tvToolFixture<tckTestView> {
protected:
    Sec2DFixture() : tvToolFixture(tvToolSlot::Section2D, tvToolOf<Sec2DTool>()) {}
    void SetUp() override {
        tvToolFixture::SetUp();
        m_doc.SetPathName("part.tv");
    }
    // The new body goes in at index GetBodyCount(), so bodies keep the order in which a test adds
    // them, and the first one is body 0 in edge names.
    hvpexLibBody* AddBody(const hvpexTest::Soup& soup) {
        hvpexLibrary* library = m_doc.GetLibrary();
        hvpexLibBody* body = library->AddBody(library->GetBodyCount(), nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, soup);
        return body;
    }
    // The model document is made the frame's active document before the tool is asked for its
    // active section document. Cut comes through here on each call, so a test that cuts repeatedly
    // should use the pointer of its latest Cut.
    Sec2DDoc* Open() {
        m_app->CreateToolDocs(&m_doc);
        m_frame->activeDocument = &m_doc;
        return static_cast<Sec2DDoc*>(Tool()->GetActiveDoc());
    }
    qmMetaTool* Tool() const { return m_app->FindTool("Section 2D"); }
    void Start() { m_app->StartTool(Tool(), Sec2DTool::kCmdStart); }
    // Cuts with the plane kind and computes with the method (0 ray, 1 rolling circle).
    Sec2DDoc* Cut(int planeKind, int method) {
        // The tool is started before the plane panel is used, and the method is set before
        // Calculate so that the run reads it. Writing m_method is a plain assignment that starts
        // nothing by itself; the measurement comes from Calculate.
        Sec2DDoc* doc = Open();
        Start();
        doc->GetMethodDialog()->m_method = method;
        doc->GetSectionPlanePanel()->SelectPlaneKind(planeKind);
        doc->GetSectionPlanePanel()->Calculate();
        return doc;
    }
};

TEST_F(Sec2DFixture, PlateProfileReadsItsThicknessByRayAndByRollingCircle) {
    const double t = 2.0;
    AddBody(hvpexTest::BoxPlate(20, 20, t, 4, 4));
    for (int method : {0, 1}) {
        SCOPED_TRACE(method == 0 ? "ray" : "rolling circle");
        Sec2DDoc* doc = Cut(tvCmdPlaneYZ, method);
        ASSERT_TRUE(doc->HasResults());
        // The operation code is not the method index: method 0 (ray) gives code 0, method 1
        // (rolling circle) gives code 2.
        EXPECT_EQ(doc->GetOperationCode(), method == 0 ? 0 : 2);
        // The long sides of the 20 x 2 profile, away from its ends, are t across.
        int checked = 0;
        Sec2DForEachEdge(doc->GetLibrary(),
                         [&](const Sec2DEdgeName&, hvpexSectionFace*, hvpexLoop*, hvpexEdge* edge) {
                             hvpexVec3 m;
                             edge->GetMidPoint(m);
                             // In the YZ cut y runs along the profile and z across it. A midpoint
                             // at z = 0 or z = t belongs to a long side, while edges of the short
                             // ends have their midpoints strictly between those values.
                             const bool onSide = std::fabs(m.z) < 1e-6 || std::fabs(m.z - t) < 1e-6;
                             // With t = 2, midpoints with y from 4 to 16 are checked. A circle of
                             // diameter 2 touching a long side needs a free length of 1 on either
                             // side of its contact point, so closer to an end the reading would no
                             // longer be the wall.
                             if (!onSide || m.y < 2 * t || m.y > 20 - 2 * t) return;
                             ++checked;
                             EXPECT_NEAR(edge->GetThickness(), t, 1e-6) << m.y << " " << m.z;
                             EXPECT_NEAR(edge->GetDisplayValue(), t, 1e-6);
                         });
        // The checks sit inside the callback, so a profile with no matching edges would pass
        // without testing anything. The count rules that out.
        EXPECT_GT(checked, 8);
        // Across the 20-long profile from its ends: no wall is longer.
        double lo = 0, hi = 0;
        doc->GetRange(lo, hi);
        EXPECT_LE(hi, 20.0 + 1e-6);
        // The analysis has to end before the next round, because starting the tool while it is
        // running brings up a message instead of a fresh start. ClearResults then drops this
        // round's section, so the second method cannot be judged by readings of the first.
        doc->EndAnalysis();
        doc->ClearResults();
    }
}

TEST_F(Sec2DFixture, TubeSectionGivesTheWallOnOuterAndInnerLoopsByRayAndByRollingCircle) {
    // The inscribed circle of the annulus touches both walls: its diameter is the wall, R - r.
    const double R = 10.0, r = 8.0;
    const int segments = 96;
    AddBody(hvpexTest::Tube(R, r, 20.0, segments, 4));
    // Polygon accuracy: the flats lie R cos(pi / n) from the axis.
    const double tol = R * (1.0 - std::cos(3.14159265358979 / segments)) + 1e-3;
    for (int method : {0, 1}) {
        SCOPED_TRACE(method == 0 ? "ray" : "rolling circle");
        Sec2DDoc* doc = Cut(tvCmdPlaneXY, method);
        ASSERT_TRUE(doc->HasResults());
        int outer = 0, inner = 0;
        // Loop index 0 is the outer loop and higher indices are inner loops. Counting them apart
        // shows that both walls of the annulus were visited, not just one of them.
        Sec2DForEachEdge(doc->GetLibrary(),
                         [&](const Sec2DEdgeName& name, hvpexSectionFace*, hvpexLoop*, hvpexEdge* edge) {
                             (name.loop == 0 ? outer : inner)++;
                             // For 96 segments tol is 10 * (1 - cos(pi / 96)) + 0.001, about
                             // 0.0064, against a wall of 2.
                             EXPECT_NEAR(edge->GetThickness(), R - r, tol) << name.loop << " " << name.edge;
                         });
        EXPECT_GT(outer, 0);
        EXPECT_GT(inner, 0);
        double lo = 0, hi = 0;
        doc->GetRange(lo, hi);
        // With each edge reading the same wall, the lower end, the upper end and the average of
        // the range have to coincide within the tolerance.
        EXPECT_NEAR(lo, R - r, tol);
        EXPECT_NEAR(hi, R - r, tol);
        EXPECT_NEAR(doc->GetAverage(), R - r, tol);
        doc->EndAnalysis();
        doc->ClearResults();
    }
}

TEST_F(Sec2DFixture, OnlyTheDisplayOptionChangedRecoloursWithoutANewRun) {
    AddBody(hvpexTest::BoxPlate(20, 20, 2.0, 4, 4));
    // Method 1 is used here because the second half of the test compares the display value with
    // the contact distance of the rolling circle.
    Sec2DDoc* doc = Cut(tvCmdPlaneYZ, 1);
    ASSERT_TRUE(doc->HasResults());
    // The run counter is the evidence in this test: it must stand still when the display option
    // changes and go up when the method changes.
    const int runs = doc->GetComputeCount();
    hvpexEdge* first = nullptr;
    Sec2DForEachEdge(doc->GetLibrary(),
                     [&](const Sec2DEdgeName&, hvpexSectionFace*, hvpexLoop*, hvpexEdge* e) {
                         // An edge with a positive thickness is picked so that the comparisons
                         // below rest on a measured value, not on the mark of an unmeasured edge.
                         if (!first && e->GetThickness() > 0) first = e;
                     });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDisplayValue(), first->GetThickness());
    doc->GetMethodDialog()->m_displayOption = 1;
    // The pair (1, 0) matches the method and option as they were before the edit, while the dialog
    // already holds method 1 and option 1. Only the option differs, so the display values are
    // rewritten and no run starts.
    doc->OnMethodDialogOk(1, 0);
    EXPECT_EQ(doc->GetComputeCount(), runs);
    // The edge pointer taken before the change is read again here, which works because the profile
    // was not cut anew. It is not used after the method change below, where a new run takes place.
    EXPECT_EQ(first->GetDisplayValue(), first->GetContactDistance());
    // A changed method computes again.
    doc->GetMethodDialog()->m_method = 0;
    // Now the pair (1, 1) stands against method 0 and option 1 in the dialog, so the method
    // differs and the section is measured again.
    doc->OnMethodDialogOk(1, 1);
    EXPECT_GT(doc->GetComputeCount(), runs);
}

// Runs `act` on the method dialog's window once it is open.
void WhenMethodDialogOpens(Sec2DDoc* doc, std::function<void(tvMethodDialogWnd&)> act) {
    auto* dialog = dynamic_cast<tvMethodDialog*>(doc->GetMethodDialog());
    // ASSERT_NE needs a function returning void, and on failure it leaves this helper, not the
    // calling test.
    ASSERT_NE(dialog, nullptr);
    // The zero timer fires once an event loop runs, which is the dialog's own loop while it is
    // open. The helper must therefore be called before the action that opens the dialog, and act
    // has to close the window so that the action can return. Both captures are by value because
    // this function has returned by the time the timer fires.
    QTimer::singleShot(0, [dialog, act] {
        if (dialog->GetWindow()) act(*dialog->GetWindow());
    });
}

TEST_F(Sec2DFixture, TheMethodDialogsChoiceReachesTheRun) {
    // A 20 x 2 profile: a ray from an end runs the whole length, a circle there fits the wall of 2.
    AddBody(hvpexTest::BoxPlate(20, 20, 2.0, 4, 4));
    Sec2DDoc* doc = Cut(tvCmdPlaneYZ, 0);
    ASSERT_TRUE(doc->HasResults());
    double lo = 0, hi = 0;
    doc->GetRange(lo, hi);
    // The upper end of the ray range is the length of the profile, read from its short ends. The
    // rolling circle later brings it down to 2, which makes the change of method visible in the
    // results.
    EXPECT_NEAR(hi, 20.0, 1e-3);
    auto* panel = dynamic_cast<tvPanelDlgCalculateMethod*>(doc->GetMethodPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CaptionLabel()->text(), "Ray Method");
    const int runs = doc->GetComputeCount();

    // The hot key opens the dialog; Cancel changes nothing.
    WhenMethodDialogOpens(doc, [](tvMethodDialogWnd& w) {
        EXPECT_EQ(w.windowTitle(), "2D Thickness at Section");
        // Calculate is disabled as long as nothing has been changed in the window.
        EXPECT_FALSE(w.CalculateButton()->isEnabled());
        // The sphere button is clicked before rejecting, so the test covers a choice that was made
        // and then thrown away, not merely an untouched dialog.
        w.SphereButton()->click();
        w.reject();
    });
    // This call returns after the prepared callback has rejected the window, so the checks that
    // follow see the state after Cancel.
    doc->OnToolCommand(32806);
    EXPECT_EQ(doc->GetComputeCount(), runs);
    EXPECT_EQ(doc->GetOperationCode(), 0);

    // "Change", "Sphere Method", "Calculate": the section is measured again by rolling circles.
    WhenMethodDialogOpens(doc, [](tvMethodDialogWnd& w) {
        // The order matters: QPushButton::click() does nothing on a disabled button, and Calculate
        // starts out disabled. Choosing the sphere method first is what makes the second click
        // count.
        w.SphereButton()->click();
        w.CalculateButton()->click();
    });
    // The panel's button leads to the same dialog as the command above, and the run is finished
    // when click() returns.
    panel->ChangeButton()->click();
    EXPECT_GT(doc->GetComputeCount(), runs);
    EXPECT_EQ(doc->GetOperationCode(), 2);
    // The caption follows the method that was run, so it changes together with the operation code.
    EXPECT_EQ(panel->CaptionLabel()->text(), "Sphere Method (Diameter)");
    ASSERT_TRUE(doc->HasResults());
    doc->GetRange(lo, hi);
    EXPECT_NEAR(hi, 2.0, 1e-3);
}

TEST_F(Sec2DFixture, ProfileEdgesTakeTheColourOfTheirBand) {
    // Cut along its axis, the tube shows two 2 x 20 wall strips (2 cos(pi / 50) across, between flats):
    // rays read that across the sides and 20 along the strip from its ends, each in a band of its own.
    AddBody(hvpexTest::Tube(10.0, 8.0, 20.0, 50, 4));
    // Rays are used because they give two well separated readings on this profile; the two colours
    // can then be told apart by value alone.
    Sec2DDoc* doc = Cut(tvCmdPlaneYZ, 0);
    ASSERT_TRUE(doc->HasResults());
    auto* band = dynamic_cast<tvPanelDlgColorBand*>(doc->GetColorBandPanel());
    ASSERT_NE(band, nullptr);
    {
        // As a choice in the list: the index set, then "activated".
        QComboBox* intervals = band->Intervals();
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal
        // is sent by hand after the index is set.
        intervals->setCurrentIndex(intervals->findText("2"));
        emit intervals->activated(intervals->currentIndex());
    }
    ASSERT_EQ(band->GetBandCount(), 2);
    ASSERT_TRUE(band->IsDiscrete());
    double lower = 0, split = 0, upper = 0;
    // The variable split is written twice, first as the upper end of band 0 and then as the lower
    // end of band 1. The check below reads the second value.
    band->GetBandRange(0, lower, split);
    band->GetBandRange(1, split, upper);
    const double wall = 2.0 * std::cos(3.14159265358979 / 50);
    // The wall is about 1.996, so a tolerance of 0.001 is fine enough to tell it from the nominal
    // 2.
    EXPECT_NEAR(lower, wall, 1e-3);
    // From four bands to two, the first boundaries stay (the band rule): the split is the old second one.
    EXPECT_NEAR(split, wall + 0.25 * (20.0 - wall), 1e-3);
    // Four equal bands from 1.996 to 20 have inner boundaries near 6.497, 10.998 and 15.499. With
    // two bands the split stays at 6.497 and the upper band reaches from there to 20.
    EXPECT_NEAR(upper, 20.0, 1e-3);
    // The panel gives colours as 0 to 255 per channel and the colorizer gives floats from 0 to 1,
    // so they are divided by 255 before being compared.
    float colours[2][3];
    for (int b = 0; b < 2; ++b) {
        double rgb[3];
        band->GetBandColor(b, rgb);
        for (int k = 0; k < 3; ++k)
            colours[b][k] = static_cast<float>(rgb[k] / 255.0);
    }
    // If the bands shared a colour, the edge checks below could not tell a right band from a wrong
    // one.
    ASSERT_FALSE(colours[0][0] == colours[1][0] && colours[0][1] == colours[1][1] &&
                 colours[0][2] == colours[1][2]);

    auto* view = static_cast<Sec2DView*>(doc->GetView(0));
    ASSERT_TRUE(view->HasResultsFlag());
    // The colorizer is taken after the change to two bands, so that its colours belong to the same
    // bands as the ones just read from the panel.
    const Sec2DEdgeColorizer colorizer(view->Coloring());
    int counted[2] = {0, 0};
    Sec2DForEachEdge(doc->GetLibrary(),
                     [&](const Sec2DEdgeName& name, hvpexSectionFace*, hvpexLoop* loop, hvpexEdge* edge) {
                         const double v = edge->GetDisplayValue();
                         // The readings form two groups, 1.996 across the strip and 20 along it.
                         // The trailing underscore is there because long is a keyword.
                         const bool thin = std::fabs(v - wall) < 1e-3, long_ = std::fabs(v - 20.0) < 1e-3;
                         // Inside the lambda a failed ASSERT leaves this one callback; the walk
                         // goes on with the next edge.
                         ASSERT_TRUE(thin || long_) << v;
                         const int b = thin ? 0 : 1;
                         ++counted[b];
                         float start[3], end[3];
                         colorizer.Colors(*loop, name.edge, start, end);
                         for (int k = 0; k < 3; ++k) {
                             // In discrete mode an edge has one flat colour, so its start and end
                             // must both equal the band's colour, with no blend between them.
                             EXPECT_FLOAT_EQ(start[k], colours[b][k]) << v;
                             EXPECT_FLOAT_EQ(end[k], colours[b][k]) << v;
                         }
                     });
    // Both bands must have been met, otherwise one of the two colours would have gone unchecked.
    EXPECT_GT(counted[0], 0);
    EXPECT_GT(counted[1], 0);

    // Without results in the view, every edge is the no-result grey.
    view->SetHasResults(false);
    float start[3], end[3];
    // A new colorizer is made from Coloring() once the flag is off; the earlier one was built
    // while the view still had results.
    Sec2DEdgeColorizer(view->Coloring())
        .Colors(*Sec2DLoopOf(doc->GetLibrary()->GetBody(0)->GetSectionFace(0), 0), 0, start, end);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(start[k], kSec2DGrey);
}

TEST_F(Sec2DFixture, StartWithoutModelOrTwiceIsReported) {
    // At this point Open has not run, so no document has been made active and the start ends in a
    // message.
    m_app->StartTool(Tool(), Sec2DTool::kCmdStart);
    EXPECT_EQ(m_sink->ShownIds().back(), 61555);
    AddBody(hvpexTest::BoxPlate(10, 10, 2));
    Open();
    Start();
    Start();
    // The sink collects the ids of the messages shown, and back() is the latest. The first Start
    // opens the analysis and the second one, finding it running, brings up 61556.
    EXPECT_EQ(m_sink->ShownIds().back(), 61556);
}

// One body with one section face: an outer square of side 4 and one inner square of side 2.
struct HandProfile {
    // The two loops carry ids 7 and 8 although their indices are 0 and 1, so a dump that printed
    // an index in place of an id would show up in the golden texts.
    HandProfile() {
        body = library.AddBody(0, nullptr, nullptr, 1.0);
        hvpexSectionFace* face = body->AddSectionFace();
        // Both squares run in the same direction, from (a, a) by way of (b, a). What makes one
        // outer and the other inner is the call that adds it to the face, not its winding.
        auto square = [](double a, double b, int id) {
            auto* loop = new hvpexLoop;
            loop->AppendPoint({a, a, 0});
            loop->AppendPoint({b, a, 0});
            loop->AppendPoint({b, b, 0});
            loop->AppendPoint({a, b, 0});
            loop->SetId(id);
            // The edges are built from the points, so this comes after the last AppendPoint and
            // before GetEdge is used below.
            loop->BuildEdges();
            return loop;
        };
        hvpexLoop* outer = square(0, 4, 7);
        hvpexLoop* inner = square(1, 3, 8);
        // The values are chosen for the zero rule: the outer loop has a zero and a negative value
        // beside two good ones, and the inner loop has a zero beside three good ones.
        const double outerValues[4] = {1.0, 0.0, 1.5, -1.0}, innerValues[4] = {0.0, 0.5, 0.5, 0.5};
        for (int e = 0; e < 4; ++e) {
            outer->GetEdge(e)->SetThickness(outerValues[e]);
            outer->GetEdge(e)->SetDisplayValue(outerValues[e]);
            inner->GetEdge(e)->SetThickness(innerValues[e]);
            inner->GetEdge(e)->SetDisplayValue(innerValues[e]);
        }
        face->SetOuterLoop(outer);
        face->AddInnerLoop(inner);
    }
    hvpexLibrary library;
    hvpexLibBody* body;
};

TEST(Sec2DProfiles, AZeroCountsOnAnInnerLoopButNotOnAnOuterOne) {
    HandProfile p;
    const Sec2DStats stats = Sec2DComputeStats(&p.library);
    // Outer: 1.0 and 1.5 (0 and -1 left out); inner: 0, 0.5, 0.5, 0.5.
    EXPECT_EQ(stats.count, 6);
    // The minimum is the inner loop's zero. The sum is 1.0 + 1.5 + 0 + 3 * 0.5 = 4 over six
    // values, so counting the outer zero, or dropping the inner one, would change the average.
    EXPECT_DOUBLE_EQ(stats.min, 0.0);
    EXPECT_DOUBLE_EQ(stats.max, 1.5);
    EXPECT_DOUBLE_EQ(stats.average, 4.0 / 6.0);
}

TEST(Sec2DProfiles, EveryEdgeIsFoundAgainByItsFourIndices) {
    HandProfile p;
    int n = 0;
    Sec2DForEachEdge(&p.library, [&](const Sec2DEdgeName& name, hvpexSectionFace*, hvpexLoop*, hvpexEdge* e) {
        ++n;
        EXPECT_EQ(Sec2DFindEdge(&p.library, name), e);
    });
    // Two loops of four edges each; the count shows that the walk reached both of them.
    EXPECT_EQ(n, 8);
    // Each name has exactly one index out of range: body, face, loop or edge one past its end,
    // then a negative body and a negative loop. Loop 2 is past the end because index 0 is the
    // outer loop and 1 the only inner one.
    for (const Sec2DEdgeName& bad :
         {Sec2DEdgeName{1, 0, 0, 0}, Sec2DEdgeName{0, 1, 0, 0}, Sec2DEdgeName{0, 0, 2, 0},
          Sec2DEdgeName{0, 0, 0, 4}, Sec2DEdgeName{-1, 0, 0, 0}, Sec2DEdgeName{0, 0, -1, 0}})
        EXPECT_EQ(Sec2DFindEdge(&p.library, bad), nullptr);
}

std::string Dump(void (*write)(std::FILE*, const Sec2DDumpInput&, hvpexLibrary*), const Sec2DDumpInput& in,
                 hvpexLibrary* library) {
    char* text = nullptr;
    size_t size = 0;
    // The writers expect a FILE, so they are given a stream that grows a buffer in memory and no
    // file is needed.
    std::FILE* out = open_memstream(&text, &size);
    write(out, in, library);
    // With open_memstream the buffer and size are reliable after a flush or close, so the stream
    // is closed before the string is made. The buffer comes from malloc and remains ours to free.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
}

Sec2DDumpInput HandInput(const HandProfile& p) {
    Sec2DDumpInput in;
    in.operationCode = 0;
    in.plane.kindText = "XY Plane";
    // The second and third plane points are marked as not given, and the golden text accordingly
    // has a Point1 line but no lines for the other two.
    for (int k = 1; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            in.plane.points[k][i] = kSec3DNoPoint;
    in.plane.planePoint = {2, 2, 0};
    in.plane.planeNormal = {0, 0, 1};
    in.plane.resolutionText = "Fine";
    in.plane.unit = "mm";
    // The statistics come from the same profile that is dumped, so the summary lines can be
    // checked against the listed values. The cast is there because Sec2DComputeStats takes a
    // non-const library.
    in.stats = Sec2DComputeStats(const_cast<hvpexLibrary*>(&p.library));
    return in;
}

// The table lists all eight edges, unmeasured ones included. The valid count is 5, the positive
// values (1.0, 1.5 and three times 0.5), while the minimum of 0 and the average of 4 / 6 also take
// in the inner loop's zero. The two counting rules differ and the text pins both.
TEST(Sec2DProfiles, EdgeDumpGolden) {
    HandProfile p;
    const std::string h66(66, '-'), h64(64, '-');
    const std::string expected = "Method\t\t\t: Ray-Method\n"
                                 "Sphere Accuracy\t\t: 0.01000\n"
                                 "Plane Creation\t\t: XY Plane\n"
                                 "Point1\t\t\t: 0.000000\t0.000000\t0.000000\n"
                                 "Plane Point\t\t: 2.000000\t2.000000\t0.000000\n"
                                 "Plane Normal\t\t: 0.000000\t0.000000\t1.000000\n"
                                 "Profile Resolution\t: Fine\n"
                                 "\n" +
                                 h66 + "\nTabular value in mm \n" + h66 +
                                 "\nBodyID\tSecFaceID\tLoopID\t\tEdgeId\t\tThickness\n\n"
                                 "   0\t   0\t\t   7\t\t   0\t\t   1.00000\n"
                                 "   0\t   0\t\t   7\t\t   1\t\t   0.00000\n"
                                 "   0\t   0\t\t   7\t\t   2\t\t   1.50000\n"
                                 "   0\t   0\t\t   7\t\t   3\t\t  -1.00000\n"
                                 "   0\t   0\t\t   8\t\t   0\t\t   0.00000\n"
                                 "   0\t   0\t\t   8\t\t   1\t\t   0.50000\n"
                                 "   0\t   0\t\t   8\t\t   2\t\t   0.50000\n"
                                 "   0\t   0\t\t   8\t\t   3\t\t   0.50000\n" +
                                 h64 +
                                 "\n\n"
                                 "Total Edge Count\t\t: 8       \n"
                                 "Valid Thickness Edge Count\t: 5       \n"
                                 "Minimum Thickness\t\t:    0.00000 mm\n"
                                 "Maximum Thickness\t\t:    1.50000 mm\n"
                                 "Average Thickness\t\t:    0.66667 mm\n" +
                                 h64 + "\n";
    EXPECT_EQ(Dump(Sec2DWriteEdgeDump, HandInput(p), &p.library), expected);
}

// The figures per loop use positive values only, so the inner loop reads 0.5 as minimum and
// average with 3 valid edges, and the outer one averages (1.0 + 1.5) / 2 = 1.25. The section
// totals come from the statistics, where the inner zero counts, giving a minimum of 0 and an
// average of 0.66667.
TEST(Sec2DProfiles, LoopDumpGolden) {
    HandProfile p;
    const std::string h61(61, '-');
    const std::string expected = "Section ID \t\t:   0\n" + h61 +
                                 "\n"
                                 "LoopID (Outer)\t\t:   7\n"
                                 "Min\t\t\t: 1.00000\n"
                                 "Max\t\t\t: 1.50000\n"
                                 "Avg\t\t\t: 1.25000\n"
                                 "Total Points\t\t:4\n"
                                 "Total Edges\t\t:4\n"
                                 "Valid\tEdges\t\t:2\n" +
                                 h61 + "\nTotal Inner Loops \t:   1\n" + h61 +
                                 "\n"
                                 "LoopID (Inner)\t\t:   8\n"
                                 "Min\t\t\t: 0.50000\n"
                                 "Max\t\t\t: 0.50000\n"
                                 "Avg\t\t\t: 0.50000\n"
                                 "Total Points\t\t:4\n"
                                 "Total Edges\t\t:4\n"
                                 "Valid\tEdges\t\t:3\n" +
                                 h61 + "\n\n" + h61 +
                                 "\n"
                                 "Min Thickness of the Sections\t\t\t: 0.00000 mm\n"
                                 "Max Thickness of the Sections\t\t\t: 1.50000 mm\n"
                                 "Avg Thickness of the Sections\t\t\t: 0.66667 mm\n"
                                 "Total Outer Loop Points on the Sections\t\t:       4\n"
                                 "Total Outer Loop Edges on the Sections\t\t:       4\n"
                                 "Total Valid Outer Loop Edges on the Sections\t:       2\n"
                                 "Total Inner Loop Points on the Sections\t\t:       4\n"
                                 "Total Inner Loop Edges on the Sections\t\t:       4\n"
                                 "Total Valid Inner Loop Edges on the Sections\t:       3\n" +
                                 h61 + "\n";
    EXPECT_EQ(Dump(Sec2DWriteLoopDump, HandInput(p), &p.library), expected);
}

} // namespace

TEST(SectionCriticalLimits, TheSectionToolsReadTheirRowsOfTheOptionsSheet) {
    uiTempConfig config;
    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    tvOptionsSheet* sheet = nullptr;
    tvAppParts parts = tvToolTestParts(&log, &frame, tvToolSlot::Section2D, tvToolOf<Sec2DTool>());
    tvPutTool(parts, tvToolSlot::Section3D, tvToolOf<Sec3DTool>());
    // The application takes ownership of the sheet, so the factory leaves a plain pointer behind
    // for the test. It is null until the factory has run and is good for as long as the
    // application keeps the sheet.
    parts.optionsSheet = [&sheet] {
        auto made = std::make_unique<tvOptionsSheet>(nullptr);
        sheet = made.get();
        return made;
    };
    CNativeTVApp app(std::move(parts));
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(sheet, nullptr);
    // Fills one row and sets its flag; a row whose flag is not set leaves a caller's limits alone.
    auto predefined = [&](int row, double lo, double hi) {
        tvColorBandRow r;
        r.predefined = 1;
        r.minValue = lo;
        r.maxValue = hi;
        sheet->ColorBand().SetRow(row, r);
    };
    predefined(2, 0.5, 1.5); // 2D sections by ray
    predefined(4, 2.0, 3.0); // 3D sections; row 3 (2D by rolling circle) stays without a range

    // The section documents are declared after this one and so are destroyed before it; the
    // destructor of Sec3DDoc still asks for the library.
    CNativeTVDoc document;
    Sec3DDoc section3d(&document, app.FindTool("Section Thickness"));
    // The value -7 lies outside the limits set above, so finding it afterwards means that the call
    // wrote nothing.
    double lo = -7, hi = -7;
    section3d.GetCriticalLimits(lo, hi);
    EXPECT_EQ(lo, 2.0);
    EXPECT_EQ(hi, 3.0);

    Sec2DDoc section2d(&document, app.FindTool("Section 2D"));
    // The method chooses the row: 0 reads row 2, and 1 reads row 3.
    section2d.GetMethodDialog()->m_method = 0;
    lo = hi = -7;
    section2d.GetCriticalLimits(lo, hi);
    EXPECT_EQ(lo, 0.5);
    EXPECT_EQ(hi, 1.5);
    section2d.GetMethodDialog()->m_method = 1; // untouched: its row has no range
    lo = hi = -7;
    section2d.GetCriticalLimits(lo, hi);
    EXPECT_EQ(lo, -7);
    EXPECT_EQ(hi, -7);
}
