/*
 * Runs the 2D section analysis: it takes a plane from the side panel, has the library measure the
 * wall along the cut, and passes the results to the views, the colour band and the region list.
 * StartAnalysis opens the panels or brings back kept results, ComputeOnSection does a full
 * measurement, and EndAnalysis stores the results for the next start. The flag m_hasResults ties
 * these together: it is cleared before each run and set again on success. A change of display
 * option recolours the existing section, whereas a change of method measures it again.
 */
#include "Sec2DDoc.h"

#include "Sec2DColorBand.h"
#include "Sec2DStrings.h"
#include "Sec2DView.h"
#include "Sec3DProgress.h"
#include "Sec3DCriticalLimits.h"
#include "tvSectionStrings.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "hvpexEdge.h"
#include "hvpexErrorCode.h"
#include "hvpexImpExp.h"
#include "qmMetaTool.h"
#include "tvDebugLog.h"
#include "tvICriticalPanelFormView.h"
#include "tvMethodDialog.h"
#include "tvModelDoc.h"
#include "tvModelDocument.h"
#include "tvPanelDlgCalculateMethod.h"
#include "tvPanelDlgColorBand.h"
#include "tvPanelDlgSectionPlane.h"
#include "tvPanelDlgTransparency.h"
#include "tvPanelFactory.h"
#include "tvPanelStrings.h"
#include "tvProgramInfo.h"
#include "tvRunWithProgress.h"
#include "tvSectionViewAccess.h"
#include "tvThicknessOperation.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"
#include "uiWaitCursor.h"

#include <malloc.h>

#include <QWidget>

#include <atomic>
#include <cmath>
#include <ctime>

namespace {
// The key under which the library keeps this tool's results; EndAnalysis stores with it and
// RestoreKeptResults looks for it.
constexpr int kSnapshotSection2D = 1;
// Stands for every failure without a message of its own: Attempt turns unknown return codes into
// this one value, which ComputeOnSection then reports.
constexpr int kAttemptFailed = -2;
constexpr int kCmdChangeMethod = 32806;
constexpr int kFineResolution = 3;
// A stage the callback does not show.
constexpr unsigned kNoStage = 99;
constexpr const char* kSidePanelTitle = "Section 2D";
// The dialog ids the side panel's sections are made from.
constexpr int kPlaneTemplate = 196;
constexpr int kVisibilityTemplate = 226;

// The plane and visibility dialogs are widgets behind interfaces that do not add themselves.
template <class Interface> QWidget* AsWidget(Interface* panel) {
    // A cast across to an unrelated base class, which needs the run-time check. A null panel or
    // one that is not a widget gives null, so callers test the result.
    return dynamic_cast<QWidget*>(panel);
}

tvICriticalPanelFormView* CriticalPanel() {
    // Null while there is no app, so callers test the panel before each use.
    return tvGetApp() ? tvGetApp()->GetCriticalPanel() : nullptr;
}

// The number of items to measure, announced in stage 2 and needed as the whole in stage 3. It is
// atomic so that the two stages may report from different threads.
std::atomic<int> g_toMeasure{0};

// The 3D section's callback, with the measuring percentage cut to a whole number and shown in tens only.
int Sec2DProgressCallback(unsigned stage, int count) {
    if (stage == 2) g_toMeasure.store(count);
    if (stage != 3) return Sec3DProgressCallback(stage, count);
    const int total = g_toMeasure.load();
    // With a total of 250, a count of 52 is 20.8 percent, cut to 20, and is shown; a count of 55
    // gives 22 and is not. A total of 0 gives 0 percent in place of a division by zero.
    const int p = total ? static_cast<int>(static_cast<double>(count) / total * 100.0) : 0;
    if (p % 10 != 0) return Sec3DProgressCallback(kNoStage, 0); // only asks whether to go on
    // The 3D callback expects a count and not a percentage, so the whole percentage is turned back
    // into one: 20 percent of 250 is 50, even if 52 were measured.
    return Sec3DProgressCallback(3, static_cast<int>(std::lround(p / 100.0 * total)));
}
} // namespace

// The method dialog is made together with the document, since its fields hold the chosen method
// and display option even when the dialog is not on screen.
Sec2DDoc::Sec2DDoc(CNativeTVDoc* document, qmMetaTool* tool)
    : qmMetaDoc(document, tool), m_method(tvNewMethodDialog()) {
    tvRegisterSectionStrings();
    Sec2DRegisterStrings();
}

Sec2DDoc::~Sec2DDoc() {
    // The single panels are deleted before the side panel that shows them as its sections.
    tvDeletePanelDlg(&m_methodPanel);
    tvDeletePanelDlg(&m_planePanel);
    tvDeletePanelDlg(&m_colorBand);
    tvDeletePanelDlg(&m_transparencyPanel);
    tvDeleteCollapsiblePanel(&m_sidePanel);
}

qmMetaView* Sec2DDoc::CreateView(CNativeTVView* view) {
    auto* toolView = static_cast<Sec2DView*>(AdoptView(new Sec2DView(view, this)));
    // A new view starts without results; SetHasResults switches them on later.
    toolView->SetHasResults(false);
    return toolView;
}

tvModelDocument* Sec2DDoc::GetModel() const {
    return tvModelDoc::ModelOf(GetDocument());
}

void Sec2DDoc::SetHasResults(bool on) {
    m_hasResults = on;
    // The flag goes to the document and the results view together, so the view does not go on
    // drawing a section the document has given up.
    if (qmMetaView* view = GetResultsView()) view->SetHasResults(on);
}

void Sec2DDoc::GetResolutionLabel(std::string& out) {
    out = uiLoadString(tvStrSec2DResolutionLabel);
}

// Hands out the figures of the last ComputeStats, so that has to run again after each change of
// the displayed values.
void Sec2DDoc::GetRange(double& min, double& max) {
    min = m_stats.min;
    max = m_stats.max;
}

double Sec2DDoc::GetValueAt(const hvpexVec3& point) {
    hvpexLibrary* library = GetLibrary();
    hvpexEdge* edge = library ? library->FindNearestSectionEdge(point) : nullptr;
    // The value -1 means that there is no library or no section edge near the point.
    return edge ? edge->GetDisplayValue() : -1.0;
}

void Sec2DDoc::SetPlaneEditMode(bool on) {
    if (!m_sidePanel) return;
    // The plane section and the results section take turns: editing the plane opens the first and
    // folds the second, and leaving the edit mode does the reverse.
    if (QWidget* plane = AsWidget(m_planePanel)) m_sidePanel->ExpandSection(plane, on);
    if (m_colorBand) m_colorBand->Expand(!on);
}

void Sec2DDoc::OnLocateModeEnded() {
    if (m_transparencyPanel) m_transparencyPanel->ApplyOpacity();
}

void Sec2DDoc::OnToolCommand(int commandId) {
    if (commandId == kCmdChangeMethod && m_methodPanel) m_methodPanel->ChangeMethod();
}

void Sec2DDoc::ShowMethodDialog() {
    m_method->SetCalculateEnabled(false);
    // The dialog writes straight into these fields, so the old values are saved before it opens.
    // OnMethodDialogOk compares against them to decide between measuring and recolouring.
    const int method = m_method->m_method, option = m_method->m_displayOption;
    if (m_method->DoModalWithCaption(uiLoadString(tvStrSec2DMethodCaption)) != kMethodDlgOk) return;
    OnMethodDialogOk(method, option);
}

int Sec2DDoc::GetOperationCode() const {
    // The codes select the thickness operation, and Attempt also uses code 2 to ask for the sphere
    // measurement. Every method not named here, the ray method among them, gives 0.
    switch (static_cast<tvMethod>(m_method->m_method)) {
    case tvMethod::Sphere:
        return 2;
    case tvMethod::MultiRay:
        return 1;
    default:
        return 0;
    }
}

void Sec2DDoc::ApplyDisplayMode() {
    hvpexLibrary* library = GetLibrary();
    hvpexOperationFn operation = nullptr;
    // Without a library or a matching operation, the display stays as it is.
    if (!library || !tvSelectThicknessOperation(GetOperationCode(), &operation)) return;
    library->ApplySectionDisplayMode(m_method->m_displayOption, operation);
}

void Sec2DDoc::ComputeStats() {
    m_stats = Sec2DComputeStats(GetLibrary());
}

void Sec2DDoc::ClearProbes() {
    for (int i = 0; i < GetViewCount(); ++i)
        static_cast<Sec2DView*>(GetView(i))->ClearProbe();
}

void Sec2DDoc::StartAnalysis() {
    uiWaitCursor wait;
    m_running = true;
    if (hvpexLibrary* library = GetLibrary()) library->BuildSphereGrids();
    // An existing side panel means that the tool ran before, so there may be results to bring
    // back. On the first start there is none yet, and just the empty panel is made.
    if (m_sidePanel)
        RestoreKeptResults();
    else
        tvNewCollapsiblePanel(&m_sidePanel);
    // A successful restore has already opened the side panel and set m_hasResults; the panels are
    // opened here for the first start and for a restore that brought nothing.
    if (!m_hasResults) ShowPanels();
}

void Sec2DDoc::BuildPanels() {
    tvRegisterPanelStrings();
    tvNewPanelDlgCalculateMethod(&m_methodPanel, this);
    tvNewPanelDlgSectionPlane(this, &m_planePanel);
    // The band kind has to be registered before the next call asks for a colour band of that kind.
    tvRegisterColorBandKind(tvColorBandKind::Section2D,
                            [](qmMetaDoc*) { return std::make_unique<Sec2DColorBand>(); });
    tvNewPanelDlgColorBand(&m_colorBand, static_cast<int>(tvColorBandKind::Section2D), this);
    tvNewPanelDlgTransparency(this, &m_transparencyPanel);
    if (m_planePanel) m_planePanel->SetResolutionPosition(kFineResolution);
    // The panels above exist even without a side panel; they are then simply not placed in one.
    if (!m_sidePanel) return;
    if (m_methodPanel) m_methodPanel->AddToPanel(uiLoadString(tvStrSectionMethod), 0, kMethodPanelTemplate);
    if (QWidget* plane = AsWidget(m_planePanel))
        m_sidePanel->AddSection(uiLoadString(tvStrSec3DPlaneCaption), 0, plane, kPlaneTemplate);
    if (m_colorBand)
        m_colorBand->AddToPanel(uiLoadString(tvStrSec3DResultsCaption), 0, tvPanelDlgColorBand::kTemplateId);
    if (QWidget* visibility = AsWidget(m_transparencyPanel))
        m_sidePanel->AddSection(uiLoadString(tvStrSec3DVisibilityCaption), 0, visibility,
                                kVisibilityTemplate);
}

void Sec2DDoc::ShowPanels() {
    if (m_sidePanel) m_sidePanel->Create(kSidePanelTitle);
    // The sections are built once, on the first showing, and added to a side panel that has just
    // been created. The fitting to the frame comes after, when all sections are in.
    if (m_panelsPending) {
        BuildPanels();
        m_panelsPending = false;
    }
    if (m_sidePanel) m_sidePanel->FitToFrame();
    if (m_methodPanel) m_methodPanel->UpdateCaption();
    // Showing "Calculate" switches the plane edit mode on: plane section expanded, results collapsed.
    if (m_planePanel) m_planePanel->ShowCalculate(true);
}

void Sec2DDoc::ApplyRangeToBand() {
    double lo = 0.0, hi = 0.0;
    GetDisplayRange(lo, hi);
    if (m_colorBand) m_colorBand->ApplyRange(lo, hi);
}

void Sec2DDoc::RestoreKeptResults() {
    hvpexLibrary* library = GetLibrary();
    // All three are needed: the library, the plane panel that supplies the position and
    // resolution, and a result kept under this tool's key.
    if (library && m_planePanel && library->HasResults(kSnapshotSection2D)) {
        // The old state goes first, so a failed restore leaves the tool without results and not
        // with a stale section.
        SetHasResults(false);
        ClearProbes();
        hvpexVec3 point, normal;
        m_planePanel->GetPlanePoint(point);
        m_planePanel->GetPlaneNormal(normal);
        if (library->RestoreResults(kSnapshotSection2D, &point, &normal, m_planePanel->GetResolution()) !=
            0) {
            uiShowMessage(tvStrSec3DNoResultsKept);
        } else {
            // The same order as after a measurement: the display mode, then the statistics, then
            // the results flag.
            ApplyDisplayMode();
            ComputeStats();
            SetHasResults(true);
            if (m_sidePanel) {
                m_sidePanel->Create(kSidePanelTitle);
                m_sidePanel->FitToFrame();
            }
            if (m_methodPanel) m_methodPanel->UpdateCaption();
            m_planePanel->ShowCalculate(false);
            // The regions found before name edges of the old section: they follow to the new one.
            if (tvICriticalPanelFormView* panel = RegionPanel()) panel->AfterSectionChange();
        }
    }
    // From here on everything runs whether or not a result was restored, because the panels and
    // clip planes of the reopened tool need refreshing either way.
    if (m_colorBand) m_colorBand->Refresh();
    if (m_transparencyPanel) m_transparencyPanel->ApplyOpacity();
    if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->RefreshResults();
    for (int i = 0; i < GetViewCount(); ++i)
        GetView(i)->RestoreClipPlane();
    UpdateAllViews();
}

int Sec2DDoc::RunSection(const hvpexVec3& point, const hvpexVec3& normal, double meshSize, int sphere) {
    return GetLibrary()->RunSection2D(point, normal, meshSize, sphere, Sec2DProgressCallback);
}

int Sec2DDoc::Attempt(const hvpexVec3& point, const hvpexVec3& normal, double meshSize) {
    // Gives free heap memory back to the system before a run.
    malloc_trim(0);
    if (!GetLibrary()) return kAttemptFailed;
    // Counts the runs started, including those that fail, but not calls turned away for want of a
    // library.
    ++m_computeCount;
    const int rc = RunSection(point, normal, meshSize, GetOperationCode() == 2 ? 1 : 0);
    // These three codes pass unchanged because ComputeOnSection treats them differently: success,
    // 1, which ends without a message, and a plane that misses the body. All others become
    // kAttemptFailed.
    if (rc == hvpexOK || rc == 1 || rc == hvpexPlaneMissesBody) return rc;
    return kAttemptFailed;
}

// The bare measurement: it sets the results flag but leaves the statistics, colour band, region
// list and messages alone, which are ComputeOnSection's work. Without a plane point or normal it
// returns false, with the old results already cleared.
bool Sec2DDoc::Compute() {
    SetHasResults(false);
    ClearProbes();
    hvpexVec3 point, normal;
    if (!m_planePanel || !m_planePanel->GetPlanePoint(point) || !m_planePanel->GetPlaneNormal(normal))
        return false;
    const int rc = Attempt(point, normal, m_planePanel->GetResolution());
    if (rc == hvpexOK) SetHasResults(true);
    return rc == hvpexOK;
}

bool Sec2DDoc::ComputeOnSection() {
    const std::time_t start = std::time(nullptr);
    if (m_method->m_method == static_cast<int>(tvMethod::Ray)) tvLogText("Method", "Ray");
    if (m_method->m_method == static_cast<int>(tvMethod::Sphere)) tvLogText("Method", "Sphere");
    tvLogText("Display Option", m_method->m_displayOption ? "Contact Distance" : "Diameter");
    SetHasResults(false);
    ClearProbes();
    // The region list is told before the run, while the edges it refers to still belong to the old
    // section; its counterpart AfterSectionChange follows on success.
    if (tvICriticalPanelFormView* panel = RegionPanel()) panel->BeforeSectionChange();
    const std::string modelName = GetModel() ? GetModel()->GetModelName() : std::string();
    // The plane and resolution come from the panel, and the measuring itself comes back through
    // the lambda to Attempt. The failure code is passed along so that both report a failure by the
    // same value.
    const int code = Sec3DMeasureAtPanelPlane(
        m_planePanel, modelName, kAttemptFailed,
        [this](const hvpexVec3& p, const hvpexVec3& n, double size) { return Attempt(p, n, size); });
    if (code == hvpexOK) {
        SetHasResults(true);
        GetLibrary()->ComputeSectionEdgeOffsets();
        // The display mode settles which values are shown, so it goes before the statistics, and
        // these before the range of the colour band. ApplyMethodOptions keeps to the same order.
        ApplyDisplayMode();
        if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->RefreshResults();
        ComputeStats();
        ApplyRangeToBand();
        if (tvICriticalPanelFormView* panel = RegionPanel()) {
            panel->AfterSectionChange();
            // In locate mode the same range is located again on the new section (a plane step).
            if (tvGetApp() && tvGetApp()->IsLocateMode()) panel->Reapply();
        }
        // Ends the plane edit mode: the plane section folds and the results open.
        m_planePanel->ShowCalculate(false);
        WriteDumps();
    } else {
        // A failure and a plane that misses the model each have their own message; the code 1
        // shows none. In all three cases the region list is emptied and the panel offers
        // "Calculate" again.
        if (code == kAttemptFailed) {
            if (m_colorBand) m_colorBand->Refresh();
            uiShowMessage(tvStrSec2DCouldNotCompute);
        } else if (code == hvpexPlaneMissesBody) {
            uiShowMessage(tvStrPlaneMissesModel);
        }
        if (tvICriticalPanelFormView* panel = RegionPanel()) panel->ResetList();
        if (m_planePanel) m_planePanel->ShowCalculate(true);
    }
    UpdateAllViews();
    tvLogElapsed("Section 2D Computation Time", start, std::time(nullptr));
    return code == hvpexOK;
}

void Sec2DDoc::OnMethodDialogOk(int previousMethod, int previousOption) {
    // With the method unchanged and results at hand, nothing is measured. A new display option
    // matters for the sphere method alone and is then applied to the existing section. A new
    // method, or no results yet, leads to a full run.
    if (m_method->m_method == previousMethod && m_hasResults) {
        if (m_method->m_method == static_cast<int>(tvMethod::Sphere) &&
            m_method->m_displayOption != previousOption)
            ApplyMethodOptions();
        return;
    }
    ApplyMethodChange();
}

int Sec2DDoc::ApplyMethodChange() {
    ComputeOnSection();
    return 1;
}

// Shows the existing section by another display option. The library is not asked to measure, so
// the cut and its edges stay as they are.
void Sec2DDoc::ApplyMethodOptions() {
    uiWaitCursor wait;
    ApplyDisplayMode();
    if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->RefreshResults();
    ComputeStats();
    ApplyRangeToBand();
    UpdateAllViews();
}

void Sec2DDoc::WriteDumps() {
    const std::string path = tvDebugSec2dFilePath();
    // The dump is written only when a file path is set, so a normal run ends here.
    if (path.empty() || !m_planePanel) return;
    Sec2DDumpInput input;
    input.operationCode = GetOperationCode();
    input.stats = m_stats;
    Sec3DDumpInput& plane = input.plane;
    plane.kindText = m_planePanel->GetPlaneKindText();
    // The second and third points are marked as absent beforehand, so one that GetPlanePoints
    // leaves untouched is not written out as a real point.
    for (int p = 1; p < 3; ++p)
        for (int i = 0; i < 3; ++i)
            plane.points[p][i] = kSec3DNoPoint;
    m_planePanel->GetPlanePoints(plane.points[0], plane.points[1], plane.points[2]);
    m_planePanel->GetPlanePoint(plane.planePoint);
    m_planePanel->GetPlaneNormal(plane.planeNormal);
    plane.resolutionText = m_planePanel->GetResolutionText();
    plane.unit = tvGetUnitName();
    Sec2DWriteDumpFiles(path, tvDebugSec2dlFilePath(), input, GetLibrary());
}

void Sec2DDoc::ClearResults() {
    SetHasResults(false);
    // The region list lets go of the section's edges before the loop below clears the section from
    // every body.
    if (tvICriticalPanelFormView* panel = RegionPanel()) panel->BeforeSectionChange();
    if (hvpexLibrary* library = GetLibrary())
        for (int b = 0; b < library->GetBodyCount(); ++b)
            library->GetBody(b)->ClearSectionFaces();
    ClearProbes();
}

void Sec2DDoc::EndAnalysis() {
    if (m_planePanel) m_planePanel->CancelCreateDialog();
    // This has to come before SetHasResults(false) below, which would hide that there is something
    // to store. Without results nothing is stored.
    if (m_hasResults) {
        if (tvICriticalPanelFormView* panel = RegionPanel()) panel->BeforeSectionChange();
        if (hvpexLibrary* library = GetLibrary()) library->StoreResults(kSnapshotSection2D);
    }
    ClearProbes();
    // The clip plane of each view is saved here and put back by RestoreKeptResults on the next
    // start.
    for (int i = 0; i < GetViewCount(); ++i)
        GetView(i)->SaveClipPlane();
    if (m_sidePanel) m_sidePanel->Close();
    m_running = false;
    SetHasResults(false);
    RestoreFullOpacity();
    UpdateAllViews();
}

void Sec2DDoc::WriteExportData(hvpexImpExpData* data) {
    if (!data || !data->section) return;
    // The field called method carries the display option, not the measuring method; ReadImportData
    // reads it back the same way.
    data->section->method = m_method->m_displayOption;
    if (m_planePanel) m_planePanel->SaveState(data->section->plane);
    if (m_colorBand) m_colorBand->WriteExportBlock(data->section->colorBand);
    if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->WriteRegionRecords(*data);
}

void Sec2DDoc::ReadImportData(hvpexImpExpData* data) {
    if (!data || !data->section) return;
    if (tvModelDocument* model = GetModel()) model->BuildDisplayMesh();
    // Any value other than 0 in the data counts as 1, so the option is 0 or 1 from here on.
    m_method->m_displayOption = data->section->method ? 1 : 0;
    ApplyDisplayMode();
    // Has to come before the state is read back, since on a first start the panels that take it
    // are made in here.
    StartAnalysis();
    if (m_planePanel) {
        m_planePanel->RestoreState(data->section->plane);
        m_planePanel->RestoreFromSection();
    }
    {
        uiWaitCursor wait;
        ComputeStats();
        // Set after StartAnalysis, which with the flag still off has opened the panels in the
        // state for a new calculation.
        SetHasResults(true);
    }
    // The stored colour band and regions come last, when the statistics and the results flag
    // describe the imported section.
    if (m_colorBand) m_colorBand->ReadExportBlock(data->section->colorBand);
    if (tvICriticalPanelFormView* panel = CriticalPanel()) panel->ReadRegionRecords(*data);
    UpdateAllViews();
}

void Sec2DDoc::GetCriticalLimits(double& lo, double& hi) {
    // Method choice 0 is the ray method; every other choice measures by the rolling circle.
    tvSectionCriticalLimits(m_method->m_method == 0 ? tvSectionLimitsRow::Section2DRay
                                                    : tvSectionLimitsRow::Section2DSphere,
                            lo, hi);
}
