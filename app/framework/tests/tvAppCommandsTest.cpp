// The application's commands over the stand-in tools: their update rules, the bars of the current tool,
// Locate Critical Regions, the restoring of an imported analysis and the report commands.

#include "CAboutDlg.h"
#include "CChildFrame.h"
#include "CNativeFormView.h"
#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "hvpexImpExp.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvDocumentInfo.h"
#include "tvExportResults.h"
#include "tvICriticalPanelFormView.h"
#include "tvRecordingParts.h"
#include "tvSelectMethodDlg.h"
#include "tvSplitterWnd.h"
#include "tvStandInTools.h"

#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "uiMessageSink.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstring>

namespace {
// A document with model information, as an opened model file has.
class InfoDoc : public CNativeTVDoc {
public:
    // Hands out the member itself, so what an import writes through the pointer can be read back
    // from info.
    tvDocumentInfo* GetDocumentInfo() override { return &info; }
    tvDocumentInfo info;
};

// A 3D view whose client area and picture the test chooses.
class SizedView : public CNativeTVView {
public:
    // Both sizes start at 0, an empty area, until a test sets them.
    void GetClientSize(int& w, int& h) const override {
        w = width;
        h = height;
    }
    // Succeeds for any size and leaves the pixels unset, so tests may check a picture's size but
    // not its content.
    bool CaptureClient(int w, int h, QImage* out) override {
        *out = QImage(w, h, QImage::Format_RGB32);
        return true;
    }
    void SwitchClippingOn() override { clipping = true; }
    int width = 0, height = 0;
    bool clipping = false;
};

// Lets a test choose the active 3D view through a plain field; it stays null until set.
class ActiveFrame : public tvRecordingFrame {
public:
    using tvRecordingFrame::tvRecordingFrame;
    CNativeTVView* GetActiveTVView() const override { return tvView; }
    CNativeTVView* tvView = nullptr;
};

// An application with one measurable model. The factories and panel callbacks capture this, so the
// fixture must stay where it was built and must not be copied or moved.
struct CommandsFixture {
    tvStepLog log;
    ActiveFrame* frame = nullptr;
    std::unique_ptr<CNativeTVApp> app;
    InfoDoc doc;
    SizedView view;
    std::vector<QImage> reportPictures;
    int reportManagerRuns = 0;
    explicit CommandsFixture(bool withModel = true) {
        // No frame address is passed, because the factory below replaces the recording frame and
        // stores the pointer itself.
        tvAppParts parts = tvRecordingParts(&log, nullptr);
        parts.mainFrame = [this](CNativeTVApp&) {
            auto f = std::make_unique<ActiveFrame>(&log);
            // Keeps a plain pointer before ownership passes to the application; it is valid as
            // long as the application keeps the frame.
            frame = f.get();
            return f;
        };
        parts.tools = tvStandInToolFactories();
        parts.panels.addAnalysisToReport = [this](const QImage& p) { reportPictures.push_back(p); };
        parts.panels.reportManager = [this] { ++reportManagerRuns; };
        app = std::make_unique<CNativeTVApp>(std::move(parts));
        EXPECT_TRUE(app->InitInstance({}));
        // The plate gives the tools something to measure; the commands that need results depend on
        // it.
        hvpexTest::FillBody(*doc.GetLibrary()->AddBody(0, nullptr, nullptr, 1.0),
                            hvpexTest::BoxPlate(20, 20, 2));
        doc.AddView(&view);
        // Comes after AddView so that the tool documents find the view.
        app->CreateToolDocs(&doc);
        // Without a model the document and its tool documents still exist; the frame just does not
        // report them as active.
        if (withModel) {
            frame->activeDocument = &doc;
            frame->tvView = &view;
        }
    }
    // Starts from a fresh state on each call, so nothing carries over from an earlier update of
    // the same command.
    uiCommandState Update(int id) const {
        uiCommandState state(id);
        app->GetCommands().Update(state);
        return state;
    }
};

// Replaces the message sink for one scope, so messages are recorded and can be inspected. The
// destructor puts the previous sink back, also when a failed ASSERT leaves the test early.
struct ScopedSink {
    uiScriptedMessageSink* sink;
    std::unique_ptr<uiMessageSink> previous;
    ScopedSink() {
        auto s = std::make_unique<uiScriptedMessageSink>();
        sink = s.get();
        // The global setting owns the scripted sink from here on; the plain pointer stays good
        // until the destructor swaps it out.
        previous = uiSetMessageSink(std::move(s));
    }
    ~ScopedSink() { uiSetMessageSink(std::move(previous)); }
};
} // namespace

TEST(tvAppCommands, UpdateRulesFollowTheModelTheToolAndItsResults) {
    CommandsFixture f;
    struct Case {
        int id;
        bool enabled;
    };
    // A model, no tool: the result commands and Locate are off, the tools and Open as the rules say.
    for (const Case& c :
         {Case{32790, true}, Case{32883, true}, Case{32946, false}, Case{33007, false}, Case{33010, false},
          Case{32956, false}, Case{57601, false}, Case{32944, false}, Case{57607, true}, Case{32953, true}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(f.Update(c.id).IsEnabled(), c.enabled);
    }
    // The thickness checker measured: its command is checked, the result commands come on.
    f.app->GetCommands().Execute(32790);
    ASSERT_EQ(f.app->GetCurrentToolName(), "Thickness Checker");
    // Checked is optional: a value of false means the rule cleared the check mark, which differs
    // from a command that has no check state.
    EXPECT_EQ(f.Update(32790).Checked(), std::optional<bool>(true));
    EXPECT_EQ(f.Update(32883).Checked(), std::optional<bool>(false));
    for (int id : {32946, 33007, 33010, 32956})
        EXPECT_TRUE(f.Update(id).IsEnabled()) << id;
    EXPECT_EQ(f.Update(32956).Checked(), std::optional<bool>(false));
    // Its bars: list 2 hidden, then those of tool 1.
    EXPECT_EQ(f.frame->bars, (std::vector<std::string>{"hide bar list 2", "show tool bars 1"}));

    // Locate mode: checked; printing is off while it lasts.
    f.app->GetCommands().Execute(32956);
    EXPECT_TRUE(f.app->IsLocateMode());
    EXPECT_EQ(f.Update(32956).Checked(), std::optional<bool>(true));
    EXPECT_FALSE(f.Update(57607).IsEnabled());
    EXPECT_FALSE(f.Update(57609).IsEnabled());
    // The stand-in panel's inputs are valid: a second press ends it.
    f.app->GetCommands().Execute(32956);
    EXPECT_FALSE(f.app->IsLocateMode());
    // The application and the tool each keep a locate flag, and leaving the mode must clear both.
    EXPECT_FALSE(f.app->GetCurrentTool()->IsLocateMode());

    // The same command again stops the tool; the result commands go off again.
    f.app->GetCommands().Execute(32787);
    // The stop came through 32787, while the start used 32790: both ids belong to the same tool
    // and either one toggles it.
    EXPECT_FALSE(f.app->HasCurrentTool());
    EXPECT_FALSE(f.Update(32946).IsEnabled());
}

TEST(tvAppCommands, WithoutAModelOnlyGapAnalysisAndOpenAreOffered) {
    CommandsFixture f(false);
    EXPECT_FALSE(f.Update(32790).IsEnabled());
    EXPECT_TRUE(f.Update(32944).IsEnabled());
    EXPECT_TRUE(f.Update(57601).IsEnabled());
    EXPECT_FALSE(f.Update(32953).IsEnabled());
}

TEST(tvAppCommands, PathToTitleKeepsTheNamePartOnly) {
    struct Case {
        const char* path;
        const char* title;
    };
    // The name ends at its first dot, not its last: bracket.v2.tv gives bracket. The directory is
    // cut off before that, so the dot in /a.b/c does no harm, and an empty path stays empty.
    for (const Case& c : {Case{"/home/x/part.stl", "part"}, Case{"part.tvx", "part"}, Case{"/a.b/c", "c"},
                          Case{"/models/bracket.v2.tv", "bracket"}, Case{"", ""}}) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        CNativeTVApp::PathToTitle(path);
        EXPECT_EQ(path, c.title);
    }
}

TEST(tvAppCommands, ReportPictureIs410WideAndKeepsTheViewsProportion) {
    struct Case {
        int w, h, height;
    };
    // 410 * h / w in floating point, truncated; an empty area gives no picture.
    for (const Case& c : {Case{820, 400, 200}, Case{410, 333, 333}, Case{3, 1, 136}, Case{1000, 1001, 410},
                          Case{1280, 1024, 328}, Case{0, 100, 0}, Case{100, 0, 0}}) {
        // For 3 x 1 the value is 410 / 3 = 136.67, so 136; for 1000 x 1001 it is 410.41, so 410.
        // Dividing h by w as integers first would give 0 for 3 x 1.
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(tvReportPictureHeight(c.w, c.h), c.height);
    }
}

TEST(tvAppCommands, AddToReportCapturesTheViewOrSaysWhyNot) {
    CommandsFixture f;
    ScopedSink shown;
    f.app->GetCommands().Execute(32790);
    // Zero width makes the area empty although the height is valid, so a message appears and no
    // picture is added.
    f.view.width = 0;
    f.view.height = 300;
    f.app->GetCommands().Execute(33010);
    EXPECT_TRUE(f.reportPictures.empty());
    EXPECT_EQ(shown.sink->ShownIds(), std::vector<int>{tvStrViewCaptureFailed});
    f.view.width = 1000;
    f.view.height = 750;
    f.app->GetCommands().Execute(33010);
    ASSERT_EQ(f.reportPictures.size(), 1u);
    // 410 * 750 / 1000 = 307.5, truncated to 307.
    EXPECT_EQ(f.reportPictures[0].size(), QSize(410, 307));
}

TEST(tvAppCommands, ReportManagerRunsOnlyWithAnEntry) {
    CommandsFixture f;
    ScopedSink shown;
    f.app->GetCommands().Execute(33011);
    EXPECT_EQ(f.reportManagerRuns, 0);
    ASSERT_EQ(shown.sink->Shown().size(), 1u);
    EXPECT_EQ(shown.sink->Shown()[0].id, 201);
    EXPECT_EQ(shown.sink->Shown()[0].text,
              "Report Manager does not contain any analysis data.\nPlease use 'Add "
              "To Report' icon to add analysis to the report.");
    // A bare base entry is enough: what counts is that the store is no longer empty.
    f.doc.GetReportStore().Add(std::make_unique<tvReportEntryBase>());
    f.app->GetCommands().Execute(33011);
    EXPECT_EQ(f.reportManagerRuns, 1);
}

// Follows an import from its header to the tool, the method dialog, the document information and
// the bars. The fixture's active document, active view and tool documents must exist first,
// because the restore works on them.
TEST(tvAppCommands, AnImportedSectionMakesItsToolCurrentWithMethodAndModelFields) {
    CommandsFixture f;
    hvpexImpExpData data;
    std::strcpy(data.main.analysisType, "SECTION2D"); // the type is compared without regard to case
    std::strcpy(data.main.method, "SphereMethod");
    std::strcpy(data.main.cadSystem, "CATIA");
    std::strcpy(data.main.modelVersion, "V5R21");
    std::strcpy(data.main.lengthUnit, "inch");
    // The numbers here all differ from one another, so a value copied into the wrong field would
    // be noticed.
    data.main.resolutionMode = 1;
    data.main.step = 4.0;
    data.main.sag = 0.05;
    data.main.info104 = 7.5;
    f.app->RestoreImportedAnalysis(&data);
    ASSERT_EQ(f.app->GetCurrentToolName(), "Section 2D");
    // Restoring a section also switches clipping on in the active view.
    EXPECT_TRUE(f.view.clipping);
    tvSelectMethodDlg* dialog = f.app->GetCurrentTool()->GetActiveDoc()->GetMethodDialog();
    ASSERT_NE(dialog, nullptr);
    // SphereMethod selects entry 1 of the dialog.
    EXPECT_EQ(dialog->m_method, 1);
    EXPECT_STREQ(f.doc.info.cadSystem, "CATIA");
    EXPECT_STREQ(f.doc.info.cadVersion, "V5R21");
    EXPECT_STREQ(f.doc.info.unit, "inch");
    EXPECT_EQ(f.doc.info.resolutionMode, 1);
    EXPECT_EQ(f.doc.info.step, 4.0);
    EXPECT_EQ(f.doc.info.sag, 0.05);
    EXPECT_EQ(f.doc.info.reserved[1], 7.5);
    // Section 2D shows bars 2, where the thickness checker shows bars 1. Only the last entry is
    // compared, since earlier bar changes do not matter here.
    EXPECT_EQ(f.frame->bars.back(), "show tool bars 2");

    // The method texts are exact: another spelling leaves the method as it was.
    std::strcpy(data.main.method, "spheremethod");
    // Reset from the 1 set by the first import; a method text compared without regard to case
    // would bring the 1 back.
    dialog->m_method = 0;
    f.app->RestoreImportedAnalysis(&data);
    EXPECT_EQ(dialog->m_method, 0);
}

TEST(tvAppCommands, AnImportOfAnotherAnalysisTypeMakesNoToolCurrent) {
    CommandsFixture f;
    hvpexImpExpData data;
    std::strcpy(data.main.analysisType, "GapAnalysis...");
    std::strcpy(data.main.cadSystem, "PROE");
    f.app->RestoreImportedAnalysis(&data);
    EXPECT_FALSE(f.app->HasCurrentTool());
    // DEFAULT is the document's initial value: a type that selects no tool leaves the model fields
    // alone too, so PROE is not taken over.
    EXPECT_STREQ(f.doc.info.cadSystem, "DEFAULT");
}

TEST(tvAppCommands, ExportWritesTheModelFieldsIntoTheHeader) {
    tvDocumentInfo info;
    std::strcpy(info.cadSystem, "PROE");
    std::strcpy(info.cadVersion, "Wildfire 4");
    std::strcpy(info.unit, "mm");
    info.resolutionMode = 2;
    info.resolution = 0.5;
    info.reserved[2] = 3.25;
    hvpexImpExpMain main;
    // Copies from the document into the header; tvCopyModelFields below goes the other way.
    // reserved[2] travels as info112, just as the import test pairs reserved[1] with info104.
    tvFillModelFields(info, main);
    EXPECT_STREQ(main.cadSystem, "PROE");
    EXPECT_STREQ(main.modelVersion, "Wildfire 4");
    EXPECT_STREQ(main.lengthUnit, "mm");
    EXPECT_EQ(main.resolutionMode, 2);
    EXPECT_EQ(main.resolution, 0.5);
    EXPECT_EQ(main.info112, 3.25);
    // And back, as an import reads it.
    tvDocumentInfo back;
    // The target is a new object, so its values can only have come through the header.
    tvCopyModelFields(main, back);
    EXPECT_STREQ(back.cadVersion, "Wildfire 4");
    EXPECT_EQ(back.reserved[2], 3.25);
}

TEST(tvAppCommands, AboutShowsVersionBuildDayAndCode) {
    const std::string text = tvAboutVersionText();
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The two spaces after the colon are part of the expected text.
    EXPECT_EQ(text.rfind("Version :  2.4 SP4\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nBuild Day: 24-07-2012 13.03,  Build Code: 4527"), std::string::npos) << text;
}

TEST(tvAppCommands, TheGapTitleBecomesTheCaptionOnceAModelIsOpen) {
    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    CNativeTVApp app(tvRecordingParts(&log, &frame));
    // The title's value is also the first argument that is no option: the file start-up opens.
    ASSERT_TRUE(app.InitInstance({"-title", "Check"}));
    EXPECT_EQ(frame->caption_, "Check");
    // Cleared so that the check after the next open proves the caption is set again and not merely
    // left from start-up.
    frame->caption_.clear();
    CNativeTVDoc* doc = app.OpenDocumentFile("/parts/bracket.v2.tv");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "bracket");
    EXPECT_EQ(frame->caption_, "Check");

    // Without the option the caption stays the program's.
    tvStepLog plainLog;
    // A second application with its own log and frame, so the first one's title option cannot show
    // here.
    tvRecordingFrame* plain = nullptr;
    CNativeTVApp other(tvRecordingParts(&plainLog, &plain));
    ASSERT_TRUE(other.InitInstance({}));
    ASSERT_NE(other.OpenDocumentFile("/parts/a.tv"), nullptr);
    EXPECT_EQ(plain->caption_, "");
}

namespace {
// Records its calls in order and refuses the inputs until a test sets valid.
class ScriptedPanel : public tvNullCriticalPanel {
public:
    bool ValidateInputs() override {
        calls.push_back("validate");
        return valid;
    }
    void Refresh() override { calls.push_back("refresh"); }
    void ShowPlainResults() override { calls.push_back("plain"); }
    bool valid = false;
    std::vector<std::string> calls;
};

class PanelTool : public tvStandInThicknessTool {
public:
    using tvStandInThicknessTool::tvStandInThicknessTool;
    tvICriticalPanelFormView* GetCriticalPanel(CChildFrame*) override { return &panel; }
    ScriptedPanel panel;
};

// Is both the widget the frame places in its splitter and the 3D view the document knows; Create
// is given it once in each role.
class WidgetView : public QWidget, public CNativeTVView {};

// Reports a chosen child frame as active, which lets the locate command reach a real splitter.
class FrameOfOne : public tvRecordingFrame {
public:
    using tvRecordingFrame::tvRecordingFrame;
    CChildFrame* GetActiveFrame() const override { return child; }
    CChildFrame* child = nullptr;
};
} // namespace

TEST(tvAppCommands, LocateShowsThePanelViewAndLeavesOnlyWithValidInputs) {
    tvStepLog log;
    FrameOfOne* frame = nullptr;
    PanelTool* tool = nullptr;
    tvAppParts parts = tvRecordingParts(&log, nullptr);
    parts.mainFrame = [&](CNativeTVApp&) {
        auto f = std::make_unique<FrameOfOne>(&log);
        frame = f.get();
        return f;
    };
    parts.tools = tvStandInToolFactories();
    parts.tools[0] = [&tool](CNativeTVApp* a) {
        auto t = std::make_unique<PanelTool>(a);
        tool = t.get();
        return t;
    };
    parts.panels.addCriticalPanelViews = [](tvSplitterWnd& splitter) {
        for (int i = 0; i < 4; ++i)
            splitter.AddView(0, 0, [] { return std::make_unique<QWidget>(); });
    };
    CNativeTVApp app(std::move(parts));
    ASSERT_TRUE(app.InitInstance({}));
    CNativeTVDoc doc;
    hvpexTest::FillBody(*doc.GetLibrary()->AddBody(0, nullptr, nullptr, 1.0), hvpexTest::BoxPlate(20, 20, 2));
    CChildFrame child(&app, &doc);
    auto made = std::make_unique<WidgetView>();
    // The child frame takes the widget in Create, so this pointer is for use only and must not
    // outlive the frame.
    WidgetView* view = made.get();
    ASSERT_TRUE(child.Create(std::move(made), view));
    doc.AddView(view);
    // Must follow AddView, and the active document must be set before the tool is started below.
    app.CreateToolDocs(&doc);
    frame->activeDocument = &doc;
    frame->child = &child;
    tvSplitterWnd* splitter = child.GetSplitter();
    EXPECT_EQ(splitter->GetShownViewId(), CChildFrame::kFormViewId);
    ASSERT_NE(splitter->GetView(5), nullptr);

    app.GetCommands().Execute(32790);
    ASSERT_EQ(app.GetCurrentTool(), tool);
    app.GetCommands().Execute(32956);
    EXPECT_TRUE(app.IsLocateMode());
    EXPECT_EQ(splitter->GetShownViewId(), 2); // the thickness checker's panel view
    // Entering the mode refreshes the panel once and does not yet validate anything.
    EXPECT_EQ(tool->panel.calls, std::vector<std::string>{"refresh"});
    child.SyncLocateMode();
    EXPECT_TRUE(splitter->IsBarEnabled());

    // Wrong cut-off inputs: the mode and the panel view stay.
    app.GetCommands().Execute(32956);
    EXPECT_TRUE(app.IsLocateMode());
    EXPECT_EQ(splitter->GetShownViewId(), 2);
    tool->panel.valid = true;
    app.GetCommands().Execute(32956);
    EXPECT_FALSE(app.IsLocateMode());
    EXPECT_FALSE(tool->IsLocateMode());
    EXPECT_EQ(splitter->GetShownViewId(), CChildFrame::kFormViewId);
    EXPECT_FALSE(splitter->IsBarEnabled());
    // The first validate is the refused attempt and changes nothing more. The second succeeds, and
    // only then are the plain results shown.
    EXPECT_EQ(tool->panel.calls, (std::vector<std::string>{"refresh", "validate", "validate", "plain"}));
    // The child frame and the document are destroyed before the application, so the links to them
    // are taken down by hand while all of them still exist.
    frame->child = nullptr;
    app.RemoveToolDocs(&doc);
    doc.RemoveView(view);
}

TEST(tvAppCommands, TheFramesLeftColumnIsOpenOnlyWhileItHasPagesAndNeverOwnsThem) {
    CNativeTVDoc doc;
    // The frame is made without an application; the panel column needs only the document.
    auto child = std::make_unique<CChildFrame>(nullptr, &doc);
    auto made = std::make_unique<WidgetView>();
    WidgetView* view = made.get();
    ASSERT_TRUE(child->Create(std::move(made), view));
    doc.SetPanelHost(child.get());
    // Column widths are real only once the frame has a size, is shown and its pending events have
    // run.
    child->resize(800, 600);
    child->show();
    QApplication::processEvents();
    tvSplitterWnd* splitter = child->GetSplitter();
    EXPECT_EQ(splitter->GetColumnWidth(0), 0);

    // The test owns the page. Qt deletes the children of a destroyed parent, so a page left inside
    // the frame would be deleted twice.
    auto page = std::make_unique<QWidget>();
    page->resize(240, 500);
    doc.AddPanelPage(page.get(), 189, "Thickness Checker");
    // 257 is the page's 240 plus 17 for the scroll bar.
    child->SetPaneWidth(257);
    EXPECT_EQ(splitter->GetColumnWidth(0), 257);
    EXPECT_EQ(page->parentWidget(), static_cast<QWidget*>(child->GetNativeFormView()));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->width(), 257); // room for the scroll bar beside the content
    EXPECT_GT(child->GetPaneHeight(), 0);
    EXPECT_LT(child->GetPaneHeight(), 600); // below the tabs

    doc.RemovePanelPage(189);
    // The removed page was the last one, so the column closes, and the page must have no parent
    // afterwards.
    EXPECT_EQ(splitter->GetColumnWidth(0), 0);
    EXPECT_EQ(page->parentWidget(), nullptr);

    // A frame that goes leaves its pages to their tools and its document without a host.
    doc.AddPanelPage(page.get(), 189, "Thickness Checker");
    // Destroys the frame with a page still inside, the case in which the page has to be released
    // first.
    child.reset();
    EXPECT_EQ(page->parentWidget(), nullptr);
    EXPECT_EQ(doc.GetPanelHost(), nullptr);
}

TEST(tvAppCommands, TheAboutBoxShowsTheVersionText) {
    CAboutDlg about;
    // The controls carry their numeric id as the object name, which is how findChild locates them.
    auto* version = about.findChild<QLabel*>(QString::number(CAboutDlg::kVersionId));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text().toStdString(), tvAboutVersionText());
    EXPECT_NE(about.findChild<QLabel*>(QString::number(CAboutDlg::kLegalId)), nullptr);
}
