// Finding, merging, numbering, sorting and filtering regions on a plate whose quads carry chosen values.
#include "tvCriticalTestPlate.h"

#include "tckCriticalRegionList.h"
#include "tvCriticalRegion.h"
#include "tvCriticalRegionListFactory.h"

#include "hvpexImpExp.h"
#include "hvpexSectionFace.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class SortKeyGuard {
public:
    explicit SortKeyGuard(int key) : m_old(tvGetRegionSortKey()) { tvSetRegionSortKey(key); }
    ~SortKeyGuard() { tvSetRegionSortKey(m_old); }

private:
    int m_old;
};

std::vector<std::string> Titles(const tvICriticalRegionList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetAt(i)->GetTitle());
    return out;
}

double TotalArea(const tvICriticalRegionList& list) {
    double a = 0;
    for (int i = 0; i < list.GetCount(); ++i)
        a += list.GetAt(i)->GetArea();
    return a;
}

class tckRegionSearch : public tvCriticalPlate {
protected:
    tckCriticalRegionList m_list{&m_host};
};

// Top quads: columns 0-1 at 0.5 in rows 0-3 and 6-9 (two strips of area 8), columns 4-5 at 2
// (area 20), columns 8-9 at 4 (area 20); the rest 3.
double Bands(int face, int col, int row) {
    if (face != 1) return 3.0;
    if (col <= 1) return (row <= 3 || row >= 6) ? 0.5 : 3.0;
    if (col == 4 || col == 5) return 2.0;
    if (col >= 8) return 4.0;
    return 3.0;
}

} // namespace

TEST_F(tckRegionSearch, RangeKindsFindTheHandCountedPatches) {
    SetValues(Bands);
    struct Case {
        const char* name;
        int kind;
        float low, high;
        int regions;
        double area;
    };
    const Case cases[] = {
        {"below 1", 0, 1.0f, 0, 2, 16.0},
        {"above 3.5", 1, 3.5f, 0, 1, 20.0},
        {"between 1 and 2.5", 2, 1.0f, 2.5f, 1, 20.0},
        {"outside 1 and 3.5", 3, 1.0f, 3.5f, 3, 36.0},
        {"outside 2 and 2", 3, 2.0f, 2.0f, 3, 220.0},
        {"below 0.5", 0, 0.5f, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.Clear();
        switch (c.kind) {
        case 0:
            m_list.FindBelow(c.low);
            break;
        case 1:
            m_list.FindAbove(c.low);
            break;
        case 2:
            m_list.FindBetween(c.low, c.high);
            break;
        default:
            m_list.FindBelow(c.low);
            m_list.FindAbove(c.high);
        }
        EXPECT_EQ(m_list.GetCount(), c.regions);
        EXPECT_NEAR(TotalArea(m_list), c.area, 1e-9);
    }
}

TEST_F(tckRegionSearch, PatchesTouchingAtOneVertexFormOneRegion) {
    SetValues([](int face, int col, int row) {
        return face == 1 && col == row && (col == 2 || col == 3) ? 0.5 : 3.0;
    });
    m_list.FindBelow(1.0f);
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_NEAR(m_list.GetAt(0)->GetArea(), 2.0, 1e-9);
    EXPECT_EQ(m_list.GetAt(0)->GetFacetCount(), 4);
}

TEST_F(tckRegionSearch, SeedsAreStrictlyInsideTheLimitAndPositive) {
    const double atLimit = static_cast<double>(1.0f) - tvGetHalfUnitTolerance();
    struct Case {
        const char* name;
        double value;
        int regions;
    };
    const Case cases[] = {{"at cut - tol", atLimit, 0},
                          {"just below", atLimit - 1e-9, 1},
                          {"zero", 0.0, 0},
                          {"negative code", -1.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetValues(
            [&](int face, int col, int row) { return face == 1 && col == 5 && row == 5 ? c.value : 3.0; });
        m_list.Clear();
        m_list.FindBelow(1.0f);
        EXPECT_EQ(m_list.GetCount(), c.regions);
    }
}

TEST_F(tckRegionSearch, ExcludedFacetsNeverJoinARegion) {
    SetValues([](int face, int col, int row) { return face == 1 && col <= 2 && row == 0 ? 0.5 : 3.0; });
    // The middle quad's facets are set aside by the edge filter: the strip falls apart into two.
    hvpexLibFace* top = FaceById(1);
    for (int k = 0; k < top->GetFacetCount(); ++k) {
        hvpexLibFacet* f = top->GetFacet(k);
        if (f->Centroid().x > 1 && f->Centroid().x < 2 && f->Centroid().y < 1) f->SetVisited(1);
    }
    m_list.FindBelow(1.0f);
    EXPECT_EQ(m_list.GetCount(), 2);
    EXPECT_NEAR(TotalArea(m_list), 2.0, 1e-9);
    for (int k = 0; k < top->GetFacetCount(); ++k) { // the filter's marks stay as they were
        const hvpexVec3& c = top->GetFacet(k)->Centroid();
        EXPECT_EQ(top->GetFacet(k)->IsVisited() != 0, c.x > 1 && c.x < 2 && c.y < 1);
    }
}

TEST_F(tckRegionSearch, ASecondSearchContinuesTheNumberingAndTheMergeRenumbersByPosition) {
    SortKeyGuard key(-1);
    LinkOpposites([](const hvpexVec3& c) { return c.x > 4 && c.x < 6 && c.y < 2; });
    // First search: two strips below 1. Second search, above 3.5: a bottom patch (found first, face 0 comes
    // first), the top patch facing it, and a lone top patch with no facets across the wall.
    SetValues([](int face, int col, int row) {
        if (face == 1 && col <= 1 && (row <= 3 || row >= 6)) return 0.5;
        if ((face == 0 || face == 1) && col >= 4 && col <= 5 && row <= 1) return 4.0;
        if (face == 1 && col >= 8 && row >= 8) return 4.0 + 0.1 * col;
        return 3.0;
    });
    m_list.FindBelow(1.0f);
    EXPECT_EQ(Titles(m_list), (std::vector<std::string>{"Area.0", "Area.1"}));
    m_list.FindAbove(3.5f);
    // Area.2 (bottom) and Area.3 (top) merged into Area.2; the lone patch, made as Area.4, is Area.3 now.
    ASSERT_EQ(Titles(m_list), (std::vector<std::string>{"Area.0", "Area.1", "Area.2", "Area.3"}));
    EXPECT_NEAR(m_list.GetAt(2)->GetArea(), 8.0, 1e-9);
    EXPECT_NEAR(m_list.GetAt(3)->GetArea(), 4.0, 1e-9);
    EXPECT_FLOAT_EQ(m_list.GetAt(3)->GetMax(), 4.9f);
}

TEST_F(tckRegionSearch, RegionsOnTheSameFacePairMerge) {
    SortKeyGuard key(-1);
    LinkOpposites();
    SetValues([](int face, int col, int row) {
        return face == 1 && row == 5 && (col == 1 || col == 7) ? 0.5 : 3.0;
    });
    m_list.FindBelow(1.0f);
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_list.GetAt(0)->GetTitle(), "Area.0");
    EXPECT_NEAR(m_list.GetAt(0)->GetArea(), 2.0, 1e-9);
}

TEST_F(tckRegionSearch, SortsStablyByTheProgramKeyAndReverses) {
    // Two facets of the top carry the region's minimum and maximum; more facets give more area.
    hvpexLibFace* top = FaceById(1);
    int next = 0;
    auto add = [&](const char* title, double lo, double hi, int facets) {
        tvCriticalRegion* r = m_list.NewRegion(title);
        for (int i = 0; i < facets; ++i) {
            hvpexLibFacet* f = top->GetFacet(next++);
            f->SetDisplayValue(i == 0 ? lo : hi);
            r->AddFacet(f);
        }
        r->ComputeArea();
        r->ComputeMin();
        r->ComputeMax();
        m_list.Add(r);
    };
    add("Area.2", 1.0, 5.0, 6);
    add("area.10", 1.0, 4.0, 2);
    add("Area.1", 0.5, 6.0, 4);
    struct Case {
        int key;
        std::vector<std::string> order;
    };
    const Case cases[] = {{0, {"Area.1", "area.10", "Area.2"}},
                          {1, {"Area.1", "area.10", "Area.2"}}, // the tie keeps the order it had
                          {2, {"area.10", "Area.2", "Area.1"}},
                          {3, {"area.10", "Area.1", "Area.2"}},
                          {-1, {"area.10", "Area.1", "Area.2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SortKeyGuard key(c.key);
        m_list.Sort();
        EXPECT_EQ(Titles(m_list), c.order);
    }
    m_list.Reverse();
    EXPECT_EQ(Titles(m_list), (std::vector<std::string>{"Area.2", "Area.1", "area.10"}));
}

TEST_F(tckRegionSearch, RemoveSmallerThanKeepsTheLimitAndZeroKeepsAll) {
    SetValues(Bands);
    m_list.FindBelow(2.5f); // strips (8 each), cols 4-5 (20)
    const int all = m_list.GetCount();
    ASSERT_EQ(all, 3);
    m_list.RemoveSmallerThan(0.0);
    EXPECT_EQ(m_list.GetCount(), all);
    m_list.RemoveSmallerThan(8.0 + tvGetHalfUnitTolerance());
    EXPECT_EQ(m_list.GetCount(), all);
    // A region that goes takes the selection with it: nothing is left to draw a deleted region.
    m_list.SetSelected(m_list.GetAt(0)->GetArea() < 10 ? m_list.GetAt(0) : m_list.GetAt(1));
    m_list.RemoveSmallerThan(8.1);
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_NEAR(m_list.GetAt(0)->GetArea(), 20.0, 1e-9);
    EXPECT_EQ(m_list.GetSelected(), nullptr);
    m_list.SetSelected(m_list.GetAt(0));
    m_list.Clear();
    EXPECT_EQ(m_list.GetSelected(), nullptr);
}

TEST_F(tckRegionSearch, ThePlateWithAThinPatchGivesOneRegionOfThePatchArea) {
    SetValues([](int face, int col, int row) {
        return face == 1 && col >= 2 && col <= 4 && row >= 2 && row <= 3 ? 0.4 + 0.01 * (col + row) : 3.0;
    });
    m_list.FindBelow(1.0f);
    ASSERT_EQ(m_list.GetCount(), 1);
    tvCriticalRegion* r = m_list.GetAt(0);
    EXPECT_EQ(r->GetTitle(), "Area.0");
    EXPECT_NEAR(r->GetArea(), 6.0, 1e-9);
    EXPECT_FLOAT_EQ(r->GetMin(), 0.44f);
    EXPECT_FLOAT_EQ(r->GetMax(), 0.47f);
    // After "Less Than" the representative is the smallest value's first facet.
    ASSERT_NE(r->GetRepresentative(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(r->GetRepresentative()->GetDisplayValue()), 0.44f);
    const double box[6] = {2, 2, 1, 5, 4, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(r->GetBox()[i], box[i], 1e-9) << i;
    EXPECT_EQ(m_host.colorsOff, 1);
}

TEST(tvCriticalRegionListFactory, MakesTheCheckersListAndLeavesUnknownTypes) {
    tvICriticalRegionList* list = reinterpret_cast<tvICriticalRegionList*>(0x1);
    tvNewCriticalRegionList(&list, 7, nullptr);
    EXPECT_EQ(list, reinterpret_cast<tvICriticalRegionList*>(0x1));
    tvNewCriticalRegionList(&list, 0, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(dynamic_cast<tckCriticalRegionList*>(list), nullptr);
    tvDeleteCriticalRegionList(&list, 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(tckRegionSearch, RegionsOfTwoBodiesNeverMergeByTheirFaceNumbers) {
    SortKeyGuard key(-1);
    LinkOpposites();
    // A second plate beside the first: its faces carry the same ids.
    hvpexTest::Soup second = hvpexTest::BoxPlate(10, 10, 1, 10, 10);
    for (auto& t : second.triangles)
        for (hvpexVec3& p : t)
            p.x += 20;
    hvpexLibBody* other = m_library.AddBody(1, nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*other, second);
    hvpexLibBody* first = m_body;
    SetValues([](int face, int col, int row) { return face == 1 && col == 1 && row == 1 ? 0.5 : 3.0; });
    m_body = other;
    LinkOpposites();
    SetValues([](int face, int col, int row) { return face == 1 && col == 21 && row == 1 ? 0.5 : 3.0; });
    m_body = first;
    m_list.FindBelow(1.0f);
    EXPECT_EQ(Titles(m_list), (std::vector<std::string>{"Area.0", "Area.1"}));
}

namespace {
// The plate cut across at x = 5: a section face 10 long (y) and 1 high (z), meshed; its facets below y = 3
// and above y = 7 are thin.
void CutAcross(hvpexLibBody& body) {
    body.ClearSectionFaces();
    ASSERT_EQ(body.BuildSectionGrid(), 0);
    hvpexVec3 p(5, 0, 0);
    ASSERT_EQ(body.CutByPlane(p, {1, 0, 0}), 0);
    int counter = 0;
    ASSERT_EQ(body.MeshSectionFaces(&counter, 0.25), 0);
    ASSERT_EQ(body.GetSectionFaceCount(), 1);
    hvpexLibFace* face = body.GetSectionFace(0);
    for (int k = 0; k < face->GetFacetCount(); ++k) {
        const double y = face->GetFacet(k)->Centroid().y;
        face->GetFacet(k)->SetDisplayValue(y < 3 || y > 7 ? 0.5 : 3.0);
    }
}
} // namespace

TEST_F(tckRegionSearch, SectionRegionsLieOnTheSectionFacesAndSurviveACutAgain) {
    SortKeyGuard key(-1);
    CutAcross(*m_body);
    tvICriticalRegionList* list = nullptr;
    tvNewCriticalRegionList(&list, 2, &m_host);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->NewRegion("x"), nullptr);
    list->FindBelow(1.0f);
    ASSERT_EQ(Titles(*list), (std::vector<std::string>{"Area.0", "Area.1"}));
    hvpexLibFace* before = m_body->GetSectionFace(0);
    double thin = 0; // the thin facets' area, counted on the face
    for (int k = 0; k < before->GetFacetCount(); ++k)
        if (before->GetFacet(k)->GetDisplayValue() < 1) thin += before->GetFacet(k)->GetArea();
    EXPECT_GT(thin, 2.0);
    EXPECT_NEAR(TotalArea(*list), thin, 1e-9);
    for (int i = 0; i < list->GetCount(); ++i)
        for (hvpexLibFacet* f : list->GetAt(i)->Facets())
            EXPECT_EQ(f->GetFace(), before);

    // Its record places it by section face and body; reading it takes the extremes too.
    hvpexImpExpRegion record;
    tvRegionLocator locator(&m_library);
    list->GetAt(1)->SaveToRecord(record, locator);
    EXPECT_EQ(record.faceId, 0);
    EXPECT_EQ(record.bodyId, 0);
    std::unique_ptr<tvCriticalRegion> back(list->NewSection3DRegion(record.title, -1, -1));
    ASSERT_TRUE(back->LoadFromRecord(record));
    EXPECT_EQ(back->Facets(), list->GetAt(1)->Facets());
    EXPECT_FLOAT_EQ(back->GetMin(), 0.5f);

    const std::vector<int> counts = {list->GetAt(0)->GetFacetCount(), list->GetAt(1)->GetFacetCount()};
    list->SaveFacetRefs();
    CutAcross(*m_body);
    list->RestoreFacetRefs();
    ASSERT_EQ(list->GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list->GetAt(i)->GetFacetCount(), counts[static_cast<size_t>(i)]);
        for (hvpexLibFacet* f : list->GetAt(i)->Facets())
            EXPECT_EQ(f->GetFace(), m_body->GetSectionFace(0));
        EXPECT_EQ(list->GetAt(i)->GetRepresentative()->GetFace(), m_body->GetSectionFace(0));
    }
    // Regions found after the references were kept have no record: the list no longer matches them and
    // every region, naming the section that the cut replaced, leaves.
    list->SaveFacetRefs();
    list->FindBelow(1.0f);
    ASSERT_EQ(list->GetCount(), 4);
    list->SetSelected(list->GetAt(3));
    CutAcross(*m_body);
    list->RestoreFacetRefs();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetSelected(), nullptr);
    list->FindBelow(1.0f);
    ASSERT_EQ(list->GetCount(), 2);
    // A section that is gone takes its regions with it.
    list->SaveFacetRefs();
    m_body->ClearSectionFaces();
    list->RestoreFacetRefs();
    EXPECT_EQ(list->GetCount(), 0);
    list->Clear();
    tvDeleteCriticalRegionList(&list, 2);
    EXPECT_EQ(list, nullptr);
}
