/*
 * Answers the report's questions by reading the application's current tool, its active document
 * and their panels afresh on each call. Nothing is cached, so two calls can differ if the user
 * changes the tool or the probe in between. Most answers are optional and come back empty when the
 * object they depend on is absent. Numbers are mostly turned into text here with the current
 * decimal places, so later changes to that setting do not alter an answer already given.
 */
#include "tvReportAppSource.h"

#include "CNativeTVApp.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"
#include "tvCadSysFactory.h"
#include "tvDisplayPrecision.h"
#include "tvICadSys.h"
#include "tvICriticalPanelFormView.h"
#include "tvIPanelDlgColorBand.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvModelDoc.h"
#include "tvNumberText.h"
#include "tvOptionsSheet.h"
#include "tvCriticalRegion.h"
#include "tvICriticalRegionList.h"
#include "tvProgramInfo.h"
#include "tvReportStrings.h"
#include "tvReportXml.h"
#include "tvSelectMethodDlg.h"
#include "tvSettingsRegistry.h"
#include "tvStrings.h"

#include <filesystem>

namespace {

// Compared with the tool's name character by character, so the space and the dots count.
constexpr const char* kGapToolName = "Gap Analysis ...";

std::string Fixed(double x) {
    return tvReportFixed(x, tvGetDecimalPlaces());
}

// Null without a current tool, and possibly with one, so callers test the result before using it.
qmMetaDoc* CurrentDoc(const CNativeTVApp& app) {
    qmMetaTool* tool = app.GetCurrentTool();
    return tool ? tool->GetActiveDoc() : nullptr;
}

} // namespace

bool tvReportAppSource::IsGapAnalysis() const {
    return m_app.GetCurrentToolName() == kGapToolName;
}

bool tvReportAppSource::IsLocateMode() const {
    return m_app.IsLocateMode();
}

std::optional<tvReportPartInfo> tvReportAppSource::PartInfo() const {
    // The cast gives null both for no document and for one of another type; either way there is no
    // part to describe.
    auto* doc = dynamic_cast<tvModelDoc*>(m_app.GetActiveDocument());
    if (!doc) return std::nullopt;
    const tvDocumentInfo& info = doc->Model().GetInfo();
    tvReportPartInfo p;
    p.partName = doc->Model().GetModelName();
    const tvICadSys* cad = tvGetActiveCadSys();
    // Without a 3D view holding a look-and-feel, the CAD system the model file names.
    p.versionText = tvReportVersionText(cad ? cad->GetDisplayName() : info.cadSystem, info.cadVersion);
    p.unitText = info.unit;
    p.resolutionMode = info.resolutionMode;
    p.resolution = info.resolution;
    p.step = info.step;
    p.sag = info.sag;
    return p;
}

// Needs a document but no probed point, view or method dialog: the fields that depend on those
// keep their initial values or zeros.
std::optional<tvReportInputParams> tvReportAppSource::InputParams() const {
    qmMetaDoc* doc = CurrentDoc(m_app);
    if (!doc) return std::nullopt;
    tvRegisterReportStrings();
    tvReportInputParams in;
    const std::string tool = m_app.GetCurrentToolName();
    // The tool name selects the type text. Each comma joins two assignments into one branch, so
    // hasMethod is set for the first two tools only; "Section Thickness" gets a type without it.
    // Another tool leaves both as they were.
    if (tool == "Thickness Checker")
        in.analysisType = tvLoadString(tvStrThicknessCheckerType), in.hasMethod = 1;
    else if (tool == "Section 2D")
        in.analysisType = tvLoadString(tvStr2DThicknessAtSection), in.hasMethod = 1;
    else if (tool == "Section Thickness")
        in.analysisType = tvLoadString(tvStr3DThicknessAtSection);
    if (const tvSelectMethodDlg* method = doc->GetMethodDialog()) {
        switch (static_cast<tvMethod>(method->m_method)) {
        case tvMethod::Ray:
            in.methodText = tvLoadString(tvStrRayMethod);
            break;
        case tvMethod::Sphere:
            in.methodText =
                tvLoadString(method->m_displayOption == 1 ? tvStrSphereContactDistance : tvStrSphereDiameter);
            break;
        case tvMethod::MultiRay:
            in.methodText = tvLoadString(tvStrMultiRay);
            break;
        }
    }
    in.ignoreEdges = doc->GetMethodOptionFlag();
    in.edgeThresholdText = tvFormatNumber(doc->GetMethodOptionValue());
    // Without a view these zeros are what gets formatted below. A reader must therefore look at
    // pointSelected to tell a real zero from no probe.
    hvpexVec3 point{0, 0, 0};
    double value = 0, second = 0;
    qmMetaView* view = doc->GetViewFor();
    if (view && view->GetProbedPoint(point, value, second)) in.pointSelected = 1;
    in.probedValueText = Fixed(value);
    in.probedSecondValueText = Fixed(second);
    in.probedXText = tvFormatNumber(point.x);
    in.probedYText = tvFormatNumber(point.y);
    in.probedZText = tvFormatNumber(point.z);
    std::string settings;
    // Only the last path component is shown: "/data/sets/steel.cfg" gives "steel.cfg".
    if (tvReadSettingsPath(&settings))
        in.settingsFileText = std::filesystem::path(settings).filename().string();
    if (tvOptionsSheet* sheet = tvGetOptionsSheet())
        in.intelligentModeText = sheet->Preferences().GetIntelligentModeText();
    return in;
}

// Unlike its neighbours this always returns a value; without the panel it is a default-constructed
// one.
std::optional<tvReportCriticalParams> tvReportAppSource::CriticalParams() const {
    tvReportCriticalParams c;
    if (tvICriticalPanelFormView* panel = m_app.GetCriticalPanel()) {
        c.rangeDescription = panel->GetRangeDescription();
        c.minimumSizeText = panel->GetMinimumSizeText();
    }
    return c;
}

std::optional<tvReportSectionPlane> tvReportAppSource::SectionPlane() const {
    qmMetaDoc* doc = CurrentDoc(m_app);
    // The document is tested before it is asked for its panel, so one check below covers both a
    // missing document and a missing panel.
    tvIPanelDlgSectionPlane* panel = doc ? doc->GetSectionPlanePanel() : nullptr;
    if (!panel) return std::nullopt;
    tvReportSectionPlane s;
    s.planeKindText = panel->GetPlaneKindText();
    panel->GetPlanePoints(s.points);
    s.resolutionText = panel->GetResolutionText();
    s.offset = panel->GetOffset();
    return s;
}

// All three figures come from the same document and are rounded to text on their own.
std::optional<tvReportResults> tvReportAppSource::Results() const {
    qmMetaDoc* doc = CurrentDoc(m_app);
    if (!doc) return std::nullopt;
    double lo = 0, hi = 0;
    doc->GetRange(lo, hi);
    return tvReportResults{Fixed(lo), Fixed(hi), Fixed(doc->GetAverage())};
}

std::optional<tvReportRegionDetails> tvReportAppSource::SelectedRegion() const {
    qmMetaTool* tool = m_app.GetCurrentTool();
    tvICriticalRegionList* list = tool ? tool->GetCriticalRegionList() : nullptr;
    // A null list ends the loop at once. The first selected region in list order is used and any
    // later selected one is ignored.
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const tvCriticalRegion* region = list->GetAt(i);
        if (!region->IsSelected()) continue;
        return tvReportRegionDetails{region->GetTitle(), Fixed(region->GetMin()), Fixed(region->GetMax()),
                                     Fixed(region->GetArea()), region->GetComment()};
    }
    return std::nullopt;
}

// Produces parallel lists with one share and one reserved entry per band, and one more bound than
// bands. For three bands that is four bounds, three shares and three reserved values.
std::optional<tvReportStatistics> tvReportAppSource::Statistics() const {
    qmMetaDoc* doc = CurrentDoc(m_app);
    tvIPanelDlgColorBand* bands = doc ? doc->GetColorBandPanel() : nullptr;
    if (!bands) return std::nullopt;
    tvReportStatistics s;
    s.bandCount = bands->GetBandCount();
    s.showOutsideRange = doc->GetShowOutsideRange() ? 1 : 0;
    const double total = bands->GetTotalArea();
    for (int i = 0; i < s.bandCount; ++i) {
        double lower = 0, upper = 0;
        bands->GetBandRange(i, lower, upper);
        s.bounds.push_back(lower);
        // Only the last upper bound is stored, since the others are taken to equal the next band's
        // lower bound.
        if (i + 1 == s.bandCount) s.bounds.push_back(upper);
        // Converts the share to a percentage: 30 of a total of 120 gives 25. With no area at all
        // the entry is still added, as 0, to keep the lists in step.
        s.areaShares.push_back(total > 0 ? bands->GetBandShare(i) * 100.0 / total : 0.0);
        s.reserved.push_back(0.0f);
    }
    // Keeps the rule of one bound more than bands even for an empty colour band.
    if (s.bandCount == 0) s.bounds.push_back(0.0);
    return s;
}

// Both the tool and its document are needed: the file names come from the tool and the deviation
// from the document.
std::optional<tvReportGapInfo> tvReportAppSource::GapInfo() const {
    qmMetaTool* tool = m_app.GetCurrentTool();
    qmMetaDoc* doc = CurrentDoc(m_app);
    if (!tool || !doc) return std::nullopt;
    tvRegisterReportStrings();
    tvReportGapInfo g;
    tool->GetReferenceFileName(g.referenceFile);
    tool->GetCompareFileName(g.compareFile);
    // The version texts are derived from the file names, so the names must be fetched first.
    g.referenceVersion = tvReportGapVersionText(g.referenceFile);
    g.compareVersion = tvReportGapVersionText(g.compareFile);
    g.unitText = tvLoadString(tvStrMillimetres);
    doc->GetMinimumDeviation(g.minimumDeviation);
    return g;
}

// Reads the same range as Results but carries no average.
std::optional<tvReportGapResults> tvReportAppSource::GapResults() const {
    qmMetaDoc* doc = CurrentDoc(m_app);
    if (!doc) return std::nullopt;
    double lo = 0, hi = 0;
    doc->GetRange(lo, hi);
    return tvReportGapResults{Fixed(lo), Fixed(hi)};
}
