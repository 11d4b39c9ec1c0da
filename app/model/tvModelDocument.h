#pragma once
// The model data of one opened document and its opening: the toolkit library's bodies read by the model
// loader, the two viewer scenes, the model information, the display mesh. The windows, the tools and the
// application's modes come in through tvIOpeningHost, so the opening runs headless in tests.

#include "ModelLoader.h"
#include "tvColor.h"
#include "tvColorTexMap.h"
#include "tvDocumentInfo.h"
#include "tvMeshColorTable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ILumoApi;
class ILumoScene;
class hvpexLibrary;
class tvDisplayMesh;
class tvMeshBuilder;

class tvIOpeningHost {
public:
    virtual ~tvIOpeningHost() = default;
    virtual bool IsImportMode() const = 0;
    virtual void SetImportMode(bool on) = 0;
    virtual bool IsBatchMode() const = 0;
    // The document's 3D view takes the look-and-feel of the CAD system (empty: the default) and renders.
    virtual void SetCadSystem(const std::string& name) = 0;
    // The "Opening Model..." dialog shown (the main window disabled) or gone (enabled again).
    virtual void ShowOpeningDialog(bool shown) = 0;
    // The dialog's bar at the percent; false when the user pressed Cancel.
    virtual bool ShowLoadProgress(int percent) = 0;
    virtual void CreateToolDocs() = 0;
    virtual void UpdateAllViews() = 0;
    virtual void AddRecentFile(const std::string& path) = 0;
    virtual void CreateAnimation(int facetCount) = 0;
    virtual void InitClippingPlane(ILumoScene& scene) = 0;
    virtual void RestoreImportedAnalysis(hvpexImpExpData& data) = 0;
};

class tvModelDocument {
public:
    // The scenes are made by the viewer's API object (null: none, for tests of the reading alone).
    tvModelDocument(hvpexLibrary& library, ILumoApi* api);
    ~tvModelDocument();
    tvModelDocument(const tvModelDocument&) = delete;
    tvModelDocument& operator=(const tvModelDocument&) = delete;

    // The opening of a model or exchange file; false after its one message (or a cancel). `pathName`
    // gets the path the recent-file list names: the file the user opened.
    bool OnOpenDocument(const std::string& path, tvIOpeningHost& host);

    // Every facet of every body, once more in the display mesh; true when a mesh exists afterwards.
    bool BuildDisplayMesh();
    void CountFacets();
    void ExpandSceneBounds(const double box[6]);
    // Gap analysis: the reference surface loaded into this document's library.
    bool LoadReferenceModel(const std::string& path, tvIOpeningHost& host);
    // Gap analysis: the display mesh of the loader's reference bodies, by their measured values.
    bool BuildDisplayMeshFromLoader();
    // Nothing without a loader or a display mesh.
    void DrawMesh(bool cap);
    void ToggleOutline() { m_outline = !m_outline; }
    // Per-facet colours for the display mesh; with valuesOnly only the texture values are replaced.
    bool ApplyMeshValues(const std::vector<tvTexel>& colors, const std::vector<double>& boundaries,
                         bool vertexMode, bool outsideMode, bool valuesOnly, tvColorRef below,
                         tvColorRef above);
    // Kept until the next DrawMesh, which applies the latest table in its GL context; a table that
    // rebuilds the display lists wins over previews queued with it.
    void QueueMeshValues(const tvMeshColorTable& table);
    const std::optional<tvMeshColorTable>& QueuedMeshValues() const { return m_queued; }
    void EnableMeshColors();
    void DisableMeshColors();
    void SetMeshOpacity(float opacity);
    void ReleaseMeshDisplayLists();
    // The name part of the opened file's path (no folder, no extension).
    std::string GetModelName() const;
    // The document goes: logged, and the session log closed.
    void OnCloseDocument();

    hvpexLibrary& GetLibrary() const { return m_library; }
    ILumoScene* GetModelScene() const { return m_modelScene.get(); }
    ILumoScene* GetSecondScene() const { return m_secondScene.get(); }
    ModelLoader* GetLoader() const { return m_loader.get(); }
    const tvDocumentInfo& GetInfo() const { return m_info; }
    tvDocumentInfo& Info() { return m_info; }
    tvDisplayMesh* GetDisplayMesh() const { return m_displayMesh.get(); }
    int GetFacetCount() const { return m_facetCount; }
    const std::string& GetPathName() const { return m_pathName; }

    // The model file's header into the information; false (information untouched) when it is unreadable.
    bool ReadModelHeader(const std::string& path);

private:
    class LoaderHost;

    hvpexLibrary& m_library; // the document's; observed
    std::unique_ptr<ILumoScene> m_modelScene;
    std::unique_ptr<ILumoScene> m_secondScene;
    std::unique_ptr<ModelLoader> m_loader;
    tvDocumentInfo m_info;
    int m_facetCount = 0;
    std::unique_ptr<tvMeshBuilder> m_meshBuilder;
    bool m_outline = false;
    std::unique_ptr<tvDisplayMesh> m_displayMesh;
    std::optional<tvMeshColorTable> m_queued;
    std::string m_pathName;
};

// The bar's percent of a progress step: never above 100, 0 for a total of 0 or less.
int tvLoadPercent(int step, int total);
