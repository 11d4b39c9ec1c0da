/*
 * Runs the analysis tools from fixed specs: a tool takes the start commands its spec lists and
 * marks the active model's tool document running, and the document hands out the panels its spec
 * switches on. The thickness tool goes further and has the library measure one body after another.
 * Its documents then read the range and the number of results back from the facets, leaving out
 * negative thicknesses.
 */
#include "tvStandInTools.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "tvThicknessOperation.h"

#include <algorithm>

namespace {
// Tools and documents keep references to these specs, not copies, so the specs must outlive both;
// at namespace scope they do.
const tvStandInSpec kThickness{"Thickness Checker", {32790, 32792}, 2, true, false, true, true};
const tvStandInSpec kVoxel{"Voxel Comparator", {32794}, 0, false, false, false, false};
const tvStandInSpec kSection3D{"Section Thickness", {32803}, 4, true, true, false, false};
const tvStandInSpec kGap{"Gap Analysis ...", {175}, 5, true, false, false, false};
const tvStandInSpec kSection2D{"Section 2D", {32883}, 3, true, true, true, true};

// Command of the thickness checker that runs the analysis (the other one opens its options).
constexpr int kCmdRunThickness = 32790;

// The method dialog's index to the toolkit's thickness method.
int ToolkitMethod(int dialogMethod) {
    // The dialog and the toolkit number sphere and five rays the other way round: index 1 gives 2
    // and index 2 gives 1. Any other index gives 0, the single ray.
    switch (static_cast<tvMethod>(dialogMethod)) {
    case tvMethod::Sphere:
        return 2;
    case tvMethod::MultiRay:
        return 1;
    default:
        return 0;
    }
}

// A null library visits nothing, so the callers need no check of their own.
template <class Fn> void ForEachFacet(hvpexLibrary* library, Fn fn) {
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            hvpexLibFace* face = body->GetFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k)
                fn(face->GetFacet(k));
        }
    }
}
} // namespace

tvStandInDoc::tvStandInDoc(CNativeTVDoc* document, qmMetaTool* tool, const tvStandInSpec& spec)
    : qmMetaDoc(document, tool), m_spec(spec) {}

// The panels are members of the document, so a pointer handed out here is valid only while the
// document lives.
tvICollapsiblePanel* tvStandInDoc::GetSidePanel() {
    return m_spec.sidePanel ? &m_sidePanel : nullptr;
}

// The view id doubles as the switch for the colour band: id 0, as in the Voxel Comparator's spec,
// means neither critical panel nor band.
tvIPanelDlgColorBand* tvStandInDoc::GetColorBandPanel() {
    return m_spec.criticalPanelViewId != 0 ? &m_colorBand : nullptr;
}

tvIPanelDlgSectionPlane* tvStandInDoc::GetSectionPlanePanel() {
    return m_spec.sectionPlane ? &m_sectionPlane : nullptr;
}

tvSelectMethodDlg* tvStandInDoc::GetMethodDialog() {
    return m_spec.methodDialog ? &m_methodDialog : nullptr;
}

tvStandInTool::tvStandInTool(CNativeTVApp* app, const tvStandInSpec& spec) : qmMetaTool(app), m_spec(spec) {}

tvStandInTool::~tvStandInTool() = default;

bool tvStandInTool::TakesCommand(int commandId) const {
    return std::find(m_spec.startIds.begin(), m_spec.startIds.end(), commandId) != m_spec.startIds.end();
}

void tvStandInTool::Start(int commandId) {
    if (!TakesCommand(commandId)) return;
    // The cast relies on CreateDoc making a tvStandInDoc or a class derived from it; an override
    // must keep to that.
    if (auto* doc = static_cast<tvStandInDoc*>(GetActiveDoc())) doc->SetRunning(true);
}

// Goes through all the tool's documents, so an analysis left running in another model ends too.
void tvStandInTool::OnDocumentActivated() {
    if (!m_spec.endsOnActivation || !IsRunning()) return;
    for (int i = 0; i < GetDocCount(); ++i)
        if (GetDoc(i)->IsRunning()) GetDoc(i)->EndAnalysis();
}

qmMetaDoc* tvStandInTool::CreateDoc(CNativeTVDoc* document) {
    return AdoptDoc(new tvStandInDoc(document, this, m_spec));
}

tvICriticalPanelFormView* tvStandInTool::GetCriticalPanel(CChildFrame*) {
    return m_spec.criticalPanelViewId != 0 ? &m_criticalPanel : nullptr;
}

bool tvStandInThicknessDoc::ConfirmStart() {
    // There is no method dialog to ask yet: the method stands as it is set.
    return true;
}

// The first measured value sets both ends, so the caller's start values cannot leak into the
// range: -1, 2.5, 1 and 4 give 1 to 4. Without a measured value min and max stay as the caller set
// them.
void tvStandInThicknessDoc::GetRange(double& min, double& max) {
    bool any = false;
    ForEachFacet(GetLibrary(), [&](hvpexLibFacet* facet) {
        const double t = facet->GetThickness();
        if (t < 0) return;
        if (!any) min = max = t;
        min = std::min(min, t);
        max = std::max(max, t);
        any = true;
    });
}

int tvStandInThicknessDoc::GetResultCount() {
    int count = 0;
    // Zero counts as a result, by the same test as in GetRange, so a count above 0 means that
    // GetRange sets both ends.
    ForEachFacet(GetLibrary(), [&](hvpexLibFacet* facet) { count += facet->GetThickness() >= 0 ? 1 : 0; });
    return count;
}

tvStandInThicknessTool::tvStandInThicknessTool(CNativeTVApp* app) : tvStandInTool(app, kThickness) {}

qmMetaDoc* tvStandInThicknessTool::CreateDoc(CNativeTVDoc* document) {
    return AdoptDoc(new tvStandInThicknessDoc(document, this, Spec()));
}

void tvStandInThicknessTool::Start(int commandId) {
    if (!TakesCommand(commandId)) return;
    auto* doc = static_cast<tvStandInThicknessDoc*>(GetActiveDoc());
    if (!doc || !doc->ConfirmStart()) return;
    doc->SetRunning(true);
    if (commandId != kCmdRunThickness) return;
    hvpexLibrary* library = doc->GetLibrary();
    hvpexOperationFn operation = hvpexLibrary::Op1RayThickness;
    // The dialog pointer is not null here because the thickness spec switches the method dialog
    // on. The operation starts as the single ray and is passed by address, so the call can replace
    // it.
    tvSelectThicknessOperation(ToolkitMethod(doc->GetMethodDialog()->m_method), &operation);
    hvpexOperationParams params;
    // Reset first, so that a run over no bodies does not keep the code of an earlier run.
    m_lastResult = 0;
    // By position: body ids restart with every part of a model, so an id names the wrong body there.
    for (int i = 0; library && i < library->GetBodyCount(); ++i) {
        m_lastResult = library->RunAnalysis(&params, operation, i, 0, nullptr, nullptr, 0);
        // The first failure ends the run; the bodies after it are not measured.
        if (m_lastResult != 0) break;
    }
    // The code alone is not enough: it is also 0 when there was no body to measure.
    doc->SetHasResults(m_lastResult == 0 && library && library->GetBodyCount() > 0);
}

std::vector<std::function<std::unique_ptr<qmMetaTool>(CNativeTVApp*)>> tvStandInToolFactories() {
    return {
        [](CNativeTVApp* app) { return std::make_unique<tvStandInThicknessTool>(app); },
        [](CNativeTVApp* app) { return std::make_unique<tvStandInTool>(app, kVoxel); },
        [](CNativeTVApp* app) { return std::make_unique<tvStandInTool>(app, kSection3D); },
        [](CNativeTVApp* app) { return std::make_unique<tvStandInTool>(app, kGap); },
        [](CNativeTVApp* app) { return std::make_unique<tvStandInTool>(app, kSection2D); },
    };
}
