// The 2D section's regions: the end-point flood against a walk over all seeds, the search over section
// loops (loops that touch at one point make one region, the range's strict limits), lengths, the record
// at its offsets and back, and the references kept while the section is cut again.
#include "tvCriticalTestPlate.h"
#include "tvRecordBytes.h"

#include "sec2dCriticalRegion.h"
#include "sec2dCriticalRegionList.h"

#include "hvpexEdge.h"
#include "hvpexImpExp.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"
#include "hvpexTolerances.h"

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Regions = std::vector<std::vector<size_t>>;

// The rule itself: each edge taken from the queue is tested against every seed.
Regions QuadraticFlood(const std::vector<const hvpexEdge*>& seeds) {
    std::vector<char> free(seeds.size(), 1);
    Regions regions;
    for (size_t s = 0; s < seeds.size(); ++s) {
        if (!free[s]) continue;
        std::vector<size_t> region{s};
        free[s] = 0;
        std::deque<size_t> queue{s};
        while (!queue.empty()) {
            const hvpexEdge& e = *seeds[queue.front()];
            queue.pop_front();
            for (size_t j = 0; j < seeds.size(); ++j)
                if (free[j] && seeds[j]->SharesEndPoint(e)) {
                    free[j] = 0;
                    region.push_back(j);
                    queue.push_back(j);
                }
        }
        regions.push_back(std::move(region));
    }
    return regions;
}

using Segment = std::pair<hvpexVec3, hvpexVec3>;

std::vector<Segment> Square(double x0, double y0, double side) {
    const hvpexVec3 p[4] = {{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}};
    return {{p[0], p[1]}, {p[1], p[2]}, {p[2], p[3]}, {p[3], p[0]}};
}

std::vector<Segment> Join(std::vector<Segment> a, const std::vector<Segment>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Short segments between jittered points of a small grid, in a shuffled order: many touching chains.
std::vector<Segment> Tangle() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(0, 5);
    std::uniform_real_distribution<double> jitter(-0.3 * kSamePointTol, 0.3 * kSamePointTol);
    std::vector<Segment> out;
    for (int i = 0; i < 300; ++i) {
        const hvpexVec3 a(cell(rng) + jitter(rng), cell(rng) + jitter(rng), 0.5 + jitter(rng));
        const hvpexVec3 b(cell(rng) + jitter(rng), cell(rng) + jitter(rng), 0.5 + jitter(rng));
        out.push_back({a, b});
    }
    return out;
}

// A loop through the points (closed), its edges built; values by edge.
hvpexLoop* MakeLoop(const std::vector<hvpexVec3>& points) {
    auto* loop = new hvpexLoop;
    for (const hvpexVec3& p : points)
        loop->AppendPoint(p);
    loop->BuildEdges();
    return loop;
}

// The square [0, 4]^2 with 4 edges per side, starting at the origin.
std::vector<hvpexVec3> OuterSquare() {
    std::vector<hvpexVec3> p;
    for (int i = 0; i < 4; ++i)
        p.push_back({double(i), 0, 0});
    for (int i = 0; i < 4; ++i)
        p.push_back({4, double(i), 0});
    for (int i = 0; i < 4; ++i)
        p.push_back({4.0 - i, 4, 0});
    for (int i = 0; i < 4; ++i)
        p.push_back({0, 4.0 - i, 0});
    return p;
}

// A hole touching the outer loop at the origin only: perimeter 2 + 2 sqrt(1.25)... kept as its sum.
const std::vector<hvpexVec3> kHole = {{0, 0, 0}, {1, 0.5, 0}, {1, 1, 0}, {0.5, 1, 0}};

double Perimeter(const std::vector<hvpexVec3>& p) {
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i)
        sum += (p[(i + 1) % p.size()] - p[i]).Length();
    return sum;
}

class sec2dRegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        tvSetDecimalPlaces(2);
        m_host.library = &m_library;
        m_body = m_library.AddBody(0, nullptr, nullptr, 1.0);
        Cut();
    }
    // The section: one face with the outer square and the touching hole; a second face apart. Outer
    // edge 4 is exactly at the limit of "Less Than 2", outer edge 10 has no value; the rest 1, the
    // hole 1.5, the face apart 0.5.
    void Cut() {
        m_body->ClearSectionFaces();
        hvpexSectionFace* face = m_body->AddSectionFace();
        face->SetOuterLoop(MakeLoop(OuterSquare()));
        face->AddInnerLoop(MakeLoop(kHole));
        hvpexSectionFace* apart = m_body->AddSectionFace();
        apart->SetOuterLoop(MakeLoop({{10, 0, 0}, {11, 0, 0}, {11, 1, 0}}));
        hvpexLoop* outer = face->GetOuterLoop();
        for (int e = 0; e < outer->GetEdgeCount(); ++e)
            outer->GetEdge(e)->SetDisplayValue(e == 4 ? 2.0 - tvGetHalfUnitTolerance()
                                                      : (e == 10 ? 0.0 : 1.0));
        for (int e = 0; e < face->GetInnerLoop(0)->GetEdgeCount(); ++e)
            face->GetInnerLoop(0)->GetEdge(e)->SetDisplayValue(1.5);
        for (int e = 0; e < 3; ++e)
            apart->GetOuterLoop()->GetEdge(e)->SetDisplayValue(0.5);
    }
    sec2dCriticalRegion* At(int i) { return static_cast<sec2dCriticalRegion*>(m_list.GetAt(i)); }

    hvpexLibrary m_library;
    hvpexLibBody* m_body = nullptr;
    tvTestRegionHost m_host;
    sec2dCriticalRegionList m_list{&m_host};
};

} // namespace

TEST(sec2dFlood, TheEndPointHashGivesTheRegionsOfTheWalkOverAllSeeds) {
    const double t = kSamePointTol;
    struct Case {
        const char* name;
        std::vector<Segment> segments;
    };
    const Case cases[] = {
        {"closed square", Square(0, 0, 1)},
        {"squares touching at one corner", Join(Square(0, 0, 1), Square(1, 1, 1))},
        {"squares apart", Join(Square(0, 0, 1), Square(3, 0, 1))},
        // Ends 0.8 tol apart across a cell boundary join; 1.2 tol apart do not.
        {"ends near the tolerance",
         {{{0, 0, 0}, {4 * t - 0.4 * t, 0, 0}},
          {{4 * t + 0.4 * t, 0, 0}, {1, 0, 0}},
          {{1 + 1.2 * t, 0, 0}, {2, 0, 0}},
          {{2, 0, 0}, {2, 1, 0}}}},
        {"tangle", Tangle()},
        {"none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<hvpexEdge> edges;
        for (size_t i = 0; i < c.segments.size(); ++i) {
            edges.emplace_back();
            edges.back().SetPoints(c.segments[i].first, c.segments[i].second);
        }
        std::vector<const hvpexEdge*> seeds;
        for (const hvpexEdge& e : edges)
            seeds.push_back(&e);
        EXPECT_EQ(tvFloodEdgeSeeds(seeds), QuadraticFlood(seeds));
    }
    // The cases that the table names by their regions.
    std::vector<hvpexEdge> two(8);
    const auto squares = Join(Square(0, 0, 1), Square(1, 1, 1));
    for (size_t i = 0; i < 8; ++i)
        two[i].SetPoints(squares[i].first, squares[i].second);
    std::vector<const hvpexEdge*> seeds;
    for (const hvpexEdge& e : two)
        seeds.push_back(&e);
    EXPECT_EQ(tvFloodEdgeSeeds(seeds).size(), 1u);
}

TEST_F(sec2dRegionTest, LessThanFindsLoopsThatTouchAsOneRegionWithItsLength) {
    m_list.FindBelow(2.0f);
    // Outer edges 4 (at cut - tol) and 10 (no value) are no seeds: the ring splits into edges 11..3 with
    // the hole touching at the origin, and edges 5..9; the face apart is a region of its own.
    ASSERT_EQ(m_list.GetCount(), 3);
    // Sorted by minimum: the face apart (0.5) first, then the two of minimum 1 in their order.
    EXPECT_EQ(At(0)->GetTitle(), "Area.2");
    EXPECT_EQ(At(1)->GetTitle(), "Area.0");
    EXPECT_EQ(At(2)->GetTitle(), "Area.1");
    EXPECT_NEAR(At(0)->GetArea(), 2.0 + std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(At(1)->GetArea(), 9.0 + Perimeter(kHole), 1e-12);
    EXPECT_DOUBLE_EQ(At(2)->GetArea(), 5.0);
    EXPECT_EQ(At(1)->Edges().size(), 13u);
    // After "Less Than" the representative is the smallest value's first edge: outer edge 0.
    EXPECT_FLOAT_EQ(At(1)->GetMin(), 1.0f);
    EXPECT_FLOAT_EQ(At(1)->GetMax(), 1.5f);
    EXPECT_EQ(At(1)->GetRepresentativeEdge(), m_body->GetSectionFace(0)->GetOuterLoop()->GetEdge(0));
    EXPECT_EQ(At(1)->GetLoop(), -1);
    EXPECT_EQ(At(0)->GetSectionFace(), 1);
    // Length is what the size filter compares.
    m_list.RemoveSmallerThan(5.0);
    EXPECT_EQ(m_list.GetCount(), 2);
    // A second search continues the numbering: outer edge 4, then the hole (apart from each other now).
    m_list.FindAbove(1.2f);
    EXPECT_EQ(m_list.GetCount(), 4);
    int found = 0;
    for (int i = 0; i < m_list.GetCount(); ++i)
        found += (At(i)->GetTitle() == "Area.2" && At(i)->GetLoop() == -1 && At(i)->Edges().size() == 1) +
                 (At(i)->GetTitle() == "Area.3" && At(i)->GetLoop() == 0 && At(i)->Edges().size() == 4);
    EXPECT_EQ(found, 2);
    // An edge names its region; a picked edge outside every region none.
    EXPECT_EQ(m_list.FindRegionOfEdge(m_body->GetSectionFace(0)->GetOuterLoop()->GetEdge(7)), [&] {
        for (int i = 0; i < m_list.GetCount(); ++i)
            if (At(i)->GetArea() == 5.0) return i;
        return -2;
    }());
    EXPECT_EQ(m_list.FindRegionOfEdge(m_body->GetSectionFace(0)->GetOuterLoop()->GetEdge(10)), -1);
    m_list.Clear();
}

TEST_F(sec2dRegionTest, TheRecordHoldsTheLoopAt452AndReadsBackDroppingWhatNamesNothing) {
    m_list.FindBelow(2.0f);
    sec2dCriticalRegion* r = At(1);
    r->SetComment("thin web");
    hvpexImpExpData data;
    std::strcpy(data.version, "2.4");
    std::strcpy(data.main.analysisType, "Section2D");
    auto* record = new hvpexImpExpRegion;
    tvRegionLocator locator(&m_library);
    r->SaveToRecord(*record, locator);
    data.section->regions->AddRegion(record);
    const auto path =
        std::filesystem::temp_directory_path() / ("sec2dregion-" + std::to_string(::getpid()) + ".tvx");
    ASSERT_EQ(hvpexWriteExchangeFile(path.c_str(), &data, m_library.GetImpl()), 1);
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string all(bytes.begin(), bytes.end());
    const size_t at = all.find("Area.0");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(I32(bytes, at - 4), 456);
    EXPECT_EQ(I32(bytes, at + 60), 0); // outer edge 0 by its position
    EXPECT_EQ(I32(bytes, at + 64), 0); // section face
    EXPECT_EQ(I32(bytes, at + 68), 0); // body
    EXPECT_FLOAT_EQ(F32(bytes, at + 72), 1.0f);
    EXPECT_EQ(all.substr(at + 91, 8), "thin web");
    EXPECT_DOUBLE_EQ(F64(bytes, at + 432), r->GetArea());
    EXPECT_EQ(I32(bytes, at + 440), 0x0000FFFF);
    EXPECT_EQ(I32(bytes, at + 444), 13);
    EXPECT_FLOAT_EQ(F32(bytes, at + 448), 1.5f);
    EXPECT_EQ(I32(bytes, at + 452), -1); // the outer loop

    hvpexImpExpData read;
    hvpexLibrary other;
    ASSERT_EQ(hvpexReadExchangeFile(path.c_str(), &read, other.GetImpl()), 1);
    std::filesystem::remove(path);
    ASSERT_EQ(read.section->regions->regions.GetCount(), 1);
    auto* got = static_cast<hvpexImpExpRegion*>(read.section->regions->regions.GetAt(0)->element);
    EXPECT_EQ(got->loopIndex, -1);
    sec2dCriticalRegion back(tvRecordTitle(*got), nullptr, &m_host);
    ASSERT_TRUE(back.LoadFromRecord(*got));
    EXPECT_EQ(back.Edges(), r->Edges());
    EXPECT_EQ(back.Places(), r->Places());
    EXPECT_EQ(back.GetRepresentativeEdge(), r->GetRepresentativeEdge());
    EXPECT_FLOAT_EQ(back.GetMin(), 1.0f);
    EXPECT_FLOAT_EQ(back.GetMax(), 1.5f);
    EXPECT_EQ(back.GetComment(), "thin web");
    EXPECT_DOUBLE_EQ(back.GetArea(), r->GetArea());

    // References to a loop, a position or a body that the model does not have are dropped.
    hvpexCursorList& refs = got->facets;
    static_cast<hvpexImpExpRegionFacet*>(refs.GetAt(1)->element)->loopIndex = 7;
    static_cast<hvpexImpExpRegionFacet*>(refs.GetAt(2)->element)->element = 999;
    static_cast<hvpexImpExpRegionFacet*>(refs.GetAt(3)->element)->bodyId = -4;
    sec2dCriticalRegion partial("p", nullptr, &m_host);
    ASSERT_TRUE(partial.LoadFromRecord(*got));
    EXPECT_EQ(partial.Edges().size(), 10u);
    // A representative that names nothing drops the region.
    for (auto [loop, element, face] : {std::tuple{3, 0, 0}, std::tuple{-1, 16, 0}, std::tuple{-1, 0, 2}}) {
        got->loopIndex = loop;
        got->element = element;
        got->faceId = face;
        sec2dCriticalRegion lost("l", nullptr, &m_host);
        EXPECT_FALSE(lost.LoadFromRecord(*got)) << loop << " " << element << " " << face;
    }
    m_list.Clear();
}

TEST_F(sec2dRegionTest, RegionsFollowTheSectionWhenItIsCutAgain) {
    m_list.FindBelow(2.0f);
    ASSERT_EQ(m_list.GetCount(), 3);
    std::vector<std::vector<tvEdgePlace>> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(At(i)->Places());
    m_list.SetSelected(At(0));
    m_list.SaveFacetRefs();
    Cut();
    m_list.RestoreFacetRefs();
    ASSERT_EQ(m_list.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(i)->Places(), before[size_t(i)]);
        for (size_t j = 0; j < At(i)->Edges().size(); ++j)
            EXPECT_EQ(At(i)->Edges()[j], tvResolveSectionEdge(&m_library, At(i)->Places()[j]));
    }
    EXPECT_EQ(At(1)->GetRepresentativeEdge(), m_body->GetSectionFace(0)->GetOuterLoop()->GetEdge(0));
    // Cut without the face apart: its region (the selected one) leaves the list.
    m_list.SaveFacetRefs();
    Cut();
    m_body->ClearSectionFaces();
    hvpexSectionFace* face = m_body->AddSectionFace();
    face->SetOuterLoop(MakeLoop(OuterSquare()));
    face->AddInnerLoop(MakeLoop(kHole));
    m_list.RestoreFacetRefs();
    EXPECT_EQ(m_list.GetCount(), 2);
    EXPECT_EQ(m_list.GetSelected(), nullptr);
    m_list.Clear();
}

TEST_F(sec2dRegionTest, RegionsThatNoKeptRecordStandsForLeaveWithTheOldSection) {
    // Found again after the references were kept, or never kept at all: either way the regions name
    // edges of the section that the cut replaced.
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "records of fewer regions" : "no records");
        m_list.FindBelow(2.0f);
        ASSERT_EQ(m_list.GetCount(), 3);
        if (kept) m_list.SaveFacetRefs();
        m_list.FindBelow(2.0f);
        ASSERT_EQ(m_list.GetCount(), 6);
        m_list.SetSelected(At(4));
        Cut();
        m_list.RestoreFacetRefs();
        EXPECT_EQ(m_list.GetCount(), 0);
        EXPECT_EQ(m_list.GetSelected(), nullptr);
        // The records went too: the next save and restore follow the section again.
        m_list.FindBelow(2.0f);
        m_list.SaveFacetRefs();
        Cut();
        m_list.RestoreFacetRefs();
        EXPECT_EQ(m_list.GetCount(), 3);
        m_list.Clear();
    }
}
