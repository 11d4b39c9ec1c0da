/*
 * Runs the thickness checker on a document and keeps views, side panel, colour band and critical
 * regions in step with its results. StartAnalysis either brings back results kept in the library
 * or measures through Compute; EndAnalysis stores valid results there and takes the display down.
 * The method dialog doubles as the store of settings that logging, display mode and export read.
 * After a measurement the order is display mode, post-processing, critical regions, panels and,
 * last, mesh colours.
 */
#include "tckDoc.h"

#include "tckColorBand.h"

#include "tckProgress.h"
#include "tckResults.h"
#include "tckRunLog.h"
#include "tckStrings.h"
#include "tckView.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "tvDebugLog.h"
#include "tvDebugToolDlg.h"
#include "tvDisplayPrecision.h"
#include "tvModelDoc.h"
#include "tvICriticalPanelFormView.h"
#include "tvMethodDialog.h"
#include "tvOptionsSheet.h"
#include "tvPanelDlgCalculateMethod.h"
#include "tvPanelDlgColorBand.h"
#include "tvPanelDlgSummary.h"
#include "tvPanelFactory.h"
#include "tvPanelStrings.h"
#include "tvProgramInfo.h"
#include "tvRunWithProgress.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// The library slot for this tool's results. Asking, storing and restoring must use the same
// number, or kept results would not be found again.
constexpr int kSnapshotThickness = 0;
// The dialog template of the Results section.
constexpr int kColorBandTemplate = 204;
// The record's threshold field: 14 characters and the terminator.
constexpr size_t kThresholdChars = sizeof(hvpexImpExpTck::threshold) - 1;

// A null library counts as no facets, since the loop condition tests it before asking for the
// bodies.
int CountFacets(hvpexLibrary* library) {
    int count = 0;
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int f = 0; f < body->GetFaceCount(); ++f)
            count += body->GetFace(f)->GetFacetCount();
    }
    return count;
}
} // namespace

tckDoc::tckDoc(CNativeTVDoc* document, qmMetaTool* tool)
    : qmMetaDoc(document, tool), m_methodDialog(tvNewMethodDialog()) {}

tckDoc::~tckDoc() {
    tvDeletePanelDlg(&m_methodPanel);
    tvDeletePanelDlg(&m_colorBand);
    tvDeletePanelDlg(&m_summaryPanel);
    tvDeleteCollapsiblePanel(&m_sidePanel);
    if (m_results) m_results->Release();
}

qmMetaView* tckDoc::CreateView(CNativeTVView* view) {
    return AdoptView(new tckView(view, this));
}

bool tckDoc::IsImportMode() const {
    return tvGetApp() && tvGetApp()->IsImportMode();
}

bool tckDoc::IsBatchMode() const {
    return tvGetApp() && tvGetApp()->IsBatch();
}

int tckDoc::GetOperationCode() const {
    // An index no dialog offers measures as the first method does.
    const int code = m_methodDialog->GetMethod();
    return code < 0 ? 0 : code;
}

// Reads the number at the start of the text: "1.5 mm" gives 1.5, and a text that starts with no
// number gives 0. The decimal sign is that of the C locale in force.
double tckDoc::ThresholdValue() const {
    return std::strtod(m_methodDialog->m_thresholdText.c_str(), nullptr);
}

double tckDoc::GetEdgeThreshold() const {
    return m_methodDialog->m_ignoreEdges ? ThresholdValue() : 0.0;
}

// Gives the typed number whether or not edges are ignored, unlike GetEdgeThreshold, which answers
// 0 when that option is off.
double tckDoc::GetMethodOptionValue() {
    return ThresholdValue();
}

tvModelDocument* tckDoc::GetModel() const {
    return tvModelDoc::ModelOf(GetDocument());
}

void tckDoc::BuildDisplayMesh() {
    if (tvModelDocument* model = GetModel()) model->BuildDisplayMesh();
}

void tckDoc::EnableMeshColors() {
    // A mesh switched to colours before its colour band gave it any would draw nothing at all.
    if (!m_colorBand || m_colorBand->GetBandCount() == 0) return;
    if (tvModelDocument* model = GetModel()) model->EnableMeshColors();
}

void tckDoc::DisableMeshColors() {
    if (tvModelDocument* model = GetModel()) model->DisableMeshColors();
}

void tckDoc::LogParameters() {
    // A method other than these two writes no method line; the options below are logged in each
    // case.
    if (m_methodDialog->m_method == static_cast<int>(tvMethod::Ray))
        tvLogText("Method", "Ray");
    else if (m_methodDialog->m_method == static_cast<int>(tvMethod::Sphere))
        tvLogText("Method", "Sphere");
    if (m_methodDialog->m_ignoreEdges) {
        tvLogText("Ignore Option", "ON");
        const double value = ThresholdValue();
        tvLogValue("Ignore Value", &value);
    } else {
        tvLogText("Ignore Option", "OFF");
    }
    tvLogText("Display Option", m_methodDialog->m_displayOption == 1 ? "Contact Distance" : "Diameter");
}

// Decides whether a run may start. Batch runs and kept results need no question. If the dialog is
// already open, a second start cancels it and is itself refused; otherwise the dialog runs, and
// any answer but cancel lets the run go ahead.
bool tckDoc::ConfirmStart() {
    if (IsBatchMode()) return true;
    hvpexLibrary* library = GetLibrary();
    if (library && library->HasResults(kSnapshotThickness)) return true;
    if (m_methodDialog->IsOpen()) {
        m_methodDialog->EndCancel();
        return false;
    }
    return m_methodDialog->DoModalWithCaption(uiLoadString(tckStrCaption)) != kMethodDlgCancel;
}

void tckDoc::ShowMethodDialog() {
    tvSelectMethodDlg& dialog = *m_methodDialog;
    dialog.SetCalculateEnabled(false);
    // The dialog writes into these same fields, so the old settings are copied before it runs;
    // they are the only way to tell afterwards what changed.
    const int method = dialog.m_method, ignore = dialog.m_ignoreEdges, display = dialog.m_displayOption;
    const double threshold = ThresholdValue();
    if (dialog.DoModalWithCaption(uiLoadString(tckStrCaption)) != kMethodDlgOk) return;
    if (dialog.m_method != method) {
        // Another method needs a new measurement. When that fails, the old method goes back into
        // the dialog and the analysis ends; m_resultsValid is false by then, so nothing is stored.
        if (ApplyMethodChange() == 0) {
            dialog.m_method = method;
            EndAnalysis();
        }
        return;
    }
    // The method is unchanged from here on, so no new measurement is made: options only alter how
    // Sphere results are shown. Thresholds are compared as numbers, so going from "1.5" to "1.50"
    // refreshes nothing.
    if (method != static_cast<int>(tvMethod::Sphere)) return;
    if (dialog.m_displayOption != display)
        ApplyMethodOptions();
    else if (dialog.m_ignoreEdges != ignore || ThresholdValue() != threshold)
        ReapplyOptions();
}

void tckDoc::OnToolCommand(int commandId) {
    if (commandId == kCmdChangeMethod && m_methodPanel) m_methodPanel->ChangeMethod();
}

void tckDoc::StartAnalysis() {
    const std::time_t start = std::time(nullptr);
    // Set before the run: a failed one passes through EndAnalysis, which clears the flag, and
    // setting it afterwards would leave a stopped tool marked as running.
    m_running = 1;
    // Made once and kept between runs; EndAnalysis only closes it.
    if (!m_sidePanel) tvNewCollapsiblePanel(&m_sidePanel);
    hvpexLibrary* library = GetLibrary();
    if (library && library->HasResults(kSnapshotThickness))
        RestoreAndShow();
    else
        ComputeAndShow();
    // Remembered so that EndAnalysis hides the dialog only for a run that showed it.
    m_debugUi = tvIsDebugUiShown();
    if (m_debugUi) ShowDebugDialog();
    UpdateAllViews();
    tvLogElapsed("Tck Computation Time", start, std::time(nullptr));
}

void tckDoc::ComputeAndShow() {
    tvLogMessage("Calculating Thickness Checker");
    LogParameters();
    m_resultsValid = Compute();
    // Created before the outcome is looked at; after a failed run EndAnalysis closes it again.
    if (m_sidePanel) m_sidePanel->Create(uiLoadString(tckStrCaption));
    if (!m_resultsValid) {
        EndAnalysis();
        return;
    }
    if (tvICriticalPanelFormView* panel = CurrentCriticalPanel()) panel->Reapply();
    // The sections are built once, after a run that succeeded. Later runs find them in place and
    // only have them refilled by RefreshPanels.
    if (m_panelsPending) {
        BuildPanels();
        m_panelsPending = false;
    }
    if (m_sidePanel) m_sidePanel->FitToFrame();
    RefreshPanels();
    // After the colour band has given the mesh its colours: a mesh coloured without any draws nothing.
    EnableMeshColors();
}

void tckDoc::ShowSidePanel() {
    if (!m_sidePanel) return;
    m_sidePanel->Create(uiLoadString(tckStrCaption));
    m_sidePanel->FitToFrame();
}

void tckDoc::BuildPanels() {
    // Comes first, because the sections below load their captions from the string table.
    tvRegisterPanelStrings();
    MakeMethodSection();
    MakeColorBandSection();
    MakeSummarySection();
}

void tckDoc::ShowDebugDialog() {
    if (!m_debugDialog) {
        m_debugDialog = std::make_unique<tvDebugToolDlg>();
        // In Qt, asking for winId creates the native window, so this finds out whether the dialog
        // can be shown at all. On failure it is dropped, and the next call tries again.
        if (!m_debugDialog->winId()) {
            m_debugDialog.reset();
            uiShowMessage(tckStrDebugDialogFailed);
            return;
        }
    }
    hvpexLibrary* library = GetLibrary();
    // Set at each showing, since the dialog outlives a run while the library's bodies may change;
    // only the first body is passed.
    m_debugDialog->SetBody(library && library->GetBodyCount() > 0 ? library->GetBody(0) : nullptr);
    m_debugDialog->showMinimized();
}

void tckDoc::MakeMethodSection() {
    tvNewPanelDlgCalculateMethod(&m_methodPanel, this);
    if (m_methodPanel) m_methodPanel->AddToPanel(uiLoadString(tvStrSectionMethod), 0, kMethodPanelTemplate);
}

void tckDoc::MakeColorBandSection() {
    // The kind is registered before the dialog is made, because the dialog is asked for by the
    // kind's number and not given a band.
    tvRegisterColorBandKind(tvColorBandKind::ThicknessChecker,
                            [](qmMetaDoc* document) { return std::make_unique<tckColorBand>(document); });
    tvNewPanelDlgColorBand(&m_colorBand, static_cast<int>(tvColorBandKind::ThicknessChecker), this);
    if (m_colorBand) m_colorBand->AddToPanel(uiLoadString(tvStrSectionResults), 0, kColorBandTemplate);
}

void tckDoc::MakeSummarySection() {
    tvNewPanelDlgSummary(&m_summaryPanel, this);
    if (m_summaryPanel)
        m_summaryPanel->AddToPanel(uiLoadString(tvStrSectionSummary), 0, kSummaryPanelTemplate);
}

// The counterpart of EndAnalysis: kept results come back without measuring. The clip planes that
// EndAnalysis had the views save return last, after the views have been switched to the result
// scene.
void tckDoc::RestoreAndShow() {
    tvLogMessage("Toggling to Thickness Checker");
    LogParameters();
    RestoreKeptResults();
    ShowSidePanel();
    if (m_colorBand) m_colorBand->Refresh();
    if (m_summaryPanel) m_summaryPanel->Refresh();
    if (tvICriticalPanelFormView* panel = CurrentCriticalPanel()) panel->RefreshResults();
    for (int i = 0; i < GetViewCount(); ++i)
        GetView(i)->RestoreClipPlane();
}

bool tckDoc::RestoreKeptResults() {
    hvpexLibrary* library = GetLibrary();
    // A code other than 0 means that nothing was restored; the views and the results object are
    // then left alone.
    if (!library || library->RestoreResults(kSnapshotThickness, nullptr, nullptr, 0.0) != 0) return false;
    ApplyDisplayMode();
    // No run log is passed, as nothing is measured here.
    if (!m_results) m_results = std::make_unique<tckResults>(this, nullptr);
    m_results->PostProcess();
    ResetViewsForResults(true);
    if (CNativeTVView* view = ActiveTVView()) view->EnterProbeMode();
    return true;
}

CNativeTVView* tckDoc::ActiveTVView() const {
    qmMetaView* view = GetViewFor();
    return view ? view->GetTVView() : nullptr;
}

void tckDoc::ResetViewsForResults(bool resultScene) {
    // The cast holds because CreateView adopts no other kind of view.
    for (int i = 0; i < GetViewCount(); ++i)
        static_cast<tckView*>(GetView(i))->ShowScene(resultScene);
}

void tckDoc::RefreshPanels() {
    if (m_summaryPanel) m_summaryPanel->FillSummary();
    if (m_methodPanel) m_methodPanel->UpdateCaption();
    double min = 0.0, max = 0.0;
    GetDisplayRange(min, max);
    if (m_colorBand) m_colorBand->ApplyRange(min, max);
}

tvICriticalPanelFormView* tckDoc::CurrentCriticalPanel() const {
    return tvGetApp() ? tvGetApp()->GetCriticalPanel() : nullptr;
}

void tckDoc::ReapplyCriticalRegions() {
    if (tvICriticalPanelFormView* panel = CurrentCriticalPanel()) {
        panel->Reapply();
        panel->UpdateCaptions();
    }
}

void tckDoc::ApplyDisplayMode() {
    hvpexLibrary* library = GetLibrary();
    if (!library) return;
    // Only Sphere passes the display option on; for another method the parameters keep their
    // defaults.
    hvpexOperationParams params;
    if (m_methodDialog->m_method == static_cast<int>(tvMethod::Sphere))
        params.contactDisplay = m_methodDialog->m_displayOption;
    library->ApplyDisplayMode(&params);
}

// Measures under a progress indicator and answers true only when the toolkit returned 0 and nobody
// cancelled. There are four ways out: refused before measuring, cancelled, failed with a toolkit
// code, and measured. Each closes the run log. A cancelled run drops its results here, while after
// a failed one they stay until the caller ends the analysis.
bool tckDoc::Compute() {
    // Hands free heap memory back to the system before the measurement asks for more (glibc).
    malloc_trim(0);
    tckRunLog log(GetDocument() ? GetDocument()->GetPathName() : std::string());
    tvSetProgressDisplayEnabled(!IsImportMode() && !IsBatchMode());
    static const int kWeights[4] = {8, 2, 15, 75};
    bool refused = false;
    bool cancelled = false;
    // Declared outside the lambda because the processing time is worked out after it; set again
    // just before measuring, so that the set-up is not counted.
    std::time_t start = std::time(nullptr);
    const std::string modelName = GetModel() ? GetModel()->GetModelName() : std::string();
    tvRunWithProgress(4, kWeights, [&](tvMultiProgressIndicator& indicator) {
        tckProgressSlot slot(&indicator);
        indicator.SetCaption(indicator.GetCaption() + modelName);
        if (!tckProgressStep(1000)) {
            refused = true;
            return;
        }
        log.WriteMethod(GetOperationCode());
        start = std::time(nullptr);
        // A results object from an earlier run is used again and only gets the new log.
        if (m_results)
            m_results->AttachRunLog(&log);
        else
            m_results = std::make_unique<tckResults>(this, &log);
        m_lastCode = m_results->Measure();
        // Asked while the indicator still exists, as it is reachable only inside this lambda.
        // Cancelling outranks the toolkit's code, so a cancelled run shows no error message.
        cancelled = !indicator.ShouldContinue();
    });
    tckRunSummary summary;
    summary.decimals = tvGetDecimalPlaces();
    summary.unit = tvGetUnitName();
    // Nothing was measured, so m_lastCode can only be left over from before and must not be read.
    // Earlier results stay in place, and the log closes with their range and average.
    if (refused) {
        if (m_results) m_results->GetRange(summary.min, summary.max);
        summary.average = m_results ? m_results->GetAverage() : 0.0;
        log.Close(summary);
        return false;
    }
    const bool measured = m_lastCode == 0 && !cancelled;
    if (measured) {
        ApplyDisplayMode();
        m_results->PostProcess();
        if (CNativeTVView* view = ActiveTVView()) view->EnterProbeMode();
    } else if (!cancelled) {
        // The toolkit's failure is the run's: reported, and the partial values are not taken as results.
        const std::string text =
            "The thickness analysis stopped with toolkit code " + std::to_string(m_lastCode) + ".";
        tvLogText("Tck Result Code", std::to_string(m_lastCode));
        log.Printf("Toolkit Result Code: %d\n", m_lastCode);
        uiShowMessageText(0, text, uiButtons::Ok, uiIcon::Error);
    }
    log.Printf("\nNumber of Triangles: %d\n", CountFacets(GetLibrary()));
    ResetViewsForResults(true);
    m_processingTime = std::time(nullptr) - start;
    log.Printf("Processing Time (secs): %d\n", static_cast<int>(m_processingTime));
    bool answer = measured;
    // Undoes the switch to the result scene above and removes the results before the block below,
    // so the summary of a cancelled run takes no range from them.
    if (cancelled) {
        ResetViewsForResults(false);
        log.Printf("*** Process CANCELLED\n");
        m_results->Release();
        m_results.reset();
        m_resultsValid = false;
        answer = false;
        if (tvICriticalPanelFormView* panel = CurrentCriticalPanel()) panel->ResetList();
    }
    if (m_results) {
        m_results->GetRange(summary.min, summary.max);
        summary.average = m_results->GetAverage();
        // The log is local to this function; without detaching it the results would keep a pointer
        // to it after the return.
        m_results->AttachRunLog(nullptr);
    }
    log.Close(summary);
    return answer;
}

// Ends a run, finished or failed. Storing comes before the results are released, and the clip
// planes are saved before the views leave the result scene. Only valid results are stored, so a
// failed run is not offered as kept results.
void tckDoc::EndAnalysis() {
    hvpexLibrary* library = GetLibrary();
    if (m_resultsValid && library) library->StoreResults(kSnapshotThickness);
    DisableMeshColors();
    if (m_results) {
        m_results->Release();
        m_results.reset();
    }
    for (int i = 0; i < GetViewCount(); ++i)
        GetView(i)->SaveClipPlane();
    if (m_debugUi && m_debugDialog) m_debugDialog->hide();
    ResetViewsForResults(false);
    if (m_sidePanel) m_sidePanel->Close();
    if (CNativeTVView* view = ActiveTVView()) view->EnterSelectMode();
    m_running = 0;
    UpdateAllViews();
}

// Measures again with the dialog's present method. It answers 0 on failure and leaves the clearing
// up to the caller; ShowMethodDialog then ends the analysis.
int tckDoc::ApplyMethodChange() {
    tvLogMessage("Changing Thickness Checker Method");
    LogParameters();
    m_resultsValid = Compute();
    if (!m_resultsValid) return 0;
    ReapplyCriticalRegions();
    RefreshPanels();
    EnableMeshColors();
    UpdateAllViews();
    return 1;
}

// Shows the existing measurement under changed options. The display mode goes first, as in
// Compute, then the values are post-processed and the regions and panels follow the new values.
int tckDoc::ReapplyOptions() {
    ApplyDisplayMode();
    if (m_results) m_results->PostProcess();
    ReapplyCriticalRegions();
    RefreshPanels();
    UpdateAllViews();
    return 1;
}

void tckDoc::ApplyMethodOptions() {
    if (m_methodDialog->m_method == static_cast<int>(tvMethod::Sphere)) ReapplyOptions();
}

// Without results the arguments stay as they are, so a caller has to give them values first.
void tckDoc::GetRange(double& min, double& max) {
    if (m_results) m_results->GetRange(min, max);
}

double tckDoc::GetAverage() {
    return m_results ? m_results->GetAverage() : 0.0;
}

double tckDoc::GetAverageInRange(const double& lo, const double& hi) {
    return m_results ? m_results->GetAverageInRange(lo, hi) : 0.0;
}

double tckDoc::GetValueAt(const hvpexVec3& point) {
    hvpexLibrary* library = GetLibrary();
    hvpexLibFacet* facet = library ? library->FindNearestFacet(point) : nullptr;
    // Here -1 says that no facet was found and is not a thickness; the colour band likewise passes
    // over negative values.
    return facet ? facet->GetDisplayValue() : -1.0;
}

void tckDoc::WriteExportData(hvpexImpExpData* data) {
    if (!data || !data->tck) return;
    hvpexImpExpTck& record = *data->tck;
    record.ignoreEdges = m_methodDialog->m_ignoreEdges ? 1 : 0;
    // Longer texts are cut to the field's 14 characters; the rest of the field is zeroed.
    std::memset(record.threshold, 0, sizeof(record.threshold));
    // The string's copy writes no terminator; the zeroed last byte of the field serves as one.
    m_methodDialog->m_thresholdText.copy(record.threshold, kThresholdChars);
    // The record's method field carries the display option, not the measuring method;
    // ReadImportData reads it back the same way.
    record.method = m_methodDialog->m_displayOption;
    if (tvICriticalPanelFormView* panel = CurrentCriticalPanel()) panel->WriteRegionRecords(*data);
    if (m_colorBand) m_colorBand->WriteExportBlock(record.colorBand);
}

void tckDoc::ReadImportData(hvpexImpExpData* data) {
    if (!data || !data->tck) return;
    const hvpexImpExpTck& record = *data->tck;
    // Has to be in place before StartAnalysis, whose display mode reads it. The edge settings are
    // set after the run, and ReapplyOptions below brings them into a Sphere result.
    m_methodDialog->m_displayOption = record.method;
    StartAnalysis();
    m_methodDialog->m_ignoreEdges = record.ignoreEdges ? 1 : 0;
    // A file's field need not hold its terminator: never read past the field's 14 characters.
    m_methodDialog->m_thresholdText.assign(record.threshold, strnlen(record.threshold, kThresholdChars));
    m_methodDialog->m_readRegistry = false;
    if (m_methodDialog->m_method == static_cast<int>(tvMethod::Sphere) && m_methodDialog->m_ignoreEdges)
        ReapplyOptions();
    // Regions and colour band are read last: a first run builds the band's panel, and
    // ReapplyOptions sets regions and range again, which would otherwise follow the imported
    // values.
    if (tvICriticalPanelFormView* panel = CurrentCriticalPanel()) panel->ReadRegionRecords(*data);
    if (m_colorBand) m_colorBand->ReadExportBlock(record.colorBand);
    UpdateAllViews();
}

void tckDoc::GetCriticalLimits(double& lo, double& hi) {
    CNativeTVApp* app = tvGetApp();
    auto* sheet = app ? dynamic_cast<tvOptionsSheet*>(app->GetOptionsSheet()) : nullptr;
    // Without an options sheet lo and hi keep what the caller put in them.
    if (!sheet) return;
    // The Color Band page's rows: 0 the checker's ray method, 1 its sphere and multi-ray methods.
    const int row = m_methodDialog->m_method == static_cast<int>(tvMethod::Ray) ? 0 : 1;
    sheet->ColorBand().GetPredefinedRange(row, &lo, &hi);
}
