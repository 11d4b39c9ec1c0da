// Add to Report and publishing on the bundled example: opened, measured by the thickness checker,
// drawn off screen, added with the real program's sources and published as a package.
#include "../../../app/model/tests/tvQuietOpeningHost.h"
#include "CNativeTVApp.h"
#include "tckDoc.h"
#include "tckTool.h"
#include "tv3DView.h"
#include "tvModelDoc.h"
#include "tvModelDocument.h"
#include "tvRecordingParts.h"
#include "tvReportAddAnalysisDlg.h"
#include "tvReportCommands.h"
#include "tvReportData.h"
#include "tvReportPublish.h"
#include "tvStandInTools.h"

#include "tvDisplayPrecision.h"
#include "uiMessageSink.h"

#include <pugixml.hpp>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {} // namespace

TEST(tvReportExample, CheckedExampleIsAddedAndPublished) {
    auto previousSink = uiSetMessageSink(std::make_unique<uiScriptedMessageSink>());
    unsetenv("ENV_PEX_CATIA");
    unsetenv("ENV_TV_PROE");
    tvSetDecimalPlaces(2);
    QTemporaryDir dir;
    // TV_KEEP_REPORT=<folder> keeps the package there to look at.
    const char* keep = std::getenv("TV_KEEP_REPORT");
    const fs::path root = keep ? fs::path(keep) : fs::path(dir.path().toStdString());
    setenv("XDG_CONFIG_HOME", dir.path().toStdString().c_str(), 1);
    fs::create_directories(root);
    tvModelDoc doc;
    tvQuietOpeningHost host;
    ASSERT_TRUE(doc.Model().OnOpenDocument(TAVRIN_EXAMPLES "/plate_with_hole.stl", host));
    doc.SetPathName((root / "plate_with_hole.stl").string());

    QWidget top;
    top.resize(240, 180);
    auto* view = new tv3DView(&doc.Model(), &top);
    view->setGeometry(0, 0, 240, 180);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    ASSERT_TRUE(view->InitialUpdate());
    view->SetToolDocument(&doc);
    doc.AddView(view);

    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    tvAppParts parts = tvRecordingParts(&log, &frame);
    parts.tools = tvStandInToolFactories();
    parts.tools[0] = [](CNativeTVApp* app) { return std::make_unique<tckTool>(app); };
    CNativeTVApp app(std::move(parts));
    ASSERT_TRUE(app.InitInstance({}));
    app.CreateToolDocs(&doc);
    frame->activeDocument = &doc;
    qmMetaTool* tool = app.FindTool("Thickness Checker");
    app.StartTool(tool, tckTool::kCmdRun);
    ASSERT_TRUE(static_cast<tckDoc*>(tool->GetActiveDoc())->AreResultsValid());

    view->ResetView();
    QApplication::processEvents();
    view->Render();
    auto dlg = tvMakeAddToReportDialog(app, view->GrabFrame());
    ASSERT_TRUE(dlg);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->TitleEdit()->setText("Plate with hole");
    dlg->accept();
    ASSERT_EQ(doc.GetReportStore().Count(), 1);

    tvReportContext context;
    context.userName = "tester";
    context.dateText = "12/26/2026";
    ASSERT_EQ(tvWriteReportPackage(tvAllReportEntries(doc.GetReportStore()), (root / "example.xml").string(),
                                   true, context, nullptr),
              tvPublishResult::Written);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file((root / "example" / "right.xml").c_str()));
    pugi::xml_node a = xml.child("analysis_root").child("analysis");
    EXPECT_STREQ(a.attribute("Type").value(), "ThickCheck");
    EXPECT_STREQ(a.child("input_parameters").child_value("stl_partname"), "plate_with_hole");
    EXPECT_STREQ(a.child("input_parameters").child_value("analysis_type"), "Thickness Checker");
    EXPECT_STREQ(a.child("input_parameters").child_value("method"), "Ray Method");
    EXPECT_STREQ(a.child("input_parameters").child_value("version"), "DEFAULT , Tavrin 2.4 SP4");
    EXPECT_STREQ(a.child("results").child_value("minimum_thickness"), "2.00");
    EXPECT_TRUE(fs::is_regular_file(root / "example" / a.child("view").child_value("image")));

    doc.RemoveView(view);
    app.RemoveToolDocs(&doc);
    uiSetMessageSink(std::move(previousSink));
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
