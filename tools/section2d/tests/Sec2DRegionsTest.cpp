// The 2D section tool's critical regions without a window: a rectangular tube with one thin wall gives
// regions of that wall's length on both loops, the regions follow the section when it is cut again, and
// they travel with the tool through the exchange file.
#include "Sec2DDoc.h"
#include "Sec2DTool.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "sec2dCriticalRegion.h"
#include "tckTestCamera.h"
#include "tvCriticalPanelFormView.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvExportResults.h"
#include "tvICriticalRegionList.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvToolFixture.h"

#include "hvpexEdge.h"
#include "hvpexGeometry.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

// A tube along z over the rectangle [0, w] x [0, h] with walls of the given thickness (left, right,
// bottom, top), from z = 0 to length, outward normals. Faces: 0 outer, 1 inner, 2 the ends.
hvpexTest::Soup RectangularTube(double w, double h, const double wall[4], double length) {
    const double x0 = wall[0], x1 = w - wall[1], y0 = wall[2], y1 = h - wall[3];
    const double px[4] = {0, w, w, 0}, py[4] = {0, 0, h, h};
    const double qx[4] = {x0, x1, x1, x0}, qy[4] = {y0, y0, y1, y1};
    hvpexTest::Soup s;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const hvpexVec3 a0(px[i], py[i], 0), b0(px[j], py[j], 0), a1(px[i], py[i], length),
            b1(px[j], py[j], length);
        const hvpexVec3 c0(qx[i], qy[i], 0), d0(qx[j], qy[j], 0), c1(qx[i], qy[i], length),
            d1(qx[j], qy[j], length);
        s.AddQuad(a0, b0, b1, a1, 0);
        s.AddQuad(d0, c0, c1, d1, 1);
        s.AddQuad(a1, b1, d1, c1, 2);
        s.AddQuad(b0, a0, c0, d0, 2);
    }
    return s;
}

class Sec2DRegions : public tvToolFixture<tckTestView> {
protected:
    Sec2DRegions() : tvToolFixture(tvToolSlot::Section2D, tvToolOf<Sec2DTool>()) {}
    void SetUp() override {
        tvToolFixture::SetUp();
        m_doc.SetPathName("tube.tv");
        const double wall[4] = {kThin, 3, 3, 3};
        hvpexLibrary* library = m_doc.GetLibrary();
        hvpexTest::FillBody(*library->AddBody(0, nullptr, nullptr, 1.0),
                            RectangularTube(kSide, kSide, wall, 10.0));
    }
    qmMetaTool* Tool() const { return m_app->FindTool("Section 2D"); }
    // Cut across the tube by the ray method.
    Sec2DDoc* Cut() {
        m_app->CreateToolDocs(&m_doc);
        m_frame->activeDocument = &m_doc;
        auto* doc = static_cast<Sec2DDoc*>(Tool()->GetActiveDoc());
        m_app->StartTool(Tool(), Sec2DTool::kCmdStart);
        doc->GetMethodDialog()->m_method = 0;
        doc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneXY);
        doc->GetSectionPlanePanel()->Calculate();
        return doc;
    }
    tvCriticalPanelFormView* Panel() const {
        return dynamic_cast<tvCriticalPanelFormView*>(Tool()->GetCriticalPanel(nullptr));
    }
    sec2dCriticalRegion* At(int i) const {
        return static_cast<sec2dCriticalRegion*>(Tool()->GetCriticalRegionList()->GetAt(i));
    }
    // Every row's texts, column by column.
    static std::vector<std::string> Rows(const tvCriticalRegionListCtrl& list) {
        std::vector<std::string> out;
        for (int r = 0; r < list.rowCount(); ++r)
            for (int c = 0; c <= tvCriticalRegionListCtrl::ColStatus; ++c)
                out.push_back(list.item(r, c) ? list.item(r, c)->text().toStdString() : "");
        return out;
    }

    static constexpr double kSide = 20.0, kThin = 1.0;
    // The thin wall's span between the thick walls across it.
    static constexpr double kThinSpan = kSide - 2 * 3.0;
};

} // namespace

TEST_F(Sec2DRegions, TheThinWallOfATubeIsOneRegionOnEachLoopOfItsLength) {
    Sec2DDoc* doc = Cut();
    ASSERT_TRUE(doc->HasResults());
    tvICriticalRegionList* list = Tool()->GetCriticalRegionList();
    ASSERT_NE(list, nullptr);
    list->FindBelow(2.0f);
    // The thin wall's outer and inner faces are one run of edges each; the loops do not touch.
    ASSERT_EQ(list->GetCount(), 2);
    double longest = 0.0;
    for (int i = 0; i < 2; ++i)
        for (hvpexEdge* e : At(i)->Edges())
            longest = std::max(longest, e->GetLength());
    std::vector<int> loops;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        loops.push_back(At(i)->GetLoop());
        // A run ends where an edge's measure leaves the thin wall: within an edge in all.
        EXPECT_NEAR(At(i)->GetArea(), kThinSpan, longest);
        EXPECT_NEAR(At(i)->GetMin(), kThin, 1e-3);
        EXPECT_LT(At(i)->GetMax(), 2.0f);
        for (hvpexEdge* e : At(i)->Edges()) {
            hvpexVec3 m;
            e->GetMidPoint(m);
            EXPECT_NEAR(m.x, At(i)->GetLoop() < 0 ? 0.0 : kThin, 1e-6);
        }
    }
    std::sort(loops.begin(), loops.end());
    EXPECT_EQ(loops, (std::vector<int>{-1, 0}));
    // Selected, a region gives the section plane's normal; it is located at its representative edge's
    // midpoint, facing across the wall in the plane.
    hvpexVec3 n, out(9, 9, 9), point, across;
    ASSERT_TRUE(doc->GetSectionPlanePanel()->GetPlaneNormal(n));
    At(0)->Select(out);
    EXPECT_TRUE(At(0)->IsSelected());
    EXPECT_EQ(out, n);
    At(0)->GetLocation(point, across);
    hvpexVec3 mid;
    At(0)->GetRepresentativeEdge()->GetMidPoint(mid);
    EXPECT_EQ(point, mid);
    EXPECT_NEAR(std::fabs(across.x), 1.0, 1e-9);
    EXPECT_NEAR(hvpexDot(across, n), 0.0, 1e-9);
    // The tolerance stays well below the span.
    EXPECT_LT(longest, 0.5);
    list->Clear();
}

TEST_F(Sec2DRegions, RegionsFollowTheSectionWhenTheToolStartsAgainOrCutsAgain) {
    Sec2DDoc* doc = Cut();
    ASSERT_TRUE(doc->HasResults());
    tvICriticalRegionList* list = Tool()->GetCriticalRegionList();
    list->FindBelow(2.0f);
    ASSERT_EQ(list->GetCount(), 2);
    std::vector<std::vector<tvEdgePlace>> places;
    for (int i = 0; i < 2; ++i)
        places.push_back(At(i)->Places());
    const auto check = [&] {
        ASSERT_EQ(list->GetCount(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(At(i)->Places(), places[size_t(i)]);
            for (size_t j = 0; j < At(i)->Edges().size(); ++j)
                EXPECT_EQ(At(i)->Edges()[j], tvResolveSectionEdge(doc->GetLibrary(), At(i)->Places()[j]));
            hvpexEdge* rep = At(i)->GetRepresentativeEdge();
            ASSERT_NE(rep, nullptr);
            EXPECT_NEAR(rep->GetDisplayValue(), kThin, 1e-3);
        }
    };
    // Ended, the section is kept as a snapshot; started again it is rebuilt from it.
    doc->EndAnalysis();
    m_app->StartTool(Tool(), Sec2DTool::kCmdStart);
    ASSERT_TRUE(doc->HasResults());
    check();
    // Computed again on the same plane: a new section, the same places.
    ASSERT_TRUE(doc->ComputeOnSection());
    check();
    list->Clear();
}

TEST_F(Sec2DRegions, RegionsTravelWithTheToolThroughTheExchangeFile) {
    Sec2DDoc* doc = Cut();
    ASSERT_TRUE(doc->HasResults());
    tvCriticalPanelFormView* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->Refresh();
    panel->GetFirstEdit()->setText("2");
    panel->OnApply();
    ASSERT_EQ(Tool()->GetCriticalRegionList()->GetCount(), 2);
    At(1)->SetComment("thin wall");
    panel->RefreshResults();
    const std::vector<std::string> rows = Rows(*panel->GetListCtrl());
    ASSERT_EQ(rows.size(), 10u);
    const auto path =
        std::filesystem::temp_directory_path() / ("sec2d-regions-" + std::to_string(::getpid()) + ".tvx");
    ASSERT_TRUE(tvExportResults(*m_app, path.string()));
    doc->EndAnalysis();

    CNativeTVDoc imported;
    hvpexImpExpData data;
    ASSERT_EQ(imported.GetLibrary()->ImportFile(path.string().c_str(), &data), 1);
    std::filesystem::remove(path);
    m_app->CreateToolDocs(&imported);
    m_frame->activeDocument = &imported;
    auto* reader = static_cast<Sec2DDoc*>(Tool()->GetActiveDoc());
    ASSERT_NE(reader, doc);
    m_app->SetImportMode(true);
    reader->ReadImportData(&data);
    m_app->SetImportMode(false);
    ASSERT_TRUE(reader->HasResults());
    EXPECT_EQ(Rows(*panel->GetListCtrl()), rows);
    EXPECT_EQ(panel->GetFirstEdit()->text().toStdString(), "2.00");
    ASSERT_EQ(Tool()->GetCriticalRegionList()->GetCount(), 2);
    for (int i = 0; i < 2; ++i)
        for (size_t j = 0; j < At(i)->Edges().size(); ++j)
            EXPECT_EQ(At(i)->Edges()[j], tvResolveSectionEdge(imported.GetLibrary(), At(i)->Places()[j]));
    EXPECT_EQ(At(1)->GetComment(), "thin wall");
    reader->EndAnalysis();
    m_app->RemoveToolDocs(&imported);
    m_frame->activeDocument = &m_doc;
}
