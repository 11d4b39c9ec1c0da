/*
 * Assembles the application from factories and callbacks, then runs it from the command line to
 * the exit status. tvRunProgram settles batch mode and the Qt platform first, creates
 * QApplication, installs the window-based message and dialog runners unless in batch mode, and
 * then hands the parts to the application object. The callbacks look the application up through
 * tvGetApp when they are called, so they follow the model active at that moment. Shut-down undoes
 * the set-up after the application object is gone.
 */
#include "tvProgram.h"

#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "tv3DView.h"
#include "tvDisplayPrecision.h"
#include "tvPathParts.h"
#include "tvAddCriticalPanelViews.h"
#include "tvShellContext.h"
#include "Sec2DTool.h"
#include "Sec3DTool.h"
#include "pexToolVoxelComparator.h"
#include "gaTool.h"
#include "tckTool.h"
#include "tvThicknessAtCoordDlg.h"
#include "tvDocumentOpener.h"
#include "tvMultiProgressDlg.h"
#include "tvOptionsSheet.h"
#include "tvReportCommands.h"
#include "tvReportManagerDlg.h"
#include "tvSettingsWindowUi.h"
#include "tvSplashScreen.h"
#include "tvStandInTools.h"
#include "uiFileDialog.h"
#include "uiMessageSink.h"
#include "uiColorDialog.h"
#include "uiWindowFileDialog.h"
#include "uiWindowMessageSink.h"

#include <QApplication>
#include <QTimer>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {
// Lets the splash screen see key and mouse presses before anything else does.
class tvSplashEventFilter : public QObject {
protected:
    // Returning true stops the event from going further. Installed on the application object, the
    // filter sees events before the objects they are meant for.
    bool eventFilter(QObject*, QEvent* event) override { return tvSplashFilterMessage(event); }
};
} // namespace

tvAppParts tvMakeProgramParts(bool batch) {
    tvAppParts parts;
    // batch is captured by value because the factory is called after this function has returned.
    parts.mainFrame = [batch](CNativeTVApp& app) {
        auto frame = std::make_unique<CMainFrame>();
        frame->AddCommandTable(&app.GetCommands());
        // Long work shows its progress window over the main window (none in batch runs).
        if (!batch) {
            tvInstallProgressWindows();
            // The raw pointer stays good after the return, since only ownership of the frame moves
            // and not the frame itself.
            tvSetProgressMainWindow(frame.get());
        }
        return frame;
    };
    parts.optionsSheet = [batch]() -> std::unique_ptr<tvIOptionsSheet> {
        std::unique_ptr<tvISettingsUi> ui;
        if (batch)
            ui = std::make_unique<tvBatchSettingsUi>();
        else
            ui = std::make_unique<tvSettingsWindowUi>();
        auto sheet = std::make_unique<tvOptionsSheet>(std::move(ui));
        // Changed settings reach the active model's 3D view: it takes the probe mode again and redraws.
        sheet->SetViewHandler([] {
            CNativeTVApp* app = tvGetApp();
            CNativeTVView* view = app ? app->GetActiveTVView() : nullptr;
            if (auto* view3d = dynamic_cast<tv3DView*>(view)) {
                // The mode is read each time the source is called, not now; without an options
                // sheet it falls back to the default preferences. It is set before
                // OnOptionsChanged so that the call can use it.
                view3d->SetProbeModeSource([] {
                    tvOptionsSheet* options = tvGetOptionsSheet();
                    return options ? options->Preferences().GetProbeMode() : tvPreferencesValues{}.probeMode;
                });
                view3d->OnOptionsChanged();
            } else if (view) {
                view->Redraw();
            }
        });
        return sheet;
    };
    parts.opener = std::make_unique<tvDocumentOpener>();
    parts.tools = tvStandInToolFactories();
    parts.tools[0] = [](CNativeTVApp* app) { return std::make_unique<tckTool>(app); };
    parts.tools[2] = [](CNativeTVApp* app) { return std::make_unique<Sec3DTool>(app); };
    parts.tools[1] = pexMakeVoxelComparator;
    parts.tools[3] = [](CNativeTVApp* app) { return std::make_unique<gaTool>(app); };
    parts.tools[4] = [](CNativeTVApp* app) { return std::make_unique<Sec2DTool>(app); };
    parts.showSplash = [] {
        tvEnableSplash();
        tvShowSplashScreen(nullptr);
    };
    parts.runBatch = [](CNativeTVApp& app, tvCommandLineInfo& info) { return info.RunBatch(app); };
    parts.panels.addCriticalPanelViews = [](tvSplitterWnd& splitter) {
        tvAddCriticalPanelViews(splitter, tvGetApp());
    };
    // The report dialogs over the main window, on the active model.
    parts.panels.addAnalysisToReport = [](const QImage& viewClient) {
        if (CNativeTVApp* app = tvGetApp())
            tvRunAddToReport(*app, viewClient, dynamic_cast<QWidget*>(app->GetMainFrame()));
    };
    parts.panels.reportManager = [] {
        CNativeTVApp* app = tvGetApp();
        CNativeTVDoc* document = app ? app->GetActiveDocument() : nullptr;
        // Without an active document there is no report store to show, so the command does
        // nothing.
        if (document)
            tvRunReportManager(document->GetReportStore(), dynamic_cast<QWidget*>(app->GetMainFrame()));
    };
    parts.panels.thicknessAtCoordinates = [] {
        CNativeTVApp* app = tvGetApp();
        tvThicknessAtCoordDlg dialog(app ? dynamic_cast<QWidget*>(app->GetMainFrame()) : nullptr);
        dialog.exec();
    };
    parts.panels.about = [] {
        CAboutDlg about;
        about.exec();
    };
    parts.postQuit = [](int status) {
        // QCoreApplication::exit has no effect before the event loop runs. The zero timer holds
        // the quit back until it does, so one asked for during start-up still counts.
        QTimer::singleShot(0, qApp, [status] { QCoreApplication::exit(status); });
    };
    return parts;
}

bool tvIsBatchCommandLine(const std::vector<std::string>& args) {
    for (const tvCommandArg& a : tvMarkArguments(args)) {
        // Only an option of exactly five letters can match, in either case: BATCH does, batches
        // does not.
        if (!a.isOption || a.text.size() != 5) continue;
        std::string lower = a.text;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "batch") return true;
    }
    return false;
}

int tvRunProgram(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool batch = tvIsBatchCommandLine(args);
    // Qt picks its platform plugin when QApplication is constructed, so this must come before it.
    // A value already in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) {
            // The 3D view hosts its GL window in an X11 window.
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        } else if (batch) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        } else {
            std::cerr
                << "Tavrin: no display to show the window on (DISPLAY is not set); -batch runs without one\n";
            return 1;
        }
    }
    QApplication qt(argc, argv);
    // On Unix, QApplication takes the locale from the environment, so this has to follow it;
    // otherwise a decimal comma could get into C number reading and printing.
    std::setlocale(LC_NUMERIC, "C");
    tvSetDecimalPlaces(2);
    if (!batch) {
        uiSetMessageSink(std::make_unique<uiWindowMessageSink>());
        uiSetFileDialogRunner(std::make_unique<uiWindowFileDialogRunner>());
        uiSetColorDialogRunner(std::make_unique<uiWindowColorDialogRunner>());
    }
    tvSplashEventFilter splashFilter;
    qt.installEventFilter(&splashFilter);

    // The debug dumps are named after the active model.
    tvShellContext context;
    context.modelName = [] {
        CNativeTVApp* current = tvGetApp();
        CNativeTVDoc* document = current ? current->GetActiveDocument() : nullptr;
        return document ? tvPathParts(document->GetPathName()).GetName() : std::string();
    };
    tvSetShellContext(std::move(context));
    // Stays 1 when InitInstance fails; ExitInstance runs in either case and has the last word on
    // the status.
    int status = 1;
    {
        // The inner block destroys the application object while the filter, the shell context and
        // the message sink are still in place.
        CNativeTVApp app(tvMakeProgramParts(batch));
        if (app.InitInstance(args)) status = QApplication::exec();
        status = app.ExitInstance(status);
    }
    qt.removeEventFilter(&splashFilter);
    tvSetShellContext({});
    uiSetMessageSink(nullptr);
    uiSetFileDialogRunner(nullptr);
    return status;
}
