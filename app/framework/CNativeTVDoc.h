#pragma once
// An opened model as the tool framework sees it: its toolkit library, its views in order, its path and
// its report store. The opening of model and exchange files fills it (see tvIDocumentOpener).

#include "tvReportStore.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;
class hvpexLibrary;
class tvIPanelHost;
struct tvDocumentInfo;
class tvView;
struct tvMeshColorTable;

class CNativeTVDoc {
public:
    CNativeTVDoc();
    virtual ~CNativeTVDoc();
    CNativeTVDoc(const CNativeTVDoc&) = delete;
    CNativeTVDoc& operator=(const CNativeTVDoc&) = delete;

    hvpexLibrary* GetLibrary() const { return m_library.get(); }

    // The views are observed: the frame owns them and removes them before they go.
    void AddView(tvView* view);
    void RemoveView(tvView* view);
    const std::vector<tvView*>& GetViews() const { return m_views; }
    // Redraws every 3D view of the model.
    virtual void UpdateAllViews();

    const std::string& GetPathName() const { return m_path; }
    void SetPathName(std::string path) { m_path = std::move(path); }
    tvReportStore& GetReportStore() { return m_reports; }
    // The name part of the path, which the model's frame shows.
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    // The model information of the opened file; null for a document without a model file.
    virtual tvDocumentInfo* GetDocumentInfo() { return nullptr; }

    // Where the side panels are shown: the model's frame (observed; it takes itself out when it goes);
    // null without a window.
    void SetPanelHost(tvIPanelHost* host) { m_panelHost = host; }
    tvIPanelHost* GetPanelHost() const { return m_panelHost; }
    // A tab page of the frame's form view; nothing without a frame.
    void AddPanelPage(QWidget* window, int pageId, const std::string& title);
    void RemovePanelPage(int pageId);
    // The colour table for the display mesh; taken at the mesh's next draw, so a burst of changes
    // recolours it once. Nothing for a document without a display mesh.
    virtual void ApplyMeshValues(const tvMeshColorTable&) {}
    // The display mesh's opacity; its display lists are released so that the next draw takes it.
    // Nothing for a document without a display mesh.
    virtual void SetMeshOpacity(float) {}

private:
    std::unique_ptr<hvpexLibrary> m_library;
    std::vector<tvView*> m_views;
    std::string m_path;
    std::string m_title;
    tvReportStore m_reports;
    tvIPanelHost* m_panelHost = nullptr;
};
