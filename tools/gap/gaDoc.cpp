/*
 * Runs gap analysis for one document and keeps its state. StartAnalysis drives the sequence:
 * Compute measures the facets and copies the results to their display values, old regions are
 * dropped, the panels appear, and the colour range is applied to the views. Facet values live in
 * the library's bodies, and the range, mean and band areas are read from there. A failed
 * computation leads to EndAnalysis, whereas an interrupted one continues with partial results.
 */
#include "gaDoc.h"

#include "gaProgress.h"
#include "gaStrings.h"
#include "gaTool.h"
#include "gaView.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "tvDisplayPrecision.h"
#include "tvModelDoc.h"
#include "tvModelDocument.h"
#include "tvPanelDlgColorBand.h"
#include "tvPanelDlgTransparency.h"
#include "tvPanelFactory.h"
#include "tvPanelStrings.h"
#include "tvRunWithProgress.h"
#include "tvSectionStrings.h"
#include "tvSectionViewAccess.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include <QApplication>

#include <ctime>

namespace {
// The run's code for an early stop; Compute treats it as a success with partial results.
constexpr int kInterrupted = 1;
constexpr int kProgressStages = 100;
constexpr const char* kSidePanelTitle = "Gap Analysis";
// The dialog ids the side panel's sections are made from.
constexpr int kTransparencyTemplate = 240;

// The panels are widgets: a run without a widget application keeps the plain colour range.
bool CanMakePanels() {
    // False also when there is no application object, since qobject_cast of null gives null.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

template <class Fn> void ForEachFacet(const std::vector<hvpexLibBody*>& bodies, Fn&& fn) {
    for (hvpexLibBody* body : bodies)
        for (int i = 0; i < body->GetFaceCount(); ++i) {
            hvpexLibFace* face = body->GetFace(i);
            for (int k = 0; k < face->GetFacetCount(); ++k)
                fn(face->GetFacet(k));
        }
}
} // namespace

gaDoc::gaDoc(CNativeTVDoc* document, qmMetaTool* tool) : qmMetaDoc(document, tool) {
    gaRegisterStrings();
}

gaDoc::~gaDoc() {
    // The pages go before the side panel that shows them, because a Qt parent deletes its
    // remaining children itself. m_colorBand only observes a panel and is not deleted.
    tvDeletePanelDlg(&m_ownBand);
    delete m_transparency;
    tvDeleteCollapsiblePanel(&m_sidePanel);
}

qmMetaView* gaDoc::CreateView(CNativeTVView* view) {
    return AdoptView(new gaView(view, this));
}

tvICollapsiblePanel* gaDoc::GetSidePanel() {
    return m_sidePanel;
}

tvIPanelDlgColorBand* gaDoc::GetColorBandPanel() {
    // Null until ShowPanels has run once; after that it is the own panel, a substituted one or the
    // plain range.
    return m_panelsPending ? nullptr : m_colorBand;
}

const std::vector<hvpexLibBody*>& gaDoc::GetReferenceBodies() const {
    tvModelDocument* model = tvModelDoc::ModelOf(GetDocument());
    return model && model->GetLoader() ? model->GetLoader()->GetReferenceBodies() : m_reference;
}

const std::vector<hvpexLibBody*>& gaDoc::GetCompareBodies() const {
    tvModelDocument* model = tvModelDoc::ModelOf(GetDocument());
    return model && model->GetLoader() ? model->GetLoader()->GetCompareBodies() : m_compare;
}

void gaDoc::SetSurfaces(std::vector<hvpexLibBody*> reference, std::vector<hvpexLibBody*> compare) {
    m_reference = std::move(reference);
    m_compare = std::move(compare);
}

double gaDoc::GetReferenceOpacity() const {
    return m_transparency ? m_transparency->GetReferenceOpacity() : 1.0;
}

double gaDoc::GetCompareOpacity() const {
    return m_transparency ? m_transparency->GetCompareOpacity() : 1.0;
}

void gaDoc::DrawDisplayMesh() {
    if (tvModelDocument* model = tvModelDoc::ModelOf(GetDocument())) model->DrawMesh(false);
}

void gaDoc::DisableMeshColors() {
    if (tvModelDocument* model = tvModelDoc::ModelOf(GetDocument())) model->DisableMeshColors();
}

void gaDoc::GetRange(double& min, double& max) {
    // The starting values mean that no facet has been measured, and the caller's variables then
    // keep what they held.
    if (m_min == 1e9 || m_max == -1e9) return;
    min = m_min;
    max = m_max;
}

double gaDoc::GetAverage() {
    const double t = tvGetHalfUnitTolerance();
    double sum = 0.0, weight = 0.0;
    ForEachFacet(GetReferenceBodies(), [&](hvpexLibFacet* f) {
        const double v = f->GetThickness();
        // Skips facets without a measurement, such as those set to -1, but keeps tiny negatives
        // within the tolerance. Areas 2 and 1 with values 1.0 and 4.0 give (2 + 4) / 3 = 2.0.
        if (v <= -t) return;
        const double a = f->GetArea();
        sum += a * v;
        weight += a;
    });
    return weight > 0.0 ? sum / weight : 0.0;
}

void gaDoc::SetColorMode(int mode) {
    // The cast relies on every view being a gaView, which is the kind CreateView makes.
    for (int i = 0; i < GetViewCount(); ++i)
        static_cast<gaView*>(GetView(i))->GetRenderer().SetColorMode(mode);
    UpdateAllViews();
}

int gaDoc::RunGap(std::vector<hvpexLibBody*>& reference, std::vector<hvpexLibBody*>& compare) {
    return GetLibrary()->RunGapAnalysis(reference.data(), static_cast<int>(reference.size()), compare.data(),
                                        static_cast<int>(compare.size()), 0.01);
}

bool gaDoc::Compute() {
    m_cancelled = false;
    m_hasResults = false;
    hvpexLibrary* library = GetLibrary();
    if (!library) return false;
    // Copies, because RunGap takes modifiable lists while the getters return const references.
    std::vector<hvpexLibBody*> reference = GetReferenceBodies(), compare = GetCompareBodies();
    // Every facet starts from no value: a value left by an earlier run would seed the search and change
    // what this run measures.
    library->ResetResults();
    const std::time_t start = std::time(nullptr);
    tvSetProgressDisplayEnabled(!tvIsBatchMode());
    tvModelDocument* model = tvModelDoc::ModelOf(GetDocument());
    const std::string modelName = model ? model->GetModelName() : std::string();
    const hvpexProgressFn previous = library->SetProgressCallback(gaProgressCallback);
    const int rc = tvRunWithProgress(kProgressStages, nullptr, [&](tvMultiProgressIndicator& indicator) {
        gaProgressSlot slot(&indicator);
        indicator.SetCaption(indicator.GetCaption() + modelName);
        return RunGap(reference, compare);
    });
    // Restored before the return code is examined, so the failure path puts the earlier callback
    // back as well.
    library->SetProgressCallback(previous);
    if (rc != 0 && rc != kInterrupted) {
        uiShowMessage(gaStrCouldNotCompute);
        return false;
    }
    if (rc == kInterrupted) {
        uiShowMessage(gaStrInterrupted);
        m_cancelled = true;
    }
    // Adds whole seconds to the running total. Interrupted runs count; failed ones have already
    // returned.
    m_seconds += std::time(nullptr) - start;
    ForEachFacet(reference, [&](hvpexLibFacet* f) {
        // After an interrupt a facet the run never reached holds only the seed its neighbour handed on.
        if (m_cancelled && !f->IsVisited()) f->SetThickness(-1.0);
        // The region search reads the display value, while the range, mean and band areas read the
        // thickness, so both must hold the same result.
        f->SetDisplayValue(f->GetThickness());
    });
    ComputeRange();
    if (model) model->BuildDisplayMeshFromLoader();
    m_hasResults = true;
    return true;
}

void gaDoc::ComputeRange() {
    m_min = 1e9;
    m_max = -1e9;
    ForEachFacet(GetReferenceBodies(), [&](hvpexLibFacet* f) {
        const double v = f->GetThickness();
        // Negative means not measured, including the -1 given to facets an interrupted run did not
        // reach.
        if (v < 0) return;
        if (v < m_min) m_min = v;
        if (v > m_max) m_max = v;
    });
}

bool gaDoc::StartAnalysis() {
    m_running = true;
    if (!m_sidePanel && CanMakePanels()) tvNewCollapsiblePanel(&m_sidePanel);
    const bool computed = Compute();
    // Needed on success and failure alike, since Compute clears the old facet values before it
    // runs.
    ResetRegions();
    if (!computed) {
        EndAnalysis();
        return false;
    }
    if (m_sidePanel) m_sidePanel->Create(kSidePanelTitle);
    ShowPanels();
    if (m_sidePanel) m_sidePanel->FitToFrame();
    // The scale starts at the user's minimum deviation, not at the smallest measured gap: with a
    // minimum of 0.2 and a largest gap of 3.5 it spans 0.2 to 3.5.
    double lo = m_minimumDeviation, hi = m_max;
    // The plain range is kept current even when a real panel is in use.
    m_rangeBand.SetRange(lo, hi);
    if (m_colorBand) m_colorBand->ApplyRange(lo, hi);
    SetColorMode(1);
    return true;
}

void gaDoc::ShowPanels() {
    if (!m_panelsPending) return;
    // Cleared before the widget check, so that a run without widgets still gets the plain range
    // from GetColorBandPanel. Later starts reuse the panels made here.
    m_panelsPending = false;
    if (!CanMakePanels()) return;
    tvRegisterPanelStrings();
    tvRegisterSectionStrings();
    // Registered first because the panel created next asks for this kind.
    tvRegisterColorBandKind(tvColorBandKind::Gap,
                            [](qmMetaDoc* document) { return std::make_unique<gaColorBand>(document); });
    tvNewPanelDlgColorBand(&m_ownBand, static_cast<int>(tvColorBandKind::Gap), this);
    if (m_ownBand) {
        // A test's panel stays in place of the document's own.
        if (m_colorBand == &m_rangeBand) m_colorBand = m_ownBand;
        m_ownBand->AddToPanel(uiLoadString(tvStrSec3DResultsCaption), 0, tvPanelDlgColorBand::kTemplateId);
        m_ownBand->ShowOutsideOption(false);
    }
    tvNewPanelDlgGaTransparency(this, &m_transparency);
    // The interface is cross-cast to its widget; a panel that was not made gives null here and
    // adds no section.
    if (auto* page = dynamic_cast<QWidget*>(m_transparency); page && m_sidePanel)
        m_sidePanel->AddSection(uiLoadString(gaStrPanelTransparency), 0, page, kTransparencyTemplate);
}

void gaDoc::ResetRegions() {
    if (auto* tool = dynamic_cast<gaTool*>(GetTool())) tool->ResetRegions();
}

void gaDoc::EndAnalysis() {
    // Closed but not deleted: the destructor still owns it.
    if (m_sidePanel) m_sidePanel->Close();
    // Dropped before the views are updated, so the redraw finds no regions of the ended analysis.
    ResetRegions();
    m_running = false;
    UpdateAllViews();
    if (auto* tool = dynamic_cast<gaTool*>(GetTool())) tool->CloseDocumentLater(GetDocument());
}
