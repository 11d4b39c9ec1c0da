/*
 * Runs the built program as a separate process in batch mode and judges it by its exit status and
 * by the file it exports, which hvpexLibrary reads back in the test. The splash screen is tested
 * differently: its functions are called directly inside the test's own process, so its timer and
 * events need the test to process Qt events.
 */
#include "tvProgram.h"
#include "tvSplashScreen.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexSectionFace.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {
// Runs the program with the environment given before it on the command line; its exit status.
int RunTavrin(const std::string& env, const std::string& args) {
    // The env prefix starts timeout, which starts the program, so a hang ends after 60 seconds
    // with timeout's own status instead of blocking the test. The shell splits args, so any
    // argument with special characters must bring its own quotes.
    const std::string command = env + " timeout 60 " + TAVRIN_BINARY + " " + args + " > /dev/null 2>&1";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code; -1 stands for a shell that could not be
    // started or did not exit normally.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
} // namespace

TEST(Tavrin, FailuresGiveTheirStatus) {
    // Without DISPLAY the batch runs have to manage with no X server, and the last check below
    // relies on the same setting.
    const std::string env = "env -u DISPLAY -u QT_QPA_PLATFORM";
    const QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    const std::string plate = std::string(TAVRIN_EXAMPLES) + "/plate_with_hole.stl";
    {
        // The inner block closes the stream, so the text is on disk before the program reads it.
        // It breaks off inside the first vertex, after two of three coordinates.
        std::ofstream corrupt(d + "/corrupt.stl");
        corrupt << "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0";
    }
    EXPECT_EQ(RunTavrin(env, "-batch"), 1); // no input
    EXPECT_EQ(RunTavrin(env, "/BATCH -tool nonsense -input " + plate), 1);
    // An export name ending in .txt gives 1 like the other bad arguments, while a .tvx file in a
    // missing directory gives 4 further down.
    EXPECT_EQ(RunTavrin(env, "-batch -input " + plate + " -export " + d + "/r.txt"), 1);
    EXPECT_EQ(RunTavrin(env, "-batch -input /nowhere/part.tv"), 2);
    EXPECT_EQ(RunTavrin(env, "-batch -input " + d + "/corrupt.stl"), 2);
    // A section plane above the plate: no results.
    EXPECT_EQ(RunTavrin(env, "-batch -tool 2dray -xyplane '#0,0,50' -input " + plate), 3);
    EXPECT_EQ(RunTavrin(env, "-batch -input " + plate + " -export /nowhere/r.tvx"), 4);
    // A window wanted without a display.
    EXPECT_EQ(RunTavrin(env, ""), 1);
}

TEST(Tavrin, BatchMeasuresThePlateAndExportsWhatTheToolkitReadsBack) {
    const QTemporaryDir dir;
    const std::string out = dir.path().toStdString() + "/plate.tvx";
    ASSERT_EQ(RunTavrin("env -u DISPLAY -u QT_QPA_PLATFORM", "-batch -tool tcray -input " +
                                                                 std::string(TAVRIN_EXAMPLES) +
                                                                 "/plate_with_hole.stl -export " + out),
              0);
    hvpexLibrary lib;
    hvpexImpExpData data;
    ASSERT_EQ(lib.ImportFile(out.c_str(), &data), 1);
    EXPECT_STREQ(data.main.analysisType, "ThicknessChecker");
    EXPECT_STREQ(data.main.method, "RayMethod");
    // The plate is 2 thick along z: every measured facet of its two large faces (slivers are left out)
    // measures 2.
    int flat = 0, two = 0;
    double min = 1e30;
    for (int b = 0; b < lib.GetBodyCount(); ++b)
        for (int f = 0; f < lib.GetBody(b)->GetFaceCount(); ++f)
            for (int k = 0; k < lib.GetBody(b)->GetFace(f)->GetFacetCount(); ++k) {
                hvpexLibFacet* facet = lib.GetBody(b)->GetFace(f)->GetFacet(k);
                const double t = facet->GetThickness();
                // The minimum is taken before the filter below, so it also covers facets on the
                // side walls and in the hole; values of zero or less are not measurements.
                if (t > 0) min = std::min(min, t);
                // Skips facets marked -3 and those tilted more than about 8 degrees from the z
                // axis (cosine below 0.99), which leaves the two large faces.
                if (t == -3 || std::fabs(facet->Normal().z) < 0.99) continue;
                ++flat;
                if (std::fabs(t - 2.0) < 1e-6) ++two;
            }
    // With no facet counted the next check would pass as 0 == 0.
    ASSERT_GT(flat, 0);
    EXPECT_EQ(two, flat);
    EXPECT_NEAR(min, 2.0, 1e-6);
}

TEST(Tavrin, BatchSectionsThePlateOnAnXYPlaneAndExportsTheSection) {
    const QTemporaryDir dir;
    const std::string out = dir.path().toStdString() + "/section.tvx";
    // The single quotes keep the shell from taking # as the start of a comment, which would drop
    // the rest of the command.
    ASSERT_EQ(RunTavrin("env -u DISPLAY -u QT_QPA_PLATFORM", "-batch -tool 3d -xyplane '#0,0,1' -input " +
                                                                 std::string(TAVRIN_EXAMPLES) +
                                                                 "/plate_with_hole.stl -export " + out),
              0);
    hvpexLibrary lib;
    hvpexImpExpData data;
    ASSERT_EQ(lib.ImportFile(out.c_str(), &data), 1);
    EXPECT_STREQ(data.main.analysisType, "SectionThickness");
    EXPECT_EQ(data.section->plane.kind, 0);
    // The z of the '#0,0,1' given above; 1 has an exact float value, so an exact comparison works.
    EXPECT_EQ(data.section->plane.point1[2], 1.0f);
    EXPECT_EQ(data.section->plane.resolution, 2);
    // The plane halves the plate (2 thick along z): a section facet lies at most 1 from a wall, and the
    // middle of the plate's material is that far from both faces.
    int facets = 0;
    double max = -1;
    for (int b = 0; b < lib.GetBodyCount(); ++b)
        for (int s = 0; s < lib.GetBody(b)->GetSectionFaceCount(); ++s)
            for (int k = 0; k < lib.GetBody(b)->GetSectionFace(s)->GetFacetCount(); ++k) {
                ++facets;
                max = std::max(max, lib.GetBody(b)->GetSectionFace(s)->GetFacet(k)->GetThickness());
            }
    ASSERT_GT(facets, 0);
    EXPECT_NEAR(max, 1.0, 0.01);
}

TEST(Tavrin, BatchIsFoundWhateverTheCase) {
    // The option may stand at any position but must match as a whole argument: a path ending in
    // batch and the longer -batches do not count.
    EXPECT_TRUE(tvIsBatchCommandLine({"part.tv", "-Batch"}));
    EXPECT_FALSE(tvIsBatchCommandLine({"/tmp/batch"}));
    EXPECT_FALSE(tvIsBatchCommandLine({"-batches"}));
}

TEST(tvSplashScreen, ShowsOnATimerAndAKeyPressClosesItUnseenByOthers) {
    QWidget owner;
    tvShowSplashScreen(&owner);
    // Holds only while nothing earlier in this process has called tvEnableSplash.
    EXPECT_EQ(tvSplashScreen::Current(), nullptr); // not enabled yet
    tvEnableSplash();
    tvShowSplashScreen(&owner);
    ASSERT_NE(tvSplashScreen::Current(), nullptr);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QEvent other(QEvent::Enter);
    EXPECT_FALSE(tvSplashFilterMessage(&other));
    EXPECT_TRUE(tvSplashFilterMessage(&key));
    QApplication::processEvents();
    // Outside a running event loop processEvents() leaves deferred deletions pending, so they are
    // delivered here before Current() is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tvSplashScreen::Current(), nullptr);
    EXPECT_FALSE(tvSplashFilterMessage(&key)); // gone: the key goes on

    // Left alone, the timer closes it after its time; the start-up went on meanwhile.
    tvShowSplashScreen(&owner);
    ASSERT_NE(tvSplashScreen::Current(), nullptr);
    // qWaitFor keeps processing events, so the timer can fire, and returns as soon as the splash
    // is gone; 5000 ms is only the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([] { return tvSplashScreen::Current() == nullptr; }, 5000));
}

TEST(tvSplashScreen, PictureShowsTheNameOnALightGround) {
    const QImage picture = tvPaintSplashPicture();
    // The pixel reads below use fixed coordinates, so a picture of another size stops the test
    // here.
    ASSERT_EQ(picture.size(), QSize(390, 180));
    EXPECT_GT(picture.pixelColor(10, 10).lightness(), 200);
    EXPECT_GT(picture.pixelColor(380, 100).lightness(), 120);
    int dark = 0; // the program's name in the top left
    for (int y = 25; y < 65; ++y)
        for (int x = 24; x < 160; ++x)
            dark += picture.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(dark, 200);
}
