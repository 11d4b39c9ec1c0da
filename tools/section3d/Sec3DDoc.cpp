/*
 * Runs the 3D section analysis of a model: it cuts at the plane set in the side panel, measures
 * the section facets and hands the results to panels and views. StartAnalysis builds the panels or
 * revives an earlier session, ComputeOnSection makes a run and publishes it, and EndAnalysis keeps
 * the results as a snapshot for the next start. ClearResults drops the section instead. Critical
 * regions refer to section facets, so BeforeSectionChange has to come before the old facets go and
 * AfterSectionChange once the new ones exist.
 */
#include "Sec3DDoc.h"

#include "Sec3DDump.h"
#include "Sec3DProgress.h"
#include "Sec3DSectionFacets.h"
#include "Sec3DView.h"
#include "Sec3DCriticalLimits.h"
#include "tvSectionStrings.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "hvpexErrorCode.h"
#include "hvpexImpExp.h"
#include "qmMetaTool.h"
#include "tv3DView.h"
#include "tvColor.h"
#include "tvDebugLog.h"
#include "tvICriticalPanelFormView.h"
#include "tvModelDoc.h"
#include "tvModelDocument.h"
#include "tvPanelDlgColorBand.h"
#include "tvPanelDlgSectionPlane.h"
#include "tvPanelDlgTransparency.h"
#include "tvPanelFactory.h"
#include "tvPanelStrings.h"
#include "tvProgramInfo.h"
#include "tvRunWithProgress.h"
#include "tvSectionViewAccess.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"
#include "uiWaitCursor.h"

#include <malloc.h>

#include <QWidget>

#include <ctime>
#include <memory>

namespace {
// Storing, testing for and restoring the kept results must use this same key, or a restart would
// not find what EndAnalysis stored.
constexpr int kSnapshotSection3D = 2;
// The attempt failed to mesh or measure (the retry's trigger); the toolkit's own codes stay as they are.
constexpr int kAttemptFailed = -2;
// The grey of a section facet without a band colour.
constexpr std::uint32_t kGrey = tvRGB(170, 170, 170);
constexpr const char* kSidePanelTitle = "Section 3D";
// The dialog ids the side panel's sections are made from.
constexpr int kPlaneTemplate = 196;
constexpr int kVisibilityTemplate = 226;

// The plane and visibility dialogs are widgets behind interfaces that do not add themselves.
template <class Interface> QWidget* AsWidget(Interface* panel) {
    // A cast across from the interface to its widget base; a null panel gives null, which the
    // callers test for.
    return dynamic_cast<QWidget*>(panel);
}

tvICriticalPanelFormView* CriticalPanel() {
    return tvGetApp() ? tvGetApp()->GetCriticalPanel() : nullptr;
}
} // namespace

Sec3DDoc::Sec3DDoc(CNativeTVDoc* document, qmMetaTool* tool) : qmMetaDoc(document, tool) {
    tvRegisterSectionStrings();
}

Sec3DDoc::~Sec3DDoc() {
    // The section panels are deleted before the side panel into which BuildPanels put them.
    tvDeletePanelDlg(&m_planePanel);
    tvDeletePanelDlg(&m_colorBand);
    tvDeletePanelDlg(&m_transparencyPanel);
    tvDeleteCollapsiblePanel(&m_sidePanel);
    FreeColors();
    if (hvpexLibrary* library = GetLibrary()) library->ResetResults();
}

qmMetaView* Sec3DDoc::CreateView(CNativeTVView* view) {
    auto* toolView = static_cast<Sec3DView*>(AdoptView(new Sec3DView(view, this)));
    // A new view starts without results.
    toolView->SetHasResults(false);
    return toolView;
}

tvModelDocument* Sec3DDoc::GetModel() const {
    return tvModelDoc::ModelOf(GetDocument());
}

void Sec3DDoc::SetHasResults(bool on) {
    m_hasResults = on;
    // The view keeps its own flag, so changes go through here to keep both in step.
    if (qmMetaView* view = GetResultsView()) view->SetHasResults(on);
}

void Sec3DDoc::GetResolutionLabel(std::string& out) {
    out = uiLoadString(tvStrSec3DResolutionLabel);
}

void Sec3DDoc::GetRange(double& min, double& max) {
    // When no facet has a positive value, these are still the start values of ComputeValueRange,
    // 1e9 and -1e9, so the minimum lies above the maximum.
    min = m_min;
    max = m_max;
}

// A plain mean over facets, not weighted by area. Facets at zero or below are left out: 2, 4 and
// -1 give 3. Without a measured facet the result is 0.
double Sec3DDoc::GetAverage() {
    double sum = 0.0;
    int count = 0;
    Sec3DForEachSectionFacet(GetLibrary(), [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet* facet) {
        const double v = facet->GetThickness();
        if (v <= 0) return;
        sum += v;
        ++count;
    });
    return count ? sum / count : 0.0;
}

double Sec3DDoc::GetValueAt(const hvpexVec3& point) {
    hvpexLibrary* library = GetLibrary();
    hvpexLibFacet* facet = library ? library->FindNearestSectionFacet(point) : nullptr;
    // The -1 stands for no facet found; a facet that was found but not measured returns whatever
    // value it holds.
    return facet ? facet->GetThickness() : -1.0;
}

hvpexLibFacet* Sec3DDoc::FindFacetById(int name) {
    hvpexLibrary* library = GetLibrary();
    // The walk goes by body and then by section face, and the first facet with the id wins. A null
    // library ends the loop at once.
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int s = 0; s < body->GetSectionFaceCount(); ++s)
            if (hvpexLibFacet* facet = body->GetSectionFace(s)->GetFacetById(name)) return facet;
    }
    return nullptr;
}

void Sec3DDoc::SetPlaneEditMode(bool on) {
    if (!m_sidePanel) return;
    // The plane section and the results are opened in turn: expanding one collapses the other.
    if (QWidget* plane = AsWidget(m_planePanel)) m_sidePanel->ExpandSection(plane, on);
    if (m_colorBand) m_colorBand->Expand(!on);
}

void Sec3DDoc::OnLocateModeEnded() {
    if (m_transparencyPanel) m_transparencyPanel->ApplyOpacity();
}

void Sec3DDoc::GetCriticalLimits(double& lo, double& hi) {
    tvSectionCriticalLimits(tvSectionLimitsRow::Section3D, lo, hi);
}

void Sec3DDoc::ClearProbes() {
    for (int i = 0; i < GetViewCount(); ++i)
        static_cast<Sec3DView*>(GetView(i))->ClearProbe();
}

void Sec3DDoc::SetShowCap(bool on) {
    if (auto* view = dynamic_cast<tv3DView*>(tvSectionView(this))) view->SetShowCap(on);
}

bool Sec3DDoc::GetShowCap() const {
    auto* view = dynamic_cast<tv3DView*>(tvSectionView(const_cast<Sec3DDoc*>(this)));
    // Without a 3D view the last saved setting answers, so SaveShowCap then keeps m_savedCap as it
    // is.
    return view ? view->GetShowCap() : m_savedCap;
}

void Sec3DDoc::SaveShowCap() {
    // The setting is read before the cap is hidden. ClearResults and EndAnalysis bring it back
    // from m_savedCap.
    m_savedCap = GetShowCap();
    SetShowCap(false);
}

void Sec3DDoc::StartAnalysis() {
    uiWaitCursor wait;
    m_running = true;
    if (hvpexLibrary* library = GetLibrary()) library->BuildSphereGrids();
    // An existing side panel means that the tool ran before: EndAnalysis closes the panel without
    // deleting it. Then the kept results are tried; on a first start the panel is made and the cap
    // switched on.
    if (m_sidePanel) {
        RestoreKeptResults();
    } else {
        tvNewCollapsiblePanel(&m_sidePanel);
        SetShowCap(true);
    }
    // A successful restore has set the flag and shown the panel already, so the way to a new
    // calculation is opened only when nothing came back.
    if (!m_hasResults) ShowPanels();
}

void Sec3DDoc::ShowSidePanel() {
    if (!m_sidePanel) return;
    m_sidePanel->Create(kSidePanelTitle);
    m_sidePanel->FitToFrame();
}

void Sec3DDoc::BuildPanels() {
    tvRegisterPanelStrings();
    tvNewPanelDlgSectionPlane(this, &m_planePanel);
    // The factory for this kind must be registered before the colour band panel is created, since
    // that panel is asked for by the same kind.
    tvRegisterColorBandKind(tvColorBandKind::Section3D,
                            [](qmMetaDoc* document) { return std::make_unique<Sec3DColorBand>(document); });
    tvNewPanelDlgColorBand(&m_colorBand, static_cast<int>(tvColorBandKind::Section3D), this);
    tvNewPanelDlgTransparency(this, &m_transparencyPanel);
    if (!m_sidePanel) return;
    if (QWidget* plane = AsWidget(m_planePanel))
        m_sidePanel->AddSection(uiLoadString(tvStrSec3DPlaneCaption), 0, plane, kPlaneTemplate);
    if (m_colorBand)
        m_colorBand->AddToPanel(uiLoadString(tvStrSec3DResultsCaption), 0, tvPanelDlgColorBand::kTemplateId);
    if (QWidget* visibility = AsWidget(m_transparencyPanel))
        m_sidePanel->AddSection(uiLoadString(tvStrSec3DVisibilityCaption), 0, visibility,
                                kVisibilityTemplate);
}

void Sec3DDoc::ShowPanels() {
    if (m_sidePanel) m_sidePanel->Create(kSidePanelTitle);
    // The panels are built once, on the first showing, and reused afterwards. The side panel is
    // created before sections are added and fitted to the frame when they are in.
    if (m_panelsPending) {
        BuildPanels();
        m_panelsPending = false;
    }
    if (m_sidePanel) m_sidePanel->FitToFrame();
    // Showing "Calculate" switches the plane edit mode on: plane section expanded, results collapsed.
    if (m_planePanel) m_planePanel->ShowCalculate(true);
}

bool Sec3DDoc::RestoreSnapshot() {
    // The flag goes down first, so each early return leaves the document and its view without
    // results.
    SetHasResults(false);
    ClearProbes();
    hvpexLibrary* library = GetLibrary();
    if (!library || !m_planePanel) return false;
    hvpexVec3 point, normal;
    m_planePanel->GetPlanePoint(point);
    m_planePanel->GetPlaneNormal(normal);
    // The kept results are requested for the plane and resolution now in the panel; any code but 0
    // counts as nothing kept.
    if (library->RestoreResults(kSnapshotSection3D, &point, &normal, m_planePanel->GetResolution()) != 0) {
        uiShowMessage(tvStrSec3DNoResultsKept);
        return false;
    }
    SetHasResults(true);
    SaveShowCap();
    UpdateAllViews();
    // The regions found before point at facets of the old section: they follow to the new one.
    if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->AfterSectionChange();
    return true;
}

void Sec3DDoc::RestoreKeptResults() {
    hvpexLibrary* library = GetLibrary();
    // Failing to restore is not an error here: the panels are refreshed and the clip planes put
    // back in either case.
    if (library && library->HasResults(kSnapshotSection3D)) {
        if (RestoreSnapshot()) {
            ShowSidePanel();
            library->ShowSectionFacetThickness();
            ComputeValueRange();
            if (m_planePanel) m_planePanel->ShowCalculate(false);
        }
    }
    if (m_colorBand) m_colorBand->Refresh();
    if (m_transparencyPanel) m_transparencyPanel->ApplyOpacity();
    if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->RefreshResults();
    for (int i = 0; i < GetViewCount(); ++i)
        GetView(i)->RestoreClipPlane();
}

int Sec3DDoc::Attempt(const hvpexVec3& point, const hvpexVec3& normal, double meshSize) {
    // Hands free heap memory back to the system before the next mesh is built.
    malloc_trim(0);
    hvpexLibrary* library = GetLibrary();
    if (!library) return kAttemptFailed;
    FreeColors();
    // Colours and results of the previous attempt are dropped first, so a repeated attempt with
    // another mesh size does not mix with them.
    library->ResetResults();
    const int rc = RunSection(point, normal, meshSize);
    // These three codes reach the caller unchanged. Any other code becomes kAttemptFailed, the
    // single value that the caller compares with.
    if (rc == hvpexOK || rc == 1 || rc == hvpexPlaneMissesBody) return rc;
    return kAttemptFailed;
}

int Sec3DDoc::RunSection(const hvpexVec3& point, const hvpexVec3& normal, double meshSize) {
    // The library is used without a test because Attempt has already returned when it is null.
    return GetLibrary()->RunSection3D(point, normal, meshSize, Sec3DProgressCallback);
}

// One bare attempt at the panel's plane. Unlike ComputeOnSection it shows no message, takes no
// range and leaves the panels alone.
bool Sec3DDoc::Compute() {
    SetHasResults(false);
    ClearProbes();
    hvpexVec3 point, normal;
    if (!m_planePanel || !m_planePanel->GetPlanePoint(point) || !m_planePanel->GetPlaneNormal(normal))
        return false;
    const int rc = Attempt(point, normal, m_planePanel->GetResolution());
    if (rc == hvpexOK) SetHasResults(true);
    return rc == hvpexOK;
}

bool Sec3DDoc::ComputeOnSection() {
    const std::time_t start = std::time(nullptr);
    // Without a section the references were kept when it was dropped (ClearResults, EndAnalysis).
    const bool hadSection = m_hasResults;
    SetHasResults(false);
    ClearProbes();
    // This has to happen before the measurement, because Attempt resets the library's results.
    if (tvICriticalPanelFormView* panel = RegionPanel(); panel && hadSection) panel->BeforeSectionChange();
    const std::string modelName = GetModel() ? GetModel()->GetModelName() : std::string();
    const int code = Sec3DMeasureAtPanelPlane(
        m_planePanel, modelName, kAttemptFailed,
        [this](const hvpexVec3& p, const hvpexVec3& n, double size) { return Attempt(p, n, size); });
    if (code == hvpexOK) {
        SetHasResults(true);
        // Success implies a library, since Attempt fails without one. The range is taken after
        // this call, and the colour band gets its limits after the range.
        GetLibrary()->ShowSectionFacetThickness();
        ComputeValueRange();
        double lo = 0.0, hi = 0.0;
        GetDisplayRange(lo, hi);
        if (m_colorBand) m_colorBand->ApplyRange(lo, hi);
        // The regions found before name facets of the old section: they follow to the new one.
        if (tvICriticalPanelFormView* panel = RegionPanel()) panel->AfterSectionChange();
        // In locate mode the same range is located again on the new section (a plane step).
        if (tvICriticalPanelFormView* panel = CriticalPanel()) {
            // Reapply repeats the search on the new facets; outside locate mode the list is simply
            // brought up to date.
            if (tvGetApp() && tvGetApp()->IsLocateMode())
                panel->Reapply();
            else
                panel->RefreshResults();
        }
        m_planePanel->ShowCalculate(false);
        WriteDump();
        SaveShowCap();
    } else {
        // Only a failed attempt and a plane beside the model have a message; code 1 ends quietly.
        // Each of them empties the region list and offers Calculate again.
        if (code == kAttemptFailed) {
            if (m_colorBand) m_colorBand->Refresh();
            uiShowMessage(tvStrSec3DCouldNotMesh);
        } else if (code == hvpexPlaneMissesBody) {
            uiShowMessage(tvStrPlaneMissesModel);
        }
        if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->ResetList();
        if (m_planePanel) m_planePanel->ShowCalculate(true);
    }
    UpdateAllViews();
    m_computeSeconds = std::time(nullptr) - start;
    tvLogElapsed("Section 3D Computation Time", start, std::time(nullptr));
    return code == hvpexOK;
}

void Sec3DDoc::ComputeValueRange() {
    m_min = 1e9;
    m_max = -1e9;
    FreeColors();
    m_facetColors.reserve(3 * static_cast<size_t>(Sec3DCountSectionFacets(GetLibrary())));
    Sec3DForEachSectionFacet(GetLibrary(), [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet* facet) {
        // Each facet gets three grey entries in the order of the walk, measured or not, so facet i
        // starts at 3 * i. Values of 1.2, -1 and 3 give nine entries and a range from 1.2 to 3.
        m_facetColors.insert(m_facetColors.end(), {kGrey, kGrey, kGrey});
        const double v = facet->GetThickness();
        if (v <= 0) return;
        if (v < m_min) m_min = v;
        if (v > m_max) m_max = v;
    });
}

void Sec3DDoc::WriteDump() {
    const std::string path = tvDebugSec3dFilePath();
    // An empty path means that no dump is wanted.
    if (path.empty() || !m_planePanel) return;
    Sec3DDumpInput input;
    input.kindText = m_planePanel->GetPlaneKindText();
    for (int i = 0; i < 3; ++i)
        input.points[0][i] = 0.0f;
    for (int p = 1; p < 3; ++p)
        for (int i = 0; i < 3; ++i)
            input.points[p][i] = kSec3DNoPoint;
    // The defaults set above remain for points that this call does not fill in: zeros for the
    // first, the no-point mark for the other two.
    m_planePanel->GetPlanePoints(input.points[0], input.points[1], input.points[2]);
    m_planePanel->GetPlanePoint(input.planePoint);
    m_planePanel->GetPlaneNormal(input.planeNormal);
    input.resolutionText = m_planePanel->GetResolutionText();
    input.unit = tvGetUnitName();
    // An unopenable file only skips the dump.
    Sec3DWriteDumpFile(path, input, GetLibrary());
}

void Sec3DDoc::ClearResults() {
    // The regions are told while their facets still exist, and only if there was a section.
    if (tvICriticalPanelFormView* panel = RegionPanel(); panel && m_hasResults) panel->BeforeSectionChange();
    m_hasResults = false;
    SetHasResults(false);
    // The probed facets belong to the section faces freed below.
    ClearProbes();
    // The cap was hidden when the results appeared, so it returns to its saved setting.
    SetShowCap(m_savedCap);
    FreeColors();
    hvpexLibrary* library = GetLibrary();
    if (library) {
        // Nothing is stored here, in contrast to EndAnalysis: the results are reset and then the
        // section faces themselves are freed.
        library->ResetResults();
        for (int b = 0; b < library->GetBodyCount(); ++b)
            library->GetBody(b)->ClearSectionFaces();
    }
    UpdateAllViews();
}

void Sec3DDoc::EndAnalysis() {
    if (m_planePanel) m_planePanel->CancelCreateDialog();
    FreeColors();
    // Remembered because the flag is cleared further down, before the cap is restored.
    const bool hadResults = m_hasResults;
    if (hadResults) {
        // The regions are handled before the results move into the snapshot.
        if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->BeforeSectionChange();
        if (hvpexLibrary* library = GetLibrary()) library->StoreResults(kSnapshotSection3D);
    }
    ClearProbes();
    for (int i = 0; i < GetViewCount(); ++i)
        GetView(i)->SaveClipPlane();
    if (m_sidePanel) m_sidePanel->Close();
    m_running = false;
    // The results now live in the kept snapshot.
    SetHasResults(false);
    RestoreFullOpacity();
    if (hadResults) SetShowCap(m_savedCap);
    UpdateAllViews();
}

void Sec3DDoc::WriteExportData(hvpexImpExpData* data) {
    if (!data || !data->section) return;
    if (m_planePanel) m_planePanel->SaveState(data->section->plane);
    if (m_colorBand) m_colorBand->WriteExportBlock(data->section->colorBand);
    if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->WriteRegionRecords(*data);
}

void Sec3DDoc::ReadImportData(hvpexImpExpData* data) {
    if (!data || !data->section) return;
    if (tvModelDocument* model = GetModel()) model->BuildDisplayMesh();
    if (hvpexLibrary* library = GetLibrary()) library->ShowSectionFacetThickness();
    // On a first use this builds the panels that the following lines fill, so the imported state
    // cannot be applied any earlier.
    StartAnalysis();
    if (m_planePanel) {
        m_planePanel->RestoreState(data->section->plane);
        m_planePanel->RestoreFromSection();
    }
    {
        uiWaitCursor wait;
        // The range is recomputed from the imported facets before the flag tells the view that
        // there are results.
        ComputeValueRange();
        SetHasResults(true);
        UpdateAllViews();
    }
    // The imported band settings come after the range, and the region records after both.
    if (m_colorBand) m_colorBand->ReadExportBlock(data->section->colorBand);
    if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->ReadRegionRecords(*data);
    UpdateAllViews();
}
