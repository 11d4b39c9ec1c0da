/*
 * Checks how thickness results are filtered, summarised and dumped. One test measures a plate,
 * rewrites a single facet by hand and reapplies the dialog's options to see whether that facet
 * leaves the range. The others skip measuring: tckDumpFixture builds a small body with chosen
 * display values, PostProcess sums them up, and the dumps, range and averages are compared with
 * exact expectations. Display values have to be in place before PostProcess runs.
 */
#include "tckFixture.h"

#include "tckResults.h"

#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"

namespace {
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
const std::string kDashes51(51, '-');
} // namespace

TEST_F(tckFixture, EdgeFilterExcludesBorderFacetsWhoseSphereLandsOnTheirOwnFace) {
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2), 0);
    tckDoc* doc = Open();
    tvSelectMethodDlg& dialog = *doc->GetMethodDialog();
    dialog.m_method = static_cast<int>(tvMethod::Sphere);
    Run();
    ASSERT_TRUE(doc->AreResultsValid());
    // A border facet of the top whose sphere found the top itself, thinner than the threshold.
    hvpexLibFace* top = m_doc.GetLibrary()->GetBody(0)->GetFace(1);
    hvpexLibFacet* f = top->GetFacet(0);
    ASSERT_TRUE(f->IsOnFaceBorder());
    // 0.5 is below the threshold of 1 used in the cases and below whatever else the plate holds,
    // so it is the minimum whenever the facet counts.
    f->SetThickness(0.5);
    f->SetOppositeFacet(top->GetFacet(3));
    f->ResetMeasurePoint();
    f->SetEdgeFlag(0);
    f->SetSteepFlag(0);
    struct Case {
        const char* name;
        tvMethod method;
        int ignore;
        const char* threshold;
        bool marked;
    };
    const Case cases[] = {
        {"sphere below the threshold", tvMethod::Sphere, 1, "1", true},
        {"a threshold of 0.00001 is off", tvMethod::Sphere, 1, "0.00001", false},
        {"ignore option off", tvMethod::Sphere, 0, "1", false},
        {"never for the ray method", tvMethod::Ray, 1, "1", false},
    };
    // One facet goes through the rows in turn. The first row marks it, so the second passes only
    // if reapplying the options also clears an old mark.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.m_method = static_cast<int>(c.method);
        dialog.m_ignoreEdges = c.ignore;
        dialog.m_thresholdText = c.threshold;
        // Works on the stored thickness without measuring again: the 0.5 set by hand is still the
        // minimum in the unmarked rows. A marked facet is left out of the range, and the minimum
        // then comes from the others.
        doc->ReapplyOptions();
        EXPECT_EQ(f->IsVisited() != 0, c.marked);
        double min = -5, max = -5;
        doc->GetRange(min, max);
        if (c.marked)
            EXPECT_GT(min, 0.5);
        else
            EXPECT_DOUBLE_EQ(min, 0.5);
    }
}

// Two faces: face 0 holds 2.5 and an unmeasured facet, face 1 holds 1.5, no wall and a sliver.
class tckDumpFixture : public tckFixture {
protected:
    tckResults* Make() {
        hvpexLibBody* body = m_doc.GetLibrary()->AddBody(0, nullptr, nullptr, 1.0);
        hvpexLibVertex* v[7];
        // The first two coordinates zigzag: (0,0), (0,1), (1,0), (1,1) and so on. Facet k takes
        // vertices k to k + 2, so five facets need seven vertices.
        for (int i = 0; i < 7; ++i)
            v[i] = body->AddVertex(i / 2, i % 2, 0, 0);
        hvpexLibFace* faces[2] = {body->AddFace(0, 1), body->AddFace(1, 1)};
        // Negative values are codes, not thicknesses: the dumps expect -2 under Invalid, -3 under
        // Sliver and -1 as not analyzed.
        const double values[5] = {2.5, -1, 1.5, -2, -3};
        for (int k = 0; k < 5; ++k) {
            // Facet ids run on across the faces: face 0 gets 0 and 1, face 1 gets 2 to 4.
            hvpexLibFacet* facet = faces[k < 2 ? 0 : 1]->AddFacet(v[k], v[k + 1], v[k + 2], k, 0);
            facet->SetDisplayValue(values[k]);
        }
        m_results = std::make_unique<tckResults>(Open(), nullptr);
        m_results->PostProcess();
        return m_results.get();
    }
    std::unique_ptr<tckResults> m_results;
};

TEST_F(tckDumpFixture, PerFaceAndPerFacetDumps) {
    tckResults* results = Make();
    const auto tck = m_folder / "m.tck", tckf = m_folder / "m.tckf";
    results->WriteFacetDump(tck.string(), tckf.string(), false);
    // Face 0's total of 2 includes the unmeasured facet, which shows as neither sliver nor
    // invalid. The body's count is wider: its 3 invalid facets are those with -1, -2 and -3.
    const std::string face = "FaceID\t\t\t\t:   0\n"
                             "Avg\t\t\t\t: 2.50000\n"
                             "Min\t\t\t\t: 2.50000\n"
                             "Max\t\t\t\t: 2.50000\n"
                             "Sliver \t\t\t\t:0\n"
                             "Invalid \t\t\t:0\n"
                             "Valid\t\t\t\t:1\n"
                             "Total Facets\t \t\t:2\n" +
                             kDashes51 +
                             "\n"
                             "FaceID\t\t\t\t:   1\n"
                             "Avg\t\t\t\t: 1.50000\n"
                             "Min\t\t\t\t: 1.50000\n"
                             "Max\t\t\t\t: 1.50000\n"
                             "Sliver \t\t\t\t:1\n"
                             "Invalid \t\t\t:1\n"
                             "Valid\t\t\t\t:1\n"
                             "Total Facets\t \t\t:3\n" +
                             kDashes51 + "\n\n" + kDashes51 +
                             "\n"
                             "Min Thickness of the Body\t: 1.50000\n"
                             "Max Thickness of the Body\t: 2.50000\n"
                             "Total Facets in the Body\t:       5\n"
                             "Invalid Facets the Body\t\t:       3\n" +
                             kDashes51 + "\n";
    EXPECT_EQ(ReadText(tckf), face);
    // Here the invalid count is 1, for -2 alone, and the average is (2.5 + 1.5) / 2 = 2. Each
    // facet row ends after the thickness, with -1 as its ray id.
    const std::string facets =
        "Method : Ray-Method\n"
        "Sphere Accuracy: 0.01000\n"
        "\n" +
        std::string(38, '-') +
        "\n"
        "Tabular value in 'mm' and 'degrees'\n" +
        std::string(39, '-') +
        "\n"
        "FaceID\tFacetID "
        "RayID\tThickness\tAngle\t\tsrcX\t\tsrcY\t\tsrcZ\t\ttgtX\t\ttgtY\t\ttgtZ\t\tSphere-X\t\t\t"
        "Sphere-Y\t\t\tSphere-Z\n\n"
        "   0\t   0\t  -1\t   2.50000\n"
        "   0\t   1\t  -1\t  -1.00000\n"
        "   1\t   2\t  -1\t   1.50000\n"
        "   1\t   3\t  -1\t  -2.00000\n"
        "   1\t   4\t  -1\t  -3.00000\n"
        "\n"
        "Sliver Triangle Count\t\t: 1       \n"
        "Invalid Thickness Triangle Count: 1       \n"
        "Valid Thickness Triangle Count\t: 2       \n"
        "Not Analyzed Triangle Count\t: 1       \n"
        "Minimum Thickness\t\t:    1.50000 \n"
        "Maximum Thickness\t\t:    2.50000 \n"
        "Average Thickness\t\t:    2.00000 \n";
    EXPECT_EQ(ReadText(tck), facets);
}

TEST_F(tckDumpFixture, WithNoFacetMeasuredTheRangeIsUntouchedAndAveragesZero) {
    tckResults* results = Make();
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < m_doc.GetLibrary()->GetBody(0)->GetFace(f)->GetFacetCount(); ++k)
            m_doc.GetLibrary()->GetBody(0)->GetFace(f)->GetFacet(k)->SetDisplayValue(-1);
    // Make already post-processed the old values, so the results have to be worked out again after
    // the change.
    results->PostProcess();
    double min = -5, max = -5;
    results->GetRange(min, max);
    EXPECT_EQ(min, -5);
    EXPECT_EQ(max, -5);
    // No facet counts towards the sum, and the average is 0 rather than the outcome of 0 / 0.
    EXPECT_EQ(results->GetAverage(), 0.0);
    EXPECT_EQ(results->GetAverageInRange(0, 10), 0.0);
}
