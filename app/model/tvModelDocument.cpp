/*
 * Opens a model or exchange file into the document and keeps its scenes, display mesh and queued
 * colours in step afterwards. An import is first probed and, if old, converted to a temporary
 * copy; then a new loader fills the library and the model scene, calling back through an adapter
 * for progress and the display mesh. Only a successful load updates the path, the facet count and
 * the views. A reference model can be loaded later through the same loader, so it needs an earlier
 * opening. Colour tables wait in a queue until the next drawing.
 */
#include "tvModelDocument.h"

#include "ILumoApi.h"
#include "ILumoScene.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibrary.h"
#include "tvBuildDisplayMesh.h"
#include "tvDebugLog.h"
#include "tvDisplayMesh.h"
#include "tvExchangeProbe.h"
#include "tvMeshBuilder.h"
#include "tvModelFileReader.h"
#include "tvModelStrings.h"
#include "tvPathParts.h"
#include "tvTemporaryCopy.h"
#include "uiMessageSink.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>

namespace {

constexpr float kWeldTolerance = 1e-5f;
constexpr float kCreaseDegrees = 90.0f;

// The second argument must be lower case and without a dot, since only the path's extension is
// converted before the comparison.
bool HasExtension(const std::string& path, const char* lower) {
    std::string ext = tvGetFileExtension(path);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == lower;
}

// The dialog while the model loads; it goes on every path out.
class OpeningDialog {
public:
    OpeningDialog(tvIOpeningHost& host, bool show) : m_host(host), m_shown(show) {
        if (m_shown) m_host.ShowOpeningDialog(true);
    }
    ~OpeningDialog() { Close(); }
    // Clearing the flag makes a second call harmless: the opening closes the dialog itself, and
    // the destructor then does nothing.
    void Close() {
        if (m_shown) m_host.ShowOpeningDialog(false);
        m_shown = false;
    }

private:
    tvIOpeningHost& m_host;
    bool m_shown;
};

// Import mode lasts for one opening, whatever its outcome.
class ImportModeScope {
public:
    explicit ImportModeScope(tvIOpeningHost& host) : m_host(host) {}
    // Only switches the mode off; the host must have switched it on before the opening. The loader
    // still sees it, because the scope ends after the load.
    ~ImportModeScope() { m_host.SetImportMode(false); }

private:
    tvIOpeningHost& m_host;
};

} // namespace

int tvLoadPercent(int step, int total) {
    if (total <= 0 || step <= 0) return 0;
    // Multiplies in 64 bits, because 100 times a step of 30,000,000 would overflow an int. The
    // division rounds down and the result is capped: step 1 of 3 gives 33, step 250 of 200 gives
    // 100.
    return static_cast<int>(std::min<long long>(100, 100LL * step / total));
}

// The loader's view of this document: the display mesh is built for it, the rest goes to the host.
class tvModelDocument::LoaderHost : public tvIModelLoaderHost {
public:
    LoaderHost(tvModelDocument& doc, tvIOpeningHost& host) : m_doc(doc), m_host(host) {}
    bool IsImportMode() const override { return m_host.IsImportMode(); }
    bool IsBatchMode() const override { return m_host.IsBatchMode(); }
    bool ReportLoadProgress(int step, int total) override {
        return m_host.ShowLoadProgress(tvLoadPercent(step, total));
    }
    void BuildDisplayMesh() override { m_doc.BuildDisplayMesh(); }
    void InitClippingPlane(ILumoScene& scene) override { m_host.InitClippingPlane(scene); }
    void RestoreImportedAnalysis(hvpexImpExpData& data) override { m_host.RestoreImportedAnalysis(data); }

private:
    tvModelDocument& m_doc;
    tvIOpeningHost& m_host;
};

tvModelDocument::tvModelDocument(hvpexLibrary& library, ILumoApi* api)
    : m_library(library), m_meshBuilder(std::make_unique<tvMeshBuilder>(kWeldTolerance, kCreaseDegrees)) {
    if (api) {
        m_modelScene.reset(api->CreateScene());
        m_secondScene.reset(api->CreateScene());
    }
}

tvModelDocument::~tvModelDocument() {
    // Releases the scenes before the loader. Left to the members' reverse declaration order, the
    // loader would go first.
    m_modelScene.reset();
    m_secondScene.reset();
    m_loader.reset();
}

bool tvModelDocument::ReadModelHeader(const std::string& path) {
    return tvReadModelHeader(path, &m_info);
}

bool tvModelDocument::OnOpenDocument(const std::string& path, tvIOpeningHost& host) {
    tvRegisterModelStrings();
    ImportModeScope importScope(host);
    const std::time_t start = std::time(nullptr);
    tvOpenSessionLog(path);
    tvLogMessage("Begin Loading Document");
    const bool importMode = host.IsImportMode();
    std::string readPath = path;
    tvTemporaryCopy copy;
    std::string cadSystem;

    if (importMode) {
        // Code 6 starts the conversion, whose own result then replaces the code. On success the
        // copy is read instead of the user's file, while the original path is kept for the
        // document and the recent files.
        int code = tvProbeExchangeFile(path);
        if (code == 6) {
            code = tvConvertExchangeFile(path, copy);
            if (code == 0) readPath = copy.GetPath();
        }
        if (code != 0 && !tvReportExchangeProbe(code, tvTemporaryCopy::TemporaryFolder())) return false;
        if (!m_library.ReadFileInfo(readPath.c_str(), cadSystem)) {
            uiShowMessage(tvStrFailedToOpenFile);
            return false;
        }
    } else if (!HasExtension(path, "stl")) {
        // An unreadable header leaves the defaults; the loader then gives the reading's own message.
        ReadModelHeader(path);
        cadSystem = m_info.cadSystem;
    }
    tvLogText("Cad System", cadSystem);
    // The name is still empty here for an ".stl" file, which selects the host's default look.
    host.SetCadSystem(cadSystem);

    // Created after the early returns above, so a rejected import never shows the dialog.
    OpeningDialog dialog(host, !importMode && !host.IsBatchMode());
    host.CreateToolDocs();
    // A new loader for each opening, so the compare and reference bodies listed by the previous
    // one are dropped.
    m_loader = std::make_unique<ModelLoader>();
    LoaderHost loaderHost(*this, host);
    bool ok = false;
    if (m_modelScene && m_secondScene)
        ok = m_loader->Load(readPath, m_library, *m_modelScene, loaderHost);
    else
        uiShowMessage(tvStrCouldNotLoadModel);
    dialog.Close();
    if (ok) {
        // The load was given only the model scene, so the second scene gets its bounds here,
        // before the views are updated.
        m_loader->ExpandSceneBounds(*m_secondScene);
        host.UpdateAllViews();
        m_pathName = path;
        host.AddRecentFile(path);
        // The CAD side's ".tv" is a hand-over file; a user's own ".stl" stays.
        if (!importMode && HasExtension(path, "tv")) {
            // The error code overload does not throw, so a file that cannot be deleted leaves the
            // opening successful.
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        // The animation takes the facet count, so the counting has to come first.
        CountFacets();
        host.CreateAnimation(m_facetCount);
    }
    copy.Remove();
    tvLogElapsed("Total Loading Time", start, std::time(nullptr));
    tvLogMessage("End Loading Document");
    return ok;
}

bool tvModelDocument::BuildDisplayMesh() {
    // The previous mesh is replaced even when the build fails, which leaves the document without
    // one. During a load this is called by the loader through LoaderHost.
    m_displayMesh = tvBuildDisplayMesh(*m_meshBuilder, m_library);
    return m_displayMesh != nullptr;
}

void tvModelDocument::CountFacets() {
    m_facetCount = 0;
    for (int b = 0; b < m_library.GetBodyCount(); ++b) {
        hvpexLibBody* body = m_library.GetBody(b);
        for (int f = 0; f < body->GetFaceCount(); ++f)
            m_facetCount += body->GetFace(f)->GetFacetCount();
    }
}

void tvModelDocument::ExpandSceneBounds(const double box[6]) {
    if (m_modelScene) m_modelScene->ExpandBoundBox(box);
    if (m_secondScene) m_secondScene->ExpandBoundBox(box);
}

bool tvModelDocument::LoadReferenceModel(const std::string& path, tvIOpeningHost& host) {
    if (!m_loader || !m_modelScene || !m_secondScene) return false;
    // The body count before the load separates the two sets: with 2 bodies present and 1 added,
    // bodies 0 and 1 are compared and body 2 is the reference. This relies on the load appending
    // to the library.
    const int before = m_library.GetBodyCount();
    auto& compare = m_loader->GetCompareBodies();
    compare.clear();
    for (int i = 0; i < before; ++i)
        compare.push_back(m_library.GetBody(i));
    LoaderHost loaderHost(*this, host);
    const bool ok = m_loader->Load(path, m_library, *m_modelScene, loaderHost);
    double box[6];
    // The box is uninitialised until the call fills it, so it is used only on a return of 0.
    if (m_modelScene->GetBoundBox(box) == 0) m_secondScene->ExpandBoundBox(box);
    auto& reference = m_loader->GetReferenceBodies();
    reference.clear();
    for (int i = before; i < m_library.GetBodyCount(); ++i)
        reference.push_back(m_library.GetBody(i));
    host.UpdateAllViews();
    return ok;
}

void tvModelDocument::QueueMeshValues(const tvMeshColorTable& table) {
    // A rebuild still waiting must not be lost: a full table followed by a preview leaves the
    // preview's colours queued, but with the preview flag off, so the lists are rebuilt with the
    // newest values.
    const bool rebuild = (m_queued && !m_queued->preview) || !table.preview;
    m_queued = table;
    m_queued->preview = !rebuild;
}

void tvModelDocument::DrawMesh(bool cap) {
    // Returning here leaves a queued table in place until there is a mesh to take it.
    if (!m_loader || !m_displayMesh) return;
    if (m_queued) {
        // Taken out of the queue before it is applied, so each table is applied once and later
        // drawings reuse the result.
        const tvMeshColorTable table = std::move(*m_queued);
        m_queued.reset();
        ApplyMeshValues(table.texels, table.boundaries, table.continuous, table.outside, table.preview,
                        table.first, table.second);
    }
    m_displayMesh->Draw(cap);
    if (m_outline) m_displayMesh->DrawOutline();
}

bool tvModelDocument::BuildDisplayMeshFromLoader() {
    if (!m_loader) return false;
    // Takes the place of the mesh of the whole model, since both share one member;
    // BuildDisplayMesh brings that one back.
    m_displayMesh = tvBuildReferenceDisplayMesh(*m_meshBuilder, m_loader->GetReferenceBodies());
    return m_displayMesh != nullptr;
}

bool tvModelDocument::ApplyMeshValues(const std::vector<tvTexel>& colors,
                                      const std::vector<double>& boundaries, bool vertexMode,
                                      bool outsideMode, bool valuesOnly, tvColorRef below, tvColorRef above) {
    return m_displayMesh &&
           m_displayMesh->SetColors(colors, boundaries, vertexMode, outsideMode, valuesOnly, below, above);
}

void tvModelDocument::EnableMeshColors() {
    if (m_displayMesh) m_displayMesh->EnableColors();
}

void tvModelDocument::DisableMeshColors() {
    if (m_displayMesh) m_displayMesh->DisableColors();
}

void tvModelDocument::SetMeshOpacity(float opacity) {
    if (m_displayMesh) m_displayMesh->SetOpacity(opacity);
}

void tvModelDocument::ReleaseMeshDisplayLists() {
    if (m_displayMesh) m_displayMesh->ReleaseDisplayLists();
}

std::string tvModelDocument::GetModelName() const {
    return tvPathParts(m_pathName).GetName();
}

void tvModelDocument::OnCloseDocument() {
    // Has to be written before the log that the opening started is closed.
    tvLogMessage("Closing Document");
    tvCloseSessionLog();
}
