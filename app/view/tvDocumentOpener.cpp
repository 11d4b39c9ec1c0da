#include "tvDocumentOpener.h"

#include "CNativeTVApp.h"
#include "tv3DView.h"
#include "tvModelDoc.h"
#include "tvPanelPane.h"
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
    OpeningHost(CNativeTVApp* app, tvModelDoc& doc, tv3DView& view) : m_app(app), m_doc(doc), m_view(view) {}
    bool IsImportMode() const override { return m_app && m_app->IsImportMode(); }
    void SetImportMode(bool on) override {
        if (m_app) m_app->SetImportMode(on);
    }
    bool IsBatchMode() const override { return m_app && m_app->IsBatch(); }
    void SetCadSystem(const std::string& name) override { m_view.SetCadSystem(name); }
    void ShowOpeningDialog(bool) override {}
    bool ShowLoadProgress(int) override {
        // Keeps the window live while the model loads.
        QCoreApplication::processEvents();
        return true;
    }
    void CreateToolDocs() override {
        if (m_app) m_app->CreateToolDocs(&m_doc);
    }
    void UpdateAllViews() override { m_doc.UpdateAllViews(); }
    void AddRecentFile(const std::string& path) override {
        uiSettings profile;
        std::vector<std::string> files{path};
        for (int i = 1; i <= CNativeTVApp::kRecentFileCount; ++i) {
            std::string f;
            if (profile.ReadString(kRecentGroup, "File" + std::to_string(i), &f) && !f.empty() && f != path)
                files.push_back(f);
        }
        files.resize(std::min<size_t>(files.size(), CNativeTVApp::kRecentFileCount));
        for (size_t i = 0; i < files.size(); ++i)
            profile.WriteString(kRecentGroup, "File" + std::to_string(i + 1), files[i]);
    }
    void CreateAnimation(int) override {}
    void InitClippingPlane(ILumoScene&) override {}
    void RestoreImportedAnalysis(hvpexImpExpData&) override {}

private:
    CNativeTVApp* m_app;
    tvModelDoc& m_doc;
    tv3DView& m_view;
};

QMainWindow* MainWindow(CNativeTVApp* app) {
    return app ? dynamic_cast<QMainWindow*>(app->GetMainFrame()) : nullptr;
}

} // namespace

tvDocumentOpener::tvDocumentOpener() = default;

tvDocumentOpener::~tvDocumentOpener() {
    CloseDocument();
}

void tvDocumentOpener::CloseDocument() {
    if (m_document) {
        if (CNativeTVApp* app = tvGetApp()) app->RemoveToolDocs(m_document.get());
        m_document->Model().OnCloseDocument();
        if (m_view) m_document->RemoveView(m_view);
    }
    delete m_view.data(); // leaves the main window's centre empty
    m_view.clear();
    m_document.reset();
}

CNativeTVDoc* tvDocumentOpener::OpenDocumentFile(const std::string& path) {
    std::error_code ec;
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
    QMainWindow* main = MainWindow(app);
    auto document = std::make_unique<tvModelDoc>();
    auto view = std::make_unique<tv3DView>(&document->Model(), main);
    if (main) view->resize(main->centralWidget() ? main->centralWidget()->size() : main->size());
    document->AddView(view.get());
    document->SetPanelHost(tvPanelPane::Of(main));
    view->SetToolDocument(document.get());
    view->InitialUpdate();
    view->SetModelName(tvPathParts(path).GetName());
    OpeningHost host(app, *document, *view);
    if (!document->Model().OnOpenDocument(path, host)) {
        if (app) app->RemoveToolDocs(document.get());
        document->RemoveView(view.get());
        return nullptr;
    }
    document->SetPathName(path);
    CloseDocument();
    m_document = std::move(document);
    m_view = view.release();
    if (main) main->setCentralWidget(m_view); // the window takes the view
    m_view->show();
    m_view->ResetView();
    return m_document.get();
}

CNativeTVDoc* tvDocumentOpener::NewDocument() {
    uiShowMessage(tvStrFailedToCreateDocument);
    return nullptr;
}
