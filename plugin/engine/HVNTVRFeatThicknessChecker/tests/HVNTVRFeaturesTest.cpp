/*
 * Runs the analysis and thickness-checker features end to end on a small tube: factories, setters,
 * builds, files on disk and the feature tree. The fixture sets up the shared session, builds the
 * tube and finds the container; NewTavrin and NewChecker then make linked features through the
 * factories, and the tests update them and look at errors, names and files. The session and the
 * message catalogue outlive a single test, so whatever is changed there is put back at the end.
 * The last test needs no document and checks how stored method texts are read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HVNCTVRAnaTavrin.h"
#include "HVNITVRDocument.h"
#include "HVNITVRFeatColorBand.h"
#include "HVNITVRFeatColorBandFactory.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatTavrinFactory.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "HVNITVRFeatThicknessCheckerFactory.h"
#include "HVNTVRTavrinCatalog.h"
#include "cadDocument.h"
#include "cadFeatureTree.h"
#include "cadMsgCatalog.h"
#include "cadOcctPart.h"
#include "cadSession.h"
#include "tckItems.h"

namespace {

namespace C = HVNTVRCatalog;

// The recipe tube (wall 4, 60 long) in an editor, its container of analysis features, and a clock that
// ticks one second per reading, so that every new file name differs and shows the order files were made.
class FeatureTest : public ::testing::Test {
protected:
    // The folder name holds the process id and the test name, so tests running at the same time in
    // separate processes do not share files.
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("features_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        cadSession& session = cadSession::Get();
        session.SetTempFolder(m_dir.string() + "/");
        session.SetMainWindow(false);
        // The clock holds a pointer to this fixture, so TearDown has to take it out of the session
        // before the fixture is destroyed.
        session.SetClock([this] { return ++m_now; });
        m_doc = cadMake<cadDocument>();
        std::string error;
        // Radius 20 less radius 16 gives the wall of 4. The bore runs from -1 to 61 along the
        // axis, past both ends of the shaft, so the cut leaves no thin skin at 0 or 60.
        ASSERT_EQ(cadBuildRecipe("cylinder Shaft 0 0 0 0 0 1 20 60\ncylinder Bore 0 0 -1 0 0 1 16 62\n"
                                 "cut Tube Shaft Bore\n",
                                 *m_doc, error),
                  1)
            << error;
        m_doc->SetStorageName((m_dir / "Tube.CATPart").string());
        session.OpenEditor(m_doc.get());
        cadBaseUnknown* out = nullptr;
        ASSERT_EQ(HVNITVRDocument_var(m_doc.get())->GetContainer(out, 1), S_OK);
        // The member takes its own reference first; the one that came with GetContainer is then
        // released.
        m_container = cadPtr<cadBaseUnknown>(out);
        out->Release();
    }
    // The session is shared by the whole process, so the editor, the temporary folder and the
    // clock are reset before the files are deleted.
    void TearDown() override {
        cadSession& session = cadSession::Get();
        session.OpenEditor(nullptr);
        session.SetTempFolder("");
        session.SetClock(nullptr);
        std::filesystem::remove_all(m_dir);
    }

    // An analysis feature on the tube's body, coarse enough to be quick.
    cadSpecObject_var NewTavrin() {
        cadSpecObject* f = nullptr;
        cadSpecObject_var root;
        EXPECT_EQ(HVNITVRFeatTavrinFactory_var(m_container.get())->CreateFeatTavrin(f, root), S_OK);
        cadSpecObject_var out(f);
        // Drops the reference that CreateFeatTavrin handed over; out keeps the feature alive, so f
        // can still be used below.
        f->Release();
        f->SetName("Tavrin.1");
        std::vector<cadBody*> bodies;
        // The shaft and the bore are operands of the cut and are passed over, which leaves the
        // tube as the single body of the analysis.
        for (int i = 0; i < m_doc->GetPart()->GetBodyCount(); ++i)
            if (!m_doc->GetPart()->GetBody(i)->IsBooleanOperand())
                bodies.push_back(m_doc->GetPart()->GetBody(i));
        // Selection 0 with empty lists means the whole body. The step is 8.0 and the sag 0.05;
        // none.tv is a placeholder that is never written, since the first build stores a name of
        // its own.
        EXPECT_EQ(HVNITVRFeatTavrinFactory_var(m_container.get())
                      ->SetFeatTavrinData(m_dir.string() + "/none.tv", bodies, {}, {}, 0, 0, 0.0, 8.0, 0.05,
                                          HVNITVRFeatTavrin_var(out.get()).get()),
                  S_OK);
        return out;
    }
    // Makes a checker linked to the given analysis, with the ray method and the ignoring of edges
    // off. Without a band the null link is refused by SetColorBand, which leaves the feature
    // incomplete on purpose.
    cadSpecObject_var NewChecker(cadSpecObject* tavrin, bool withBand) {
        cadSpecObject* band = nullptr;
        if (withBand) {
            EXPECT_EQ(HVNITVRFeatColorBandFactory_var(m_container.get())->CreateColorBand(band), S_OK);
            HVNITVRFeatColorBand* itf = HVNITVRFeatColorBand_var(band).get();
            HVNITVRFeatColorBandFactory_var(m_container.get())->SetColorBandData(0, 1, 1.0, 2.0, 5, itf);
        }
        cadSpecObject* f = nullptr;
        cadSpecObject_var root;
        EXPECT_EQ(
            HVNITVRFeatThicknessCheckerFactory_var(m_container.get())->CreateFeatThicknessChecker(f, root),
            S_OK);
        cadSpecObject_var out(f);
        f->Release();
        f->SetName("ThicknessChecker.1");
        HVNITVRFeatThicknessCheckerFactory_var(m_container.get())
            ->SetFeatThicknessCheckerData(m_dir.string() + "/none.tck", tavrin,
                                          HVNCTVRAnaTavrin::RayMethodText(), 0, 0.0, band,
                                          HVNITVRFeatThicknessChecker_var(out.get()).get());
        // m_band keeps the band of the checker made last, so that a test can read the range the
        // build wrote. It takes its reference before the factory's is released, and is empty when
        // no band was asked for.
        m_band = cadSpecObject_var(band);
        if (band) band->Release();
        return out;
    }
    // Each successful build stores a new name, so tests read it again after an update and keep the
    // earlier one in a variable for comparison.
    static std::string Geom(cadSpecObject* tavrin) {
        std::string name;
        HVNITVRFeatTavrin_var(tavrin)->GetGeomFileName(name);
        return name;
    }
    static std::string Tck(cadSpecObject* checker) {
        std::string name;
        HVNITVRFeatThicknessChecker_var(checker)->GetThickFileName(name);
        return name;
    }

    std::filesystem::path m_dir;
    // The value is raised before it is returned, so the first reading is 1700000001.
    std::time_t m_now = 1700000000;
    cadRef<cadDocument> m_doc;
    cadPtr<cadBaseUnknown> m_container;
    cadSpecObject_var m_band;
};

TEST_F(FeatureTest, AnalysisFeatureSettersKeepTheirRules) {
    cadSpecObject_var f = NewTavrin();
    HVNITVRFeatTavrin_var t(f.get());
    // A table of member pointers puts the three numeric attributes through the same checks, so
    // they are held to one rule: zero is allowed, anything below is not.
    struct Case {
        HRESULT (HVNITVRFeatTavrin::*set)(double);
        HRESULT (HVNITVRFeatTavrin::*get)(double&);
    } cases[] = {{&HVNITVRFeatTavrin::SetStepValue, &HVNITVRFeatTavrin::GetStepValue},
                 {&HVNITVRFeatTavrin::SetSagValue, &HVNITVRFeatTavrin::GetSagValue},
                 {&HVNITVRFeatTavrin::SetResolution, &HVNITVRFeatTavrin::GetResolution}};
    for (const Case& c : cases) {
        EXPECT_EQ((t.get()->*c.set)(0.0), S_OK);
        EXPECT_EQ((t.get()->*c.set)(-0.001), E_FAIL);
        // Starts at 7.0 so that a getter that writes nothing is noticed. Reading 0.0 also shows
        // that the refused -0.001 did not replace the stored value.
        double v = 7.0;
        EXPECT_EQ((t.get()->*c.get)(v), S_OK);
        EXPECT_EQ(v, 0.0);
    }
    EXPECT_EQ(t->SetGeomFileName(""), E_FAIL);
    EXPECT_EQ(t->SetPartBody(cadSpecLink{}, 0), E_FAIL);
    EXPECT_EQ(t->SetFaceIds({}), E_FAIL);
    std::vector<cadSpecLink> bodies;
    EXPECT_EQ(t->GetPartBodies(bodies), S_OK);
    EXPECT_EQ(bodies.size(), 1u);
    // A call with 3 succeeds but leaves the bodies alone; the call with 0 below is the one that
    // removes them.
    EXPECT_EQ(t->RemoveAll(3), S_OK);
    t->GetPartBodies(bodies);
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(t->RemoveAll(0), S_OK);
    // The vector still holds one link from the call before, so finding it empty shows that the
    // getter replaces the contents and does not add to them.
    t->GetPartBodies(bodies);
    EXPECT_TRUE(bodies.empty());
}

TEST_F(FeatureTest, AnalysisFeatureWithoutBodiesFailsWhateverTheSelection) {
    cadSpecObject_var f = NewTavrin();
    HVNITVRFeatTavrin_var t(f.get());
    t->RemoveAll(0);
    const std::string before = Geom(f.get());
    // The build tests the bodies before it reads the selection, so all three values have to give
    // the same message.
    for (int flag : {0, 1, 2}) {
        SCOPED_TRACE(flag);
        t->SetSelectPartBodyFlag(flag);
        EXPECT_FALSE(cadSucceeded(f->Update()));
        EXPECT_EQ(f->GetUpdateError(), "The bodies of the analysis no longer exist.");
        EXPECT_EQ(Geom(f.get()), before); // the file is left as it was
    }
}

TEST_F(FeatureTest, OneUpdateBuildsTheAnalysisThenTheCheckerAndAChangeDirtiesBoth) {
    cadSpecObject_var tavrin = NewTavrin();
    cadSpecObject_var checker = NewChecker(tavrin.get(), true);
    // Only the checker is updated; the analysis it links to is built first as part of the same
    // call, which the next two checks confirm.
    ASSERT_EQ(checker->Update(), S_OK) << checker->GetUpdateError();
    EXPECT_TRUE(tavrin->IsUpToDate());
    EXPECT_TRUE(checker->IsUpToDate());
    const std::string geom1 = Geom(tavrin.get()), tck1 = Tck(checker.get());
    EXPECT_TRUE(std::filesystem::exists(geom1));
    EXPECT_TRUE(std::filesystem::exists(tck1));
    // The band got the tube's wall and length.
    double min = 0.0, max = 0.0;
    HVNITVRFeatColorBand_var(m_band.get())->GetMinValue(min);
    HVNITVRFeatColorBand_var(m_band.get())->GetMaxValue(max);
    // The wall is measured between faceted cylinders, so it is allowed 0.1. The length runs
    // between the flat ends, which the facets meet exactly, so its tolerance is far tighter.
    EXPECT_NEAR(min, 4.0, 0.1);
    EXPECT_NEAR(max, 60.0, 1e-6);

    // The flag was 0 from NewTavrin, so this is a real change. It makes the analysis out of date,
    // and the checker with it through the link.
    HVNITVRFeatTavrin_var(tavrin.get())->SetAccuracyControlFlag(1);
    EXPECT_FALSE(tavrin->IsUpToDate());
    EXPECT_FALSE(checker->IsUpToDate());
    EXPECT_NE(
        cadDumpFeatureTree(m_doc.get()).find("ThicknessChecker.1 [I_HVNTVRThicknessChecker] (to update)"),
        std::string::npos);
    ASSERT_EQ(checker->Update(), S_OK) << checker->GetUpdateError();
    const std::string geom2 = Geom(tavrin.get()), tck2 = Tck(checker.get());
    // New files replace the old ones, the geometry first (the names hold the clock's seconds).
    EXPECT_FALSE(std::filesystem::exists(geom1));
    // Each build deletes the file named by its feature before storing a new name, so the first
    // pair must be gone after the second update.
    EXPECT_FALSE(std::filesystem::exists(tck1));
    ASSERT_TRUE(std::filesystem::exists(geom2));
    ASSERT_TRUE(std::filesystem::exists(tck2));
    // Cuts off the extension and reads the digits after the last dot that remains: a path ending
    // in .1700000005.tv gives 1700000005.
    auto seconds = [](const std::string& path, const char* ext) {
        std::string stem = path.substr(0, path.size() - std::strlen(ext));
        return std::stol(stem.substr(stem.rfind('.') + 1));
    };
    EXPECT_LT(seconds(geom2, ".tv"), seconds(tck2, ".tck"));
    // The first result file is older than the second geometry file, so the second update did build
    // the analysis anew and did not reuse its name.
    EXPECT_LT(seconds(tck1, ".tck"), seconds(geom2, ".tv"));
}

TEST_F(FeatureTest, CheckerFailuresAreUpdateErrorsNeverSuccessesWithoutFiles) {
    cadSpecObject_var tavrin = NewTavrin();
    // No colour band: the input error, after the new result file was written.
    cadSpecObject_var noBand = NewChecker(tavrin.get(), false);
    // This update also builds the analysis, so the geometry file that is deleted further down
    // exists by then.
    EXPECT_FALSE(cadSucceeded(noBand->Update()));
    EXPECT_EQ(noBand->GetUpdateError(), "One of the inputs is wrong.");
    // The band is looked up after the results are saved, so the file is there even though the
    // build failed.
    EXPECT_TRUE(std::filesystem::exists(Tck(noBand.get())));

    // The engine cannot read the geometry file: the engine's diagnostic.
    cadSpecObject_var checker = NewChecker(tavrin.get(), true);
    // Deleting the file behind the feature's back does not make the analysis out of date. The
    // update therefore runs the checker's build alone, and the engine fails to load the file.
    std::filesystem::remove(Geom(tavrin.get()));
    EXPECT_FALSE(cadSucceeded(checker->Update()));
    EXPECT_NE(checker->GetUpdateError().find("could not read"), std::string::npos)
        << checker->GetUpdateError();
    // A failed build must leave the checker marked for update, so that the next update tries
    // again.
    EXPECT_FALSE(checker->IsUpToDate());
}

TEST_F(FeatureTest, CheckerSettersRefuseEmptyTextsAndNullLinks) {
    cadSpecObject_var tavrin = NewTavrin();
    cadSpecObject_var checker = NewChecker(tavrin.get(), true);
    HVNITVRFeatThicknessChecker_var c(checker.get());
    EXPECT_EQ(c->SetAlgorithm(""), E_FAIL);
    EXPECT_EQ(c->SetThickFileName(""), E_FAIL);
    EXPECT_EQ(c->SetTavrin(nullptr, 0), E_FAIL);
    EXPECT_EQ(c->SetColorBand(nullptr, 0), E_FAIL);
    std::string algorithm;
    // The refused empty text must not have wiped the method that NewChecker stored.
    EXPECT_EQ(c->GetAlgorithm(algorithm), S_OK);
    EXPECT_EQ(algorithm, HVNCTVRAnaTavrin::RayMethodText());
    // In the tree the checker sits under the analysis feature it analyses.
    EXPECT_EQ(cadDumpFeatureTree(m_doc.get()),
              "Part\n  Tavrin [I_HVNTVRTavrinRoot] (to update)\n    Tavrin.1 [I_HVNTVRTavrin] (to update)\n"
              "      ThicknessChecker.1 [I_HVNTVRThicknessChecker] (to update)\n");
}

TEST(HVNTVRAlgorithm, StoredTextsKeepTheirMethodAcrossLanguages) {
    // Stands in for a session in another language, where the dialog's texts differ from those
    // stored in older documents.
    cadMsgCatalog::Register("HVNTVRThicknessCheckerDlg",
                            {{"Method0", "Methode Strahl"}, {"Method1", "Methode Kugel"}});
    struct Case {
        const char* text;
        eMethod method;
    } cases[] = {{"Methode Strahl", eRayMethod},   {"Ray Method", eRayMethod},    {"Method0", eRayMethod},
                 {"Sphere Method", eSphereMethod}, {"Ray method", eSphereMethod}, {"Method1", eSphereMethod}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HVNCTVRAnaTavrin::MethodOfText(c.text), c.method);
    }
    // The catalogue is shared by the process, so the English texts are put back for later tests.
    // The checks above are EXPECT and not ASSERT, so this line is reached even when one of them
    // fails.
    cadMsgCatalog::Register("HVNTVRThicknessCheckerDlg",
                            {{"Method0", "Ray Method"}, {"Method1", "Sphere Method"}});
}

} // namespace
