/*
 * Opens a file by building a document, frame and view as locals and loading the model through
 * OpeningHost, which passes the loader's requests on to the application, the view and the progress
 * dialog. The members are replaced only after the load succeeds, so two documents exist side by
 * side while a second file loads. Closing runs in a fixed order, tools first and document last,
 * because the view works on the model inside the document.
 */
#include "tvDocumentOpener.h"

#include "CChildFrame.h"
#include "CNativeTVApp.h"
#include "tv3DView.h"
#include "tvModelDoc.h"
#include "tvOpenPartNotifyDlg.h"
#include "tvPathParts.h"
#include "uiMessageSink.h"
#include "uiSettings.h"
#include "uiWaitCursor.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kRecentGroup = "Recent File List";

// The application's side of one opening: its modes, tools and recent files, and the new view.
class OpeningHost : public tvIOpeningHost {
public:
    // Holds references to the locals of one OpenDocumentFile call, so it must not outlive that
    // call. The application may be null: the modes then read as false and the application's steps
    // are skipped.
    OpeningHost(CNativeTVApp* app, tvModelDoc& doc, tv3DView& view, tvDocumentOpener& opener)
        : m_app(app), m_doc(doc), m_view(view), m_opener(opener) {}
    bool IsImportMode() const override { return m_app && m_app->IsImportMode(); }
    void SetImportMode(bool on) override {
        if (m_app) m_app->SetImportMode(on);
    }
    bool IsBatchMode() const override { return m_app && m_app->IsBatch(); }
    void SetCadSystem(const std::string& name) override { m_view.SetCadSystem(name); }
    // The main window is disabled while the dialog shows, because ShowLoadProgress pumps events
    // during the load and a menu click could otherwise start a second opening inside the first.
    void ShowOpeningDialog(bool shown) override {
        tvOpenPartNotifyDlg* dialog = m_opener.GetOpeningDialog();
        QWidget* main = m_app ? dynamic_cast<QWidget*>(m_app->GetMainFrame()) : nullptr;
        if (shown) {
            dialog->Show(main);
        } else {
            dialog->hide();
        }
        if (main) main->setEnabled(!shown);
    }
    // False tells the loader that the user cancelled. Events are pumped before the flag is read,
    // so a click made since the previous call already counts in this one.
    bool ShowLoadProgress(int percent) override {
        tvOpenPartNotifyDlg* dialog = m_opener.GetOpeningDialog();
        if (dialog->isVisible()) dialog->SetPercent(percent);
        // Keeps the window live while the model loads; a click on Cancel hides the dialog.
        QCoreApplication::processEvents();
        return !dialog->IsCancelled();
    }
    void CreateToolDocs() override {
        if (m_app) m_app->CreateToolDocs(&m_doc);
    }
    void UpdateAllViews() override { m_doc.UpdateAllViews(); }
    // Puts the path first and drops its older entry, so with A, B, C stored, opening B gives B, A,
    // C. The list is read completely before anything is written, since the new entries overwrite
    // the same keys.
    void AddRecentFile(const std::string& path) override {
        uiSettings profile;
        std::vector<std::string> files{path};
        for (int i = 1; i <= CNativeTVApp::kRecentFileCount; ++i) {
            std::string f;
            if (profile.ReadString(kRecentGroup, "File" + std::to_string(i), &f) && !f.empty() && f != path)
                files.push_back(f);
        }
        // A new path on a full list pushes out the oldest entry.
        files.resize(std::min<size_t>(files.size(), CNativeTVApp::kRecentFileCount));
        for (size_t i = 0; i < files.size(); ++i)
            profile.WriteString(kRecentGroup, "File" + std::to_string(i + 1), files[i]);
    }
    void CreateAnimation(int facets) override { m_view.CreateAnimation(facets); }
    void InitClippingPlane(ILumoScene& scene) override { m_view.InitClippingPlane(&scene); }
    void RestoreImportedAnalysis(hvpexImpExpData& data) override {
        if (m_app) m_app->RestoreImportedAnalysis(&data);
    }

private:
    CNativeTVApp* m_app;
    tvModelDoc& m_doc;
    tv3DView& m_view;
    tvDocumentOpener& m_opener;
};

QMainWindow* MainWindow(CNativeTVApp* app) {
    return app ? dynamic_cast<QMainWindow*>(app->GetMainFrame()) : nullptr;
}

} // namespace

tvDocumentOpener::tvDocumentOpener() = default;

// Destroying the members alone would not do: a QPointer does not delete its frame, and the
// application's tools would keep a document that is gone.
tvDocumentOpener::~tvDocumentOpener() {
    CloseDocument();
}

tvOpenPartNotifyDlg* tvDocumentOpener::GetOpeningDialog() {
    if (!m_openingDialog) m_openingDialog = std::make_unique<tvOpenPartNotifyDlg>();
    return m_openingDialog.get();
}

// Does nothing harmful when nothing is open. If the main window has already deleted the frame,
// both QPointers are null, and deleting a null frame has no effect.
void tvDocumentOpener::CloseDocument() {
    if (m_document) {
        if (CNativeTVApp* app = tvGetApp()) app->RemoveToolDocs(m_document.get());
        m_document->Model().OnCloseDocument();
        if (m_view) m_document->RemoveView(m_view);
    }
    delete m_frame.data(); // with its 3D view; leaves the main window's centre empty
    m_frame.clear();
    m_view.clear();
    m_document.reset();
}

// Ignores null and any document other than the one held.
void tvDocumentOpener::CloseDocument(CNativeTVDoc* document) {
    if (document && document == m_document.get()) CloseDocument();
}

CNativeTVDoc* tvDocumentOpener::OpenDocumentFile(const std::string& path) {
    std::error_code ec;
    // The error code overload does not throw; a missing path and a directory both end here.
    if (!std::filesystem::is_regular_file(path, ec)) {
        uiShowMessage(tvStrFileNotFound);
        return nullptr;
    }
    if (!std::ifstream(path, std::ios::binary)) {
        uiShowMessage(tvStrFileNotReadable);
        return nullptr;
    }
    uiWaitCursor wait;
    CNativeTVApp* app = tvGetApp();
    tvIMainFrame* mainFrame = app ? app->GetMainFrame() : nullptr;
    QMainWindow* main = MainWindow(app);
    auto document = std::make_unique<tvModelDoc>();
    auto frame = std::make_unique<CChildFrame>(app, document.get(), main);
    auto made = std::make_unique<tv3DView>(&document->Model());
    // Taken before the move below, which hands the view over to the frame and leaves made empty.
    tv3DView* view = made.get();
    if (!frame->Create(std::move(made), view)) {
        uiShowMessage(tvStrFailedToCreateDocument);
        return nullptr;
    }
    if (main) frame->resize(main->centralWidget() ? main->centralWidget()->size() : main->size());
    document->AddView(view);
    document->SetPanelHost(frame.get());
    view->SetToolDocument(document.get());
    view->InitialUpdate();
    view->SetModelName(tvPathParts(path).GetName());
    // The tools see the new model as the active one while it opens (an imported analysis restores into it).
    CChildFrame* previous = mainFrame ? mainFrame->GetActiveFrame() : nullptr;
    if (mainFrame) mainFrame->ActivateFrame(frame.get());
    OpeningHost host(app, *document, *view, *this);
    // On failure the tools and the view are detached and the previous frame is active again before
    // the locals go. The frame is declared after the document, so it is destroyed first.
    if (!document->Model().OnOpenDocument(path, host)) {
        if (app) app->RemoveToolDocs(document.get());
        document->RemoveView(view);
        if (mainFrame) mainFrame->ActivateFrame(previous);
        return nullptr;
    }
    document->SetPathName(path);
    // The old document closes only now, when the new one can no longer fail, and before the
    // members that still point to it are overwritten.
    CloseDocument();
    m_document = std::move(document);
    m_frame = frame.release();
    m_view = view;
    if (mainFrame)
        mainFrame->ShowFrame(m_frame); // the window takes the frame
    else
        m_frame->show();
    m_view->show();
    m_view->ResetView();
    return m_document.get();
}

CNativeTVDoc* tvDocumentOpener::NewDocument() {
    uiShowMessage(tvStrFailedToCreateDocument);
    return nullptr;
}
