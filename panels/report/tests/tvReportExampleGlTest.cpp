// Add to Report and publishing on the bundled example: opened, measured by the thickness checker,
// drawn off screen, added with the real program's sources and published as a package.
#include "CNativeTVApp.h"
#include "tckDoc.h"
#include "tckTool.h"
#include "tv3DView.h"
#include "tvReportAddAnalysisDlg.h"
#include "tvReportCommands.h"
#include "tvReportData.h"
#include "tvReportPublish.h"
#include "tvToolInView.h"

#include <pugixml.hpp>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(tvReportExample, CheckedExampleIsAddedAndPublished) {
    // Without these two variables no installation is found, so the version text and the support
    // files checked below do not depend on the machine.
    unsetenv("ENV_PEX_CATIA");
    unsetenv("ENV_TV_PROE");
    // Removed with everything in it when the test ends, unless the package goes to the kept
    // folder.
    QTemporaryDir dir;
    // TV_KEEP_REPORT=<folder> keeps the package there to look at.
    const char* keep = std::getenv("TV_KEEP_REPORT");
    const fs::path root = keep ? fs::path(keep) : fs::path(dir.path().toStdString());
    fs::create_directories(root);
    tvToolInView shown("tvreportexample");
    ASSERT_TRUE(shown.Show({.slot = tvToolSlot::Thickness,
                            .tool = tvToolOf<tckTool>(),
                            .model = TAVRIN_EXAMPLES "/plate_with_hole.stl",
                            .width = 240,
                            .height = 180,
                            .background = std::nullopt,
                            .activeView = false}))
        << shown.failure;
    tv3DView* view = shown.view;
    CNativeTVApp& app = *shown.app;
    qmMetaTool* tool = shown.tool;
    // The dialog takes its values from the finished measurement, so the run must leave valid
    // results before anything is added.
    app.StartTool(tool, tckTool::kCmdRun);
    ASSERT_TRUE(static_cast<tckDoc*>(tool->GetActiveDoc())->AreResultsValid());

    view->ResetView();
    // Events still waiting after the reset are handled first, so that the frame is drawn and
    // grabbed in the view's settled state.
    QApplication::processEvents();
    view->Render();
    auto dlg = tvMakeAddToReportDialog(app, view->GrabFrame());
    ASSERT_TRUE(dlg);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->TitleEdit()->setText("Plate with hole");
    // The remaining input is left as the dialog proposes it; accept() puts one entry into the
    // document's own store.
    dlg->accept();
    ASSERT_EQ(shown.doc.GetReportStore().Count(), 1);

    tvReportContext context;
    // A fixed user and date keep the package the same on every run. No bitmap callback is set, yet
    // the image is on disk at the end.
    context.userName = "tester";
    context.dateText = "12/26/2026";
    ASSERT_EQ(tvWriteReportPackage(tvAllReportEntries(shown.doc.GetReportStore()),
                                   (root / "example.xml").string(), true, context, nullptr),
              tvPublishResult::Written);
    pugi::xml_document xml;
    // The name example.xml only gives the folder "example"; with the default stylesheet the XML
    // inside it is called right.xml.
    ASSERT_TRUE(xml.load_file((root / "example" / "right.xml").c_str()));
    pugi::xml_node a = xml.child("analysis_root").child("analysis");
    EXPECT_STREQ(a.attribute("Type").value(), "ThickCheck");
    // The part name is the model's file name without folder and extension.
    EXPECT_STREQ(a.child("input_parameters").child_value("stl_partname"), "plate_with_hole");
    EXPECT_STREQ(a.child("input_parameters").child_value("analysis_type"), "Thickness Checker");
    EXPECT_STREQ(a.child("input_parameters").child_value("method"), "Ray Method");
    EXPECT_STREQ(a.child("input_parameters").child_value("version"), "DEFAULT , Tavrin 2.4 SP4");
    EXPECT_STREQ(a.child("results").child_value("minimum_thickness"), "2.00");
    EXPECT_TRUE(fs::is_regular_file(root / "example" / a.child("view").child_value("image")));
}

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when it is built; the test then
    // runs without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Widgets need a living application object, so it is built before the tests run and lasts
    // until they have returned.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
