#pragma once
// One analysis kind of the program, made at start-up and kept to the end: commands find it by its name
// and start it by a command id; it keeps one tool document per open model.

#include "hvpexPtrArray.h"

#include <string>

class CChildFrame;
class CNativeTVApp;
class CNativeTVDoc;
class qmMetaDoc;
class tvICriticalPanelFormView;
class tvICriticalRegionList;

class qmMetaTool {
public:
    explicit qmMetaTool(CNativeTVApp* app);
    // Frees the array, not the documents: the owner calls DeleteAllDocs first.
    virtual ~qmMetaTool();
    qmMetaTool(const qmMetaTool&) = delete;
    qmMetaTool& operator=(const qmMetaTool&) = delete;

    // Called once, right after the tool joins the application's list.
    virtual int Initialize();
    virtual int DeleteAllDocs();
    // The key by which commands find the tool (compared without regard to case).
    virtual void GetName(std::string& out) const = 0;
    // Starts the tool on the active model.
    virtual void Start(int commandId) = 0;
    // True when one of its documents is running.
    virtual bool IsRunning();
    // Called for every tool when a model's frame is activated.
    virtual void OnDocumentActivated();
    // Makes the tool document of the model, with a tool view for each of its 3D views.
    virtual qmMetaDoc* CreateDoc(CNativeTVDoc* document);
    virtual tvICriticalRegionList* GetCriticalRegionList();
    virtual tvICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame);
    // The id of the tool's critical-panel view in the left pane; 0 without one.
    virtual int GetCriticalPanelViewId();
    virtual void GetRegionSizeLabel(std::string& out);
    virtual void GetReferenceFileName(std::string& out);
    virtual void GetCompareFileName(std::string& out);
    virtual bool IsLocateMode();
    virtual void SetLocateMode(bool on);

    // The tool document of the application's active model; null when none.
    qmMetaDoc* GetActiveDoc() const;
    // The frame's left-pane view of GetCriticalPanelViewId() as a critical-region panel; null when the
    // frame has none.
    tvICriticalPanelFormView* FindFramePanel(CChildFrame* frame);
    // Removes and deletes the tool document of that model (the first match).
    void RemoveDoc(CNativeTVDoc* document);

    int GetDocCount() const { return m_docs.GetCount(); }
    qmMetaDoc* GetDoc(int i) const { return static_cast<qmMetaDoc*>(m_docs.GetAt(i)); }
    qmMetaDoc* FindDoc(const CNativeTVDoc* document) const;
    CNativeTVApp* GetApp() const { return m_app; }
    std::string Name() const;

protected:
    // The second half of every CreateDoc: the tool views for the model's 3D views, then the document
    // joins the array. Takes ownership.
    qmMetaDoc* AdoptDoc(qmMetaDoc* toolDoc);

private:
    CNativeTVApp* m_app;  // not owned
    hvpexPtrArray m_docs; // owned qmMetaDoc
    bool m_locateMode = false;
};
