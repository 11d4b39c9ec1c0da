/*
 * Holds one analysis of one model and supplies neutral answers that a derived analysis overrides.
 * CreateView makes a tool view and AdoptView puts it in the owned array, which the destructor
 * empties by deleting. GetViewFor goes through the tool to the application's active view and maps
 * it back to a tool view. Range queries run through the virtual GetRange and GetCriticalLimits, so
 * a derived class that supplies these gets GetDisplayRange without further work.
 */
#include "qmMetaDoc.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"
#include "tvDisplayPrecision.h"

qmMetaDoc::qmMetaDoc(CNativeTVDoc* document, qmMetaTool* tool) : m_tool(tool), m_document(document) {}

qmMetaDoc::~qmMetaDoc() {
    // GetView casts each stored pointer back to qmMetaView, so the virtual destructor of a derived
    // tool view runs.
    for (int i = 0; i < m_views.GetCount(); ++i)
        delete GetView(i);
}

tvICollapsiblePanel* qmMetaDoc::GetSidePanel() {
    return nullptr;
}
tvIPanelDlgCalculateMethod* qmMetaDoc::GetMethodPanel() {
    return nullptr;
}
tvIPanelDlgColorBand* qmMetaDoc::GetColorBandPanel() {
    return nullptr;
}
tvIPanelDlgGaTransparency* qmMetaDoc::GetGapTransparencyPanel() {
    return nullptr;
}
tvIPanelDlgSectionPlane* qmMetaDoc::GetSectionPlanePanel() {
    return nullptr;
}
tvIPanelDlgSummary* qmMetaDoc::GetSummaryPanel() {
    return nullptr;
}
tvIPanelDlgTransparency* qmMetaDoc::GetTransparencyPanel() {
    return nullptr;
}
tvICommandTarget* qmMetaDoc::GetExtraPanel() {
    return nullptr;
}
void qmMetaDoc::SetHasResults(bool) {}
void qmMetaDoc::ShowMethodDialog() {}
void qmMetaDoc::OnToolCommand(int) {}

qmMetaView* qmMetaDoc::CreateView(CNativeTVView* view) {
    return AdoptView(new qmMetaView(view, this));
}

qmMetaView* qmMetaDoc::AdoptView(qmMetaView* view) {
    m_views.Add(view);
    return view;
}

qmMetaView* qmMetaDoc::GetResultsView() const {
    qmMetaView* view = GetViewFor();
    // Falls back to the first tool view even when the active 3D view has none here, a case in
    // which GetViewFor itself answers null.
    if (!view && GetViewCount() > 0) view = GetView(0);
    return view;
}

tvICriticalPanelFormView* qmMetaDoc::RegionPanel() const {
    // Asks with a null frame, so an override of GetCriticalPanel must accept null.
    return m_tool ? m_tool->GetCriticalPanel(nullptr) : nullptr;
}

void qmMetaDoc::RestoreFullOpacity() {
    if (m_document) m_document->SetMeshOpacity(1.0f);
    for (int i = 0; i < GetViewCount(); ++i)
        GetView(i)->SetModelOpacity(1.0f);
}

bool qmMetaDoc::IsRunning() {
    return false;
}
bool qmMetaDoc::Compute() {
    return false;
}
bool qmMetaDoc::ComputeOnSection() {
    return false;
}
void qmMetaDoc::GetRange(double&, double&) {}
double qmMetaDoc::GetAverage() {
    return 0.0;
}
double qmMetaDoc::GetAverageInRange(const double&, const double&) {
    return 0.0;
}
int qmMetaDoc::GetResultCount() {
    return 0;
}
void qmMetaDoc::SetPlaneEditMode(bool) {}
void qmMetaDoc::GetResolutionLabel(std::string& out) {
    out.clear();
}
bool qmMetaDoc::IsSectionAnalysis() {
    return false;
}
bool qmMetaDoc::HasResults() {
    return false;
}
void qmMetaDoc::SetShowOutsideRange(bool on) {
    m_showOutsideRange = on;
}
bool qmMetaDoc::GetShowOutsideRange() {
    return m_showOutsideRange;
}
void qmMetaDoc::EndAnalysis() {}
void qmMetaDoc::ClearResults() {}
bool qmMetaDoc::ConfirmStart() {
    return false;
}
tvSelectMethodDlg* qmMetaDoc::GetMethodDialog() {
    return nullptr;
}
int qmMetaDoc::ApplyMethodChange() {
    return 0;
}
double qmMetaDoc::GetValueAt(const hvpexVec3&) {
    return -1.0;
}
void qmMetaDoc::WriteExportData(hvpexImpExpData*) {}
void qmMetaDoc::ReadImportData(hvpexImpExpData*) {}
int qmMetaDoc::GetMethodOptionFlag() {
    return 0;
}
double qmMetaDoc::GetMethodOptionValue() {
    return 0.0;
}
void qmMetaDoc::ApplyMethodOptions() {}
bool qmMetaDoc::CanShowCap() {
    return true;
}
void qmMetaDoc::SetColorMode(int) {}
void qmMetaDoc::SetMinimumDeviation(double) {}
void qmMetaDoc::GetMinimumDeviation(double&) {}
void qmMetaDoc::OnLocateModeEnded() {}
void qmMetaDoc::GetCriticalLimits(double&, double&) {}

qmMetaView* qmMetaDoc::GetViewFor() const {
    CNativeTVApp* app = m_tool ? m_tool->GetApp() : nullptr;
    tvView* active = app ? app->GetActiveView() : nullptr;
    if (!active) return nullptr;
    if (CNativeTVView* tv = active->AsTVView()) {
        // A 3D view is matched strictly: if it belongs to another model the answer is null, not
        // some other tool view.
        for (int i = 0; i < m_views.GetCount(); ++i)
            if (GetView(i)->IsForView(tv)) return GetView(i);
        return nullptr;
    }
    for (int i = 0; i < m_views.GetCount(); ++i)
        if (GetView(i)) return GetView(i);
    return nullptr;
}

hvpexLibrary* qmMetaDoc::GetLibrary() const {
    return m_document ? m_document->GetLibrary() : nullptr;
}

void qmMetaDoc::GetModelBounds(double box[6]) const {
    hvpexLibrary* library = GetLibrary();
    if (!library) return;
    hvpexBoxUnionOf bounds;
    for (int i = 0; i < library->GetBodyCount(); ++i) {
        hvpexBox b;
        library->GetBody(i)->GetBoundingBox(b);
        bounds.Add(b);
    }
    // Returning here leaves the caller's box as it was, so a caller that may meet an empty model
    // must fill it beforehand.
    if (!bounds.any) return;
    for (int k = 0; k < 6; ++k)
        box[k] = bounds.box.m[k];
}

void qmMetaDoc::GetDisplayRange(double& min, double& max) {
    // A tool without a range leaves GetRange's outputs alone; the caller then gets an empty range.
    min = 0.0;
    max = 0.0;
    GetRange(min, max);
    // The difference must exceed the tolerance before limits apply. The negated test also returns
    // when either end is NaN.
    if (!(max - tvGetHalfUnitTolerance() > min)) return;
    const double rangeMin = min, rangeMax = max;
    // -1 marks a limit that was not supplied, and each end is handled separately. With a range of
    // 1 to 5 and limits 2 and -1, the result is 2 to 5.
    double lo = -1.0, hi = -1.0;
    GetCriticalLimits(lo, hi);
    if (lo != -1.0) min = lo;
    if (hi != -1.0) max = hi;
    // Limits that cross are dropped together. With a range of 1 to 5 and a lower limit of 6 alone,
    // min would be 6 and max 5, so 1 to 5 comes back.
    if (max < min) {
        min = rangeMin;
        max = rangeMax;
    }
}

void qmMetaDoc::UpdateAllViews() {
    if (m_document) m_document->UpdateAllViews();
}
