/*
 * Brings up a model, a 3D view and an application step by step, and takes them down again in the
 * destructor. Show opens the model first, then makes the window and the application in the order
 * the host kind needs, and lastly the tool documents. Each step returns a bool and leaves its
 * reason in failure through Fail, so the first failing step ends the chain. The message sink is
 * replaced for the object's whole lifetime and put back at the end.
 */
#include "tvToolInView.h"

#include "CChildFrame.h"
#include "tv3DView.h"
#include "tvQuietOpeningHost.h"

#include "tvDisplayPrecision.h"
#include "uiMessageSink.h"

#include <QMainWindow>
#include <QTest>

#include <system_error>
#include <utility>

#include <unistd.h>

// The process id in the folder name keeps test processes running at the same time apart.
tvToolInView::tvToolInView(const std::string& tag)
    : folder(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid()))) {
    tvSetDecimalPlaces(2);
    auto sink = std::make_unique<uiScriptedMessageSink>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty.
    messages = sink.get();
    m_previousSink = uiSetMessageSink(std::move(sink));
    std::filesystem::create_directories(folder);
}

tvToolInView::~tvToolInView() {
    // The view and the tool documents are detached while document, window and application still
    // exist. The null tests cover a Show that was not called or stopped early.
    if (view) doc.RemoveView(view);
    if (app) app->RemoveToolDocs(&doc);
    // The model's frame keeps the application it was made with; a plain window knows none.
    if (m_host == tvViewHost::ChildFrame) {
        window.reset();
        app.reset();
    } else {
        app.reset();
        window.reset();
    }
    uiSetMessageSink(std::move(m_previousSink));
    std::error_code ec;
    // The overload with an error code does not throw on a file system error; an exception leaving
    // a destructor would end the program.
    std::filesystem::remove_all(folder, ec);
}

bool tvToolInView::Show(const tvToolViewSetup& setup) {
    // Stored before any step can fail, because the destructor chooses its order of destruction by
    // it.
    m_host = setup.host;
    tvQuietOpeningHost host;
    if (!doc.Model().OnOpenDocument(setup.model, host)) return Fail("the model did not open");
    if (!setup.reference.empty() && !doc.Model().LoadReferenceModel(setup.reference, host))
        return Fail("the reference model did not load");
    doc.SetPathName((folder / std::filesystem::path(setup.model).filename()).string());
    // The model's frame is made with the application; a plain window is shown before it starts.
    const bool shown = setup.host == tvViewHost::ChildFrame ? StartApp(setup) && ShowInFrame(setup)
                                                            : ShowAlone(setup) && StartApp(setup);
    // The && above skips the second half when the first one fails, so failure still names the step
    // that went wrong.
    if (!shown) return false;
    app->CreateToolDocs(&doc);
    // frame is filled in through the &frame given to tvToolTestParts, so it can be used only after
    // StartApp.
    frame->activeDocument = &doc;
    if (setup.activeView) frame->activeView = view;
    return true;
}

bool tvToolInView::Fail(const char* step) {
    failure = step;
    return false;
}

bool tvToolInView::StartApp(const tvToolViewSetup& setup) {
    // Wraps the real factory to note the tool's address on its way to the application. The
    // application receives the ownership; tool is only a borrowed pointer.
    tvToolFactory keepsTool = [this, real = setup.tool](CNativeTVApp* owner) {
        std::unique_ptr<qmMetaTool> made = real(owner);
        tool = made.get();
        return made;
    };
    app = std::make_unique<CNativeTVApp>(tvToolTestParts(&log, &frame, setup.slot, std::move(keepsTool)));
    if (!app->InitInstance({})) return Fail("the application did not start");
    // tool is still null here when the factory returned null or was not called.
    return tool ? true : Fail("the real tool was not made");
}

bool tvToolInView::ShowAlone(const tvToolViewSetup& setup) {
    window = std::make_unique<QWidget>();
    window->resize(setup.width, setup.height);
    view = new tv3DView(&doc.Model(), window.get());
    view->setGeometry(0, 0, setup.width, setup.height);
    window->show();
    return InitView(setup);
}

bool tvToolInView::ShowInFrame(const tvToolViewSetup& setup) {
    auto mainWindow = std::make_unique<QMainWindow>();
    mainWindow->resize(setup.width, setup.height);
    auto made = std::make_unique<tv3DView>(&doc.Model());
    // The address is kept because made is moved into the frame by Create.
    tv3DView* made3d = made.get();
    auto* madeFrame = new CChildFrame(app.get(), &doc, mainWindow.get());
    if (!madeFrame->Create(std::move(made), made3d)) return Fail("the model's frame was not made");
    // child and view are set only after Create has succeeded, so the destructor does not reach for
    // a view of a frame that was not made.
    child = madeFrame;
    view = made3d;
    mainWindow->setCentralWidget(child);
    doc.SetPanelHost(child);
    window = std::move(mainWindow);
    window->show();
    return InitView(setup);
}

bool tvToolInView::InitView(const tvToolViewSetup& setup) {
    // The window has to be exposed before InitialUpdate, which needs a GL context. The document
    // learns of the view only after both have succeeded.
    if (!QTest::qWaitForWindowExposed(window.get())) return Fail("the window was not exposed");
    if (!view->InitialUpdate()) return Fail("the 3D view has no GL context");
    if (setup.cadSystem) view->SetCadSystem(*setup.cadSystem);
    if (setup.background) view->SetCustomBackground(setup.background);
    view->SetToolDocument(&doc);
    doc.AddView(view);
    return true;
}
