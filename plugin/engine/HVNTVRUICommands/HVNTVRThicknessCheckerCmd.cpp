// The thickness-checker command: runs the analysis of one analysis feature in the session, colours the
// part with its colour band, keeps the result as a thickness-checker feature with its colour-band
// feature, and hands the result to the standalone program for critical analysis.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "HVNCTVRAnaTavrin.h"
#include "HVNITVRDocument.h"
#include "HVNITVRFeatColorBand.h"
#include "HVNITVRFeatColorBandFactory.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "HVNITVRFeatThicknessCheckerFactory.h"
#include "HVNTVRColorBand.h"
#include "HVNTVRColorBandDlg.h"
#include "HVNTVRColorManager.h"
#include "HVNTVRGeneralUtils.h"
#include "HVNTVRMemUtils.h"
#include "cadCommand.h"
#include "cadDialog.h"
#include "cadMsgCatalog.h"
#include "cadSelectionSet.h"
#include "cadSession.h"
#include "cadSpecContainer.h"
#include "cadViewer.h"
#include "hvpexImpExp.h"

namespace {

// Ties a dialog to a two-state command graph, with one state for the ray method and one for the
// sphere method. Dialog controls send named agents through Valuate, and the transitions in
// BuildGraph call the handlers. A pick links or creates the features, Calculate builds or reuses
// the engine and fills the colour band, and OkAction writes settings and result. The engine, the
// colour band and the flags at the end of the class are shared by these steps. After a pick or a
// changed setting, Calculate has to run before the result can be stored. Edit mode starts from a
// stored feature and loads its result file while the command is being constructed.
constexpr const char* kDlgCatalog = "HVNTVRThicknessCheckerDlg";
constexpr double kEps = 1e-5; // areas below it count as none
// State names of the graph. BuildGraph compares these pointers themselves, not their text, so its
// loop must use these same constants.
constexpr const char* kRay = "RayMethodState";
constexpr const char* kSphere = "SphereMethodState";

// The lambda runs during static initialisation, so both texts are in the catalogue before a
// command builds its dialog. The bool exists to trigger that call.
const bool s_texts = [] {
    cadMsgCatalog::Register(kDlgCatalog,
                            {{"Text.NoSelection", "No Selection"}, {"Title", "Thickness Checker"}});
    return true;
}();

// Cut to the field, always terminated.
void CopyText(char* field, size_t size, const std::string& text) {
    // Without this test, size - 1 would wrap round to a huge number and the copy would run past
    // the field.
    if (size == 0) return;
    // One byte is kept for the terminator: a field of 8 bytes given "RayMethod" takes min(7, 9) =
    // 7 characters and holds "RayMeth".
    const size_t n = std::min(size - 1, text.size());
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The container of the analysis features of the current document; null without one.
cadPtr<cadBaseUnknown> Container() {
    HVNITVRDocument_var doc(HVNTVRGeneralUtils::GetCurrentDocument());
    cadBaseUnknown* out = nullptr;
    if (!doc || !cadSucceeded(doc->GetContainer(out, 1)) || !out) return {};
    cadPtr<cadBaseUnknown> container(out);
    // The smart pointer holds a reference of its own, so the one handed out by GetContainer is
    // given back here. CreateFeatures and EditLoad follow the same pattern.
    out->Release();
    return container;
}

} // namespace

class HVNTVRThicknessCheckerCmd : public cadStateCommand {
public:
    explicit HVNTVRThicknessCheckerCmd(cadBaseUnknown* feature)
        : cadStateCommand("HVNTVRThicknessCheckerCmd"),
          m_dlg(cadDlgKind::Dialog, "HVNTVRThicknessCheckerDlg"),
          m_bandDlg([this] { Valuate("ColorBandDlgOK", "ColorBandDlgOK"); },
                    [this] { Valuate("ColorBandDlgCancel", "ColorBandDlgCancel"); }) {
        // Must come before EditLoad, which writes into controls through pointers that are null
        // until the dialogs are built.
        BuildDialogs();
        // Edit mode needs an object that is both a spec object and a thickness checker. With
        // anything else, null included, the command starts in creation mode.
        if (cadSpecObject_var f(feature); f && HVNITVRFeatThicknessChecker_var(feature)) {
            m_edit = true;
            m_checker = f;
            m_container = Container();
            EditLoad();
        }
        HVNTVRGeneralUtils::GetBodyList(HVNTVRGeneralUtils::GetPrtPart(), m_bodies);
    }
    // The manipulators are dropped in the body, while the engine and the colour band used to
    // display the model still exist.
    ~HVNTVRThicknessCheckerCmd() override {
        cadHideDialog(&m_dlg);
        m_manipulators.clear();
    }

    void Activate() override {
        cadStateCommand::Activate();
        cadShowDialog(&m_dlg);
    }
    void Desactivate() override { cadHideDialog(&m_dlg); }
    void Cancel() override {
        CancelAction();
        End();
    }

    void BuildGraph() override {
        Agent* method = AddAgent("MethodSelectionAgent");
        Agent* ignore = AddAgent("IgnoreThicknessCheckBox");
        Agent* calculate = AddAgent("CalculateMethod");
        Agent* critical = AddAgent("Critcal analysis");
        Agent* ok = AddAgent("ThicknessCheckerDlgOK");
        Agent* cancel = AddAgent("ThicknessCheckerDlgCANCEL");
        Agent* tavrin = AddAgent("TavrinAgent", {"HVNTVRTavrin"});
        Agent* field = AddAgent("GeomFieldAgent");
        Agent* bandOk = AddAgent("ColorBandDlgOK");
        Agent* bandCancel = AddAgent("ColorBandDlgCancel");
        // The combo decides the start state. In edit mode the constructor has already set it from
        // the stored algorithm.
        SetInitialState(ShownIsRay() ? kRay : kSphere);
        // Picked is called directly here instead of through the agent, so it works although no
        // transition has been added yet.
        if (!m_edit) Preselect();
        for (const char* state : {kRay, kSphere}) {
            // Comparing pointers is enough because the loop variable takes its values from these
            // two constants.
            const char* other = state == kRay ? kSphere : kRay;
            // The guard ignores choosing the method that is already current. Starting with ray, a
            // choice of sphere gives false != true, so the state switches and MethodChanged
            // records the new method.
            AddTransition(
                state, other, method, [this] { return ShownIsRay() != m_currentIsRay; },
                [this] { MethodChanged(); });
            AddTransition(state, state, calculate, nullptr, [this] { Calculate(); });
            AddTransition(state, state, tavrin, nullptr, [this, tavrin] { Picked(tavrin->object.get()); });
            AddTransition(state, state, ignore, nullptr, [this] { IgnoreChanged(); });
            // Activating the list puts the selection back on its single row.
            AddTransition(state, state, field, nullptr, [this] { m_list->selected = 0; });
            AddTransition(state, state, critical, nullptr, [this] { CriticalAnalysis(); });
            AddTransition(state, "end", ok, nullptr, [this] { OkAction(); });
            AddTransition(state, "end", cancel, nullptr, [this] {
                CancelAction();
                End();
            });
            // The colour-band dialog closes when its values are accepted. A refused band leaves it
            // open so the values can be corrected.
            AddTransition(state, state, bandOk, nullptr, [this] {
                if (ShowColorBand(false)) m_bandDlg.Hide();
            });
            AddTransition(state, state, bandCancel, nullptr, [this] { m_bandDlg.Hide(); });
        }
    }

private:
    void BuildDialogs() {
        // Builds a callback that raises the agent of the given name. The inner lambda copies the
        // pointer, which stays valid because the names passed in are string literals.
        auto fire = [this](const char* agent) { return [this, agent] { Valuate(agent, agent); }; };
        m_dlg.title = cadMsgCatalog::BuildMessage(kDlgCatalog, "Title", "");
        cadDlgControl* select = m_dlg.Add(cadDlgKind::Frame, "FrmSelect");
        select->Add(cadDlgKind::Label, "LbTavrin");
        m_list = select->Add(cadDlgKind::SelectorList, "SelListTavrin");
        m_list->choices = {cadMsgCatalog::BuildMessage(kDlgCatalog, "Text.NoSelection", "No Selection")};
        m_list->onActivate = fire("GeomFieldAgent");
        select->Add(cadDlgKind::Label, "LbMethod");
        m_method = select->Add(cadDlgKind::Combo, "CmbMethod");
        // The order is fixed: ShownIsRay treats row 1 as sphere, and MethodText picks row 0 or 1.
        // These texts are also stored as the feature's algorithm and compared again in EditLoad,
        // so changing the first one makes features stored with the old text open as sphere.
        m_method->choices = {cadMsgCatalog::BuildMessage(kDlgCatalog, "Method0", "Ray Method"),
                             cadMsgCatalog::BuildMessage(kDlgCatalog, "Method1", "Sphere Method")};
        m_method->selected = 0;
        m_method->onActivate = fire("MethodSelectionAgent");
        cadDlgControl* option = select->Add(cadDlgKind::Frame, "FrmOption");
        m_ignore = option->Add(cadDlgKind::CheckButton, "CkbIgnore");
        m_ignore->onActivate = fire("IgnoreThicknessCheckBox");
        m_belowLabel = option->Add(cadDlgKind::Label, "LbThicknessBelow");
        m_below = option->Add(cadDlgKind::LengthEditor, "ThicknessBelow");
        m_below->minimum = 0.0;
        m_below->maximum = 1000.0;
        m_below->step = 1.0;
        // Before the first calculation there is no result to invalidate, and Calculate reads the
        // value when it runs. Afterwards a new threshold makes the shown result out of date.
        m_below->onActivate = [this] {
            if (!m_calculated) return;
            NeedsCalculate();
        };
        m_calculate = select->Add(cadDlgKind::PushButton, "PBCalculate");
        m_calculate->onActivate = fire("CalculateMethod");
        m_critFrame = m_dlg.Add(cadDlgKind::Frame, "pFrmCriticalMore");
        // Stays hidden until Calculate has produced a result to analyse.
        m_critFrame->visible = false;
        m_critical = m_critFrame->Add(cadDlgKind::PushButton, "PBCriticalThickness");
        m_critical->onActivate = fire("Critcal analysis");
        m_dlg.onOk = fire("ThicknessCheckerDlgOK");
        m_dlg.onCancel = fire("ThicknessCheckerDlgCANCEL");
        // Closing the window takes the same route as the cancel button, so the rollback is not
        // skipped.
        m_dlg.onClose = m_dlg.onCancel;
        EdgeSensitivities();
    }

    // Any selection other than row 1, including none, counts as the ray method.
    bool ShownIsRay() const { return m_method->selected != 1; }
    std::string MethodText() const { return m_method->choices[ShownIsRay() ? 0 : 1]; }

    // Marks the shown result as out of date: Calculate becomes available, while critical analysis
    // and OK are blocked until it has run.
    void NeedsCalculate() {
        m_calculate->enabled = true;
        m_critical->enabled = false;
        m_dlg.okEnabled = false;
    }
    // The threshold applies to the sphere method alone. Switching to ray greys out the check box
    // but keeps its tick, which is why Calculate tests the method again.
    void EdgeSensitivities() {
        const bool sphere = !ShownIsRay();
        m_ignore->enabled = sphere;
        m_belowLabel->enabled = sphere && m_ignore->checked;
        m_below->enabled = sphere && m_ignore->checked;
    }
    void MethodChanged() {
        if (m_tavrin) NeedsCalculate();
        EdgeSensitivities();
        // Must follow every switch, because the transition guard compares the combo with this
        // value. Left stale, it would block the switch back.
        m_currentIsRay = ShownIsRay();
    }
    void IgnoreChanged() {
        if (m_tavrin) NeedsCalculate();
        EdgeSensitivities();
    }

    void Picked(cadBaseUnknown* picked) {
        cadSpecObject_var feature(picked);
        if (!feature || m_edit) return; // the edited feature keeps its analysis feature
        // The first pick is not a change, since there is no earlier result to discard. After A,
        // picking B sets m_analysisChanged, and Calculate then throws away the engine built for A.
        const bool changed = static_cast<bool>(m_tavrin);
        m_analysisChanged = changed && feature.get() != m_tavrin.get();
        m_tavrin = feature;
        m_list->choices = {feature->GetName()};
        m_list->selected = 0;
        NeedsCalculate();
        // An existing checker feature is linked to the new analysis feature instead of being
        // created twice. If an earlier creation failed, m_checker is still null and this pick
        // tries again.
        if (m_analysisChanged && m_checker) {
            HVNITVRFeatThicknessChecker_var(m_checker.get())->SetTavrin(m_tavrin.get(), 0);
        } else if (!m_checker) {
            CreateFeatures();
        }
        m_dlg.okEnabled = false;
    }

    // A command started with exactly one analysis feature selected works on it at once; any other
    // selection is dropped.
    void Preselect() {
        cadSelectionSet* cso = HVNTVRGeneralUtils::GetCSO();
        if (!cso) return;
        std::vector<cadBaseUnknown*> found;
        // Analysis features are collected and other spec objects lose their highlight. Two
        // analysis features are as ambiguous as none, so in both cases the set is emptied and the
        // user has to pick.
        for (int i = 0; i < cso->GetCount(); ++i) {
            cadBaseUnknown* item = cso->GetItem(i);
            if (HVNITVRFeatTavrin_var(item))
                found.push_back(item);
            else if (cadSpecObject_var(item))
                HVNTVRGeneralUtils::DeHighLightSelection(item);
        }
        if (found.size() == 1)
            Picked(found.front());
        else
            cso->Empty();
    }

    void CreateFeatures() {
        m_container = Container();
        HVNITVRFeatThicknessCheckerFactory_var factory(m_container.get());
        HVNITVRFeatColorBandFactory_var bandFactory(m_container.get());
        cadSpecObject* made = nullptr;
        cadSpecObject_var root;
        // On failure m_checker stays null and no rollback is registered, as there is nothing to
        // take out of the root.
        if (!factory || !cadSucceeded(factory->CreateFeatThicknessChecker(made, root)) || !made) return;
        m_checker = cadSpecObject_var(made);
        made->Release();
        // Cancelling the command takes the new feature out of the root again.
        AddRollback([this, factory] {
            if (m_checker) factory->RemoveFromRoot(m_checker.get());
        });
        HVNITVRFeatThicknessChecker_var(m_checker.get())->SetTavrin(m_tavrin.get(), 0);
        HVNTVRGeneralUtils::RedrawForNavigate(m_tavrin.get());
        HVNTVRGeneralUtils::RedrawFatherForNavigate(m_tavrin.get());
        // The pointer still names the checker released above. Clearing it makes the null test
        // below speak for the colour band alone.
        made = nullptr;
        if (bandFactory && cadSucceeded(bandFactory->CreateColorBand(made)) && made) {
            m_band = cadSpecObject_var(made);
            made->Release();
        }
    }

    // Brings engine, colour band and buttons in line with the dialog. An existing engine is reused
    // for the same analysis feature; otherwise a new one is loaded from the geometry file. The
    // early returns leave the buttons as they were.
    void Calculate() {
        if (!m_tavrin) return;
        bool loaded = false;
        if (m_analysisChanged) m_engine.reset();
        if (m_engine) {
            // The analysis runs again when the method differs from the one last computed. If just
            // the threshold changed, the post-processing below is enough.
            if (ShownIsRay() != m_computedAsRay) Run();
        } else {
            std::string geom;
            HVNITVRFeatTavrin_var tavrin(m_tavrin.get());
            if (!tavrin || !cadSucceeded(tavrin->GetGeomFileName(geom))) return;
            // Checked before the engine is created, so a refusal leaves m_engine null and the next
            // attempt starts afresh.
            if (!cadSucceeded(HVNTVRMemUtils::CheckMemoryStatus(geom, m_tavrin->GetName(), 0))) return;
            m_engine = std::make_unique<HVNCTVRAnaTavrin>();
            m_engine->LoadLibrary(geom.c_str());
            std::string tck;
            // A new feature or a changed analysis feature has no matching stored result, so the
            // analysis has to run.
            if (!m_edit || m_analysisChanged) {
                Run();
            } else if (cadSucceeded(
                           HVNITVRFeatThicknessChecker_var(m_checker.get())->GetThickFileName(tck))) {
                // The stored result, shown without running the analysis again.
                m_engine->LoadThicknessCheckerResults(tck.c_str());
                m_computedAsRay = ShownIsRay();
                loaded = true;
            }
            m_analysisChanged = false;
        }
        // Sphere with the box ticked and 2.5 entered passes 1 and 2.5 to PostRunProcess. Ray
        // passes 0 and 0.0, even if the tick is still set.
        const bool tag = !ShownIsRay() && m_ignore->checked;
        double threshold = tag ? m_below->value : 0.0;
        m_engine->PostRunProcess(tag ? 1 : 0, threshold, MethodText());
        double min = 0.0, max = 0.0;
        m_engine->GetModelMin(min);
        m_engine->GetModelMax(max);
        m_bandDlg.SetRange(min, max);
        // A stored result comes back with the band saved on its feature. A fresh one starts with
        // the full range of the model.
        if (loaded)
            m_bandDlg.SetValues(m_storedMin, m_storedMax, m_storedIntervals);
        else
            m_bandDlg.SetValues(min, max, 0);
        ShowColorBand(loaded);
        m_critFrame->visible = true;
        m_calculated = true;
        m_calculate->enabled = false;
        m_critical->enabled = true;
        m_dlg.okEnabled = true;
    }

    void Run() {
        // The run gets the name of the checker feature, or an empty name if that feature could not
        // be created.
        std::string name = m_checker ? m_checker->GetName() : std::string();
        m_engine->RunThicknessChecker(ShownIsRay() ? eRayMethod : eSphereMethod, name);
        m_computedAsRay = ShownIsRay();
    }

    // Checks the band against the model's range and colours the part with it; false (after the error)
    // when the band is refused.
    bool ShowColorBand(bool loaded) {
        if (!m_engine) return false;
        double m = 0.0, M = 0.0;
        m_engine->GetModelMin(m);
        m_engine->GetModelMax(M);
        int count = loaded ? m_storedIntervals : m_bandDlg.GetIntervals();
        // A stored band is taken from the fields read by EditLoad, any other from the colour-band
        // dialog.
        const double f = loaded ? m_storedMin : m_bandDlg.GetMin(),
                     g = loaded ? m_storedMax : m_bandDlg.GetMax();
        // Tested before anything is changed, so a refused band leaves the previous colours and
        // manipulators in place.
        if (!m_bandDlg.Check(m, M, f, g, count)) return false;
        // Band and colour manager get the same limits and count, which keeps the bands and their
        // colours in step.
        m_colorBand.Set(f, g, count);
        m_colorMgr.InitializeColorMgr();
        m_colorMgr.SetRange(f, g);
        m_colorMgr.SetIntervals(count);
        // Emptied first, so the list handed to DisplayModel holds nothing from the previous
        // display.
        m_manipulators.clear();
        m_engine->DisplayModel(&m_colorBand, &m_colorMgr, this, m_manipulators);
        m_dlg.okEnabled = true;
        return true;
    }

    void CriticalAnalysis() {
        HVNITVRFeatTavrin_var tavrin(m_tavrin.get());
        // Both are required: the header is filled from the analysis feature and the engine does
        // the launch.
        if (!m_engine || !tavrin) {
            HVNTVRGeneralUtils::DisplayErrorMessage(
                cadMsgCatalog::BuildMessage("HVNTVRGeneralUtils", "ErrorMessage.NoAnalysisFeature", ""));
            return;
        }
        hvpexImpExpData header;
        FillHeader(header, tavrin.get());
        m_engine->LaunchCriticalAnalysis(header);
    }

    // Describes the current dialog settings and the last accepted colour band. The part under
    // h.tck and its regions is written without a null test, so the header passed in must already
    // have both.
    void FillHeader(hvpexImpExpData& h, HVNITVRFeatTavrin* tavrin) const {
        CopyText(h.version, sizeof h.version, "2.4");
        CopyText(h.main.analysisType, sizeof h.main.analysisType, "ThicknessChecker");
        // These names have no space and differ from the combo texts, so MethodText cannot be used
        // here.
        CopyText(h.main.method, sizeof h.main.method, ShownIsRay() ? "RayMethod" : "SphereMethod");
        const cadSession& s = cadSession::Get();
        // Version 5 with release 21 gives "V5R21".
        CopyText(h.main.modelVersion, sizeof h.main.modelVersion,
                 "V" + std::to_string(s.GetVersion()) + "R" + std::to_string(s.GetRelease()));
        CopyText(h.main.cadSystem, sizeof h.main.cadSystem, "CATIA");
        CopyText(h.main.modelName, sizeof h.main.modelName, HVNTVRGeneralUtils::GetDocumentName());
        CopyText(h.main.lengthUnit, sizeof h.main.lengthUnit, "mm");
        tavrin->GetStepValue(h.main.step);
        tavrin->GetSagValue(h.main.sag);
        tavrin->GetResolution(h.main.resolution);
        unsigned char accuracy = 0;
        tavrin->GetAccuracyControlFlag(accuracy);
        // Starting from 0, the mode becomes 1 if the flag reads exactly 1; other values count as
        // 0.
        h.main.resolutionMode = accuracy == 1 ? 1 : 0;
        h.main.criticalRegionMode = 1;
        h.tck->method = 0;
        h.tck->ignoreEdges = m_ignore->checked ? 1 : 0;
        // The text is cut to the field and terminated. With %g it has at most six significant
        // digits: 2.5 gives "2.5" and 12.34567 gives "12.3457".
        std::snprintf(h.tck->threshold, sizeof h.tck->threshold, "%g", m_below->value);
        hvpexImpExpColorBand& b = h.tck->colorBand;
        b.bandCount = m_colorBand.GetNumColorBands();
        b.showOutside = 0;
        b.discrete = 1;
        const double total = m_colorBand.GetTotalSurfaceArea();
        // Band i fills bounds i and i + 1, so three bands write bounds 0 to 3, and the inner ones
        // are written by both neighbours. The limit of 14 keeps the highest bound index at 14.
        for (int i = 0; i < b.bandCount && i < 14; ++i) {
            m_colorBand.GetRangeValues(i, b.bounds[i], b.bounds[i + 1]);
            // Share of the whole surface in percent: an area of 25 out of 200 gives 12.5. A total
            // below kEps gives 0 and avoids dividing by zero.
            b.areaShares[i] = total < kEps ? 0.0 : m_colorBand.GetBandTotal(i) * 100.0 / total;
            int r = 0, g = 0, bl = 0;
            // Colours are asked for with an index one higher than that of the band.
            m_colorMgr.GetBandColor(i + 1, r, g, bl);
            // Packs the colour into one integer with red in the lowest byte: 255, 128, 0 gives 255
            // + 256 * 128 = 33023.
            b.colors[i] = r + 256 * g + 65536 * bl;
        }
        // No critical regions are passed on: the count is 0 and the text fields hold "0".
        CopyText(h.tck->regions->firstValue, sizeof h.tck->regions->firstValue, "0");
        CopyText(h.tck->regions->secondValue, sizeof h.tck->regions->secondValue, "0");
        CopyText(h.tck->regions->minRegionSize, sizeof h.tck->regions->minRegionSize, "0");
        h.tck->regions->rangeMode = 0;
        h.tck->regions->regionCount = 0;
    }

    // Needs the checker feature, its colour band and an engine. Both branches settle the settings
    // and the file name first, then the result is saved under that name. The rollbacks are cleared
    // near the end, so an early return leaves the removal of a new feature still registered.
    void OkAction() {
        if (!m_checker || !m_band || !m_engine) return;
        HVNITVRFeatThicknessCheckerFactory_var factory(m_container.get());
        HVNITVRFeatColorBandFactory_var bandFactory(m_container.get());
        std::string tck;
        HVNITVRFeatColorBand* band = HVNITVRFeatColorBand_var(m_band.get()).get();
        if (m_edit) {
            if (!band || !StoreEdit(band, tck)) return;
        } else {
            HVNTVRGeneralUtils::CreateTckFileName(tck);
            if (!factory || !bandFactory || !band) return;
            // The band gets its values before it is attached to the checker feature below.
            bandFactory->SetColorBandData(0, 1, m_colorBand.GetMinVal(), m_colorBand.GetMaxVal(),
                                          m_colorBand.GetNumColorBands(), band);
            factory->SetFeatThicknessCheckerData(tck, m_tavrin.get(), MethodText(), m_ignore->checked ? 1 : 0,
                                                 m_below->value, m_band.get(),
                                                 HVNITVRFeatThicknessChecker_var(m_checker.get()).get());
        }
        m_engine->SaveThicknessCheckerResults(tck.c_str());
        m_checker->SetUpToDate(true);
        m_band->SetUpToDate(true);
        HVNTVRGeneralUtils::RedrawForNavigate(m_checker.get());
        HVNTVRGeneralUtils::RedrawFatherForNavigate(m_checker.get());
        ClearRollbacks(); // kept: nothing to undo any more
        End();
    }

    // The edited feature takes the dialog's settings; a result file that has gone gets a new name. False
    // (the command stays) at the first attribute that cannot be read or written.
    bool StoreEdit(HVNITVRFeatColorBand* band, std::string& tck) {
        HVNITVRFeatThicknessChecker_var c(m_checker.get());
        std::error_code ec;
        if (!c || !cadSucceeded(c->GetThickFileName(tck))) return false;
        // The error_code overload returns false instead of throwing, so a path that cannot be
        // examined is treated like a missing file.
        if (tck.empty() || !std::filesystem::exists(tck, ec)) {
            HVNTVRGeneralUtils::CreateTckFileName(tck);
            if (!cadSucceeded(c->SetThickFileName(tck))) return false;
        }
        // The checks stop at the first failure, so later attributes are not written after it.
        if (!cadSucceeded(c->SetAlgorithm(MethodText())) ||
            !cadSucceeded(c->SetIgnoreEdgeThicknessValue(m_below->value)) ||
            !cadSucceeded(c->SetIgnoreEdgeThicknessFlag(m_ignore->checked ? 1 : 0)))
            return false;
        band->SetContinuousFlag(0);
        band->SetMinValue(m_colorBand.GetMinVal());
        band->SetMaxValue(m_colorBand.GetMaxVal());
        band->SetIntervals(m_colorBand.GetNumColorBands());
        band->SetOutsideRangeFlag(1);
        // Linking the band comes last, and its outcome decides the result of the method.
        return cadSucceeded(c->SetColorBand(m_band.get(), 0));
    }

    // Edit mode: the dialog filled from the feature and its colour band, the stored result shown. The
    // dialog model sends no notifications while it is filled, so nothing here counts as an edit.
    void EditLoad() {
        HVNITVRFeatThicknessChecker_var c(m_checker.get());
        cadSpecObject *tavrin = nullptr, *band = nullptr;
        std::string method;
        unsigned char ignore = 0;
        double threshold = 0.0;
        // Without an analysis feature there is nothing to show, and the dialog keeps its initial
        // contents.
        if (!cadSucceeded(c->GetTavrin(tavrin)) || !tavrin) return;
        // Kept twice: m_tavrin is the one worked on, m_initialTavrin the one CancelAction compares
        // with and restores.
        m_tavrin = m_initialTavrin = cadSpecObject_var(tavrin);
        tavrin->Release();
        c->GetAlgorithm(method);
        c->GetIgnoreEdgeThicknessFlag(ignore);
        c->GetIgnoreEdgeThicknessValue(threshold);
        // A feature without a colour band keeps the default stored values of 1.0, 1.0 and 1.
        if (cadSucceeded(c->GetColorBand(band)) && band) {
            m_band = cadSpecObject_var(band);
            band->Release();
            if (HVNITVRFeatColorBand_var b(m_band.get()); b) {
                b->GetMinValue(m_storedMin);
                b->GetMaxValue(m_storedMax);
                b->GetIntervals(m_storedIntervals);
            }
        }
        m_list->choices = {m_tavrin->GetName()};
        m_list->selected = 0;
        // Matches Picked, which ignores picks in edit mode.
        m_list->enabled = false;
        // Any stored text other than the first combo entry is shown as sphere.
        m_method->selected = method == m_method->choices[0] ? 0 : 1;
        m_ignore->checked = ignore != 0;
        EdgeSensitivities();
        m_below->value = threshold;
        m_bandDlg.SetValues(m_storedMin, m_storedMax, m_storedIntervals);
        // Set by hand because filling the combo does not go through MethodChanged. Otherwise the
        // first transition guard would compare with the default, ray.
        m_computedAsRay = m_currentIsRay = ShownIsRay();
        // With m_edit set, no engine yet and no changed analysis feature, this takes the branch
        // that loads the stored file.
        Calculate();
    }

    void CancelAction() {
        // Edit mode: the feature goes back to the analysis feature it had.
        if (m_edit && m_checker && m_initialTavrin && m_tavrin.get() != m_initialTavrin.get()) {
            HVNITVRFeatThicknessChecker_var(m_checker.get())->SetTavrin(m_initialTavrin.get(), 0);
            m_checker->SetUpToDate(true);
        }
        // The qualified call reaches the base class. An unqualified one would enter the override,
        // which calls CancelAction again, without end.
        cadStateCommand::Cancel();
    }

    void End() {
        cadHideDialog(&m_dlg);
        m_bandDlg.Hide();
        // End is reached from callbacks held by the command's own dialogs, so deleting the command
        // at once would destroy the objects whose code is still running.
        RequestDelayedDestruction();
    }

    cadDlgControl m_dlg;
    HVNTVRColorBandDlg m_bandDlg;
    // Borrowed pointers to controls added below m_dlg; the command does not delete them.
    cadDlgControl *m_list = nullptr, *m_method = nullptr, *m_ignore = nullptr, *m_belowLabel = nullptr,
                  *m_below = nullptr, *m_calculate = nullptr, *m_critFrame = nullptr, *m_critical = nullptr;
    // Null until Calculate gets past its checks, and reset there when the analysis feature has
    // changed.
    std::unique_ptr<HVNCTVRAnaTavrin> m_engine;
    HVNTVRColorManager m_colorMgr;
    HVNTVRColorBand m_colorBand;
    HVNITVRAnaTavrin::Manipulators m_manipulators;
    // Kept from creation or edit start, so that OkAction gets its factories from the same
    // container.
    cadPtr<cadBaseUnknown> m_container;
    cadSpecObject_var m_tavrin, m_checker, m_band, m_initialTavrin;
    std::vector<cadBody*> m_bodies;
    int m_storedIntervals = 1;
    double m_storedMax = 1.0, m_storedMin = 1.0;
    // m_computedAsRay is the method of the result held by the engine, m_currentIsRay the method of
    // the graph's state. They differ between a change of method and the next Calculate.
    bool m_edit = false, m_computedAsRay = true, m_currentIsRay = true, m_analysisChanged = false,
         m_calculated = false;
};

// Runs at static initialisation and makes the command creatable by name. The comma expression
// turns the call into a value for the constant, and the creator hands a newly allocated command to
// its caller.
[[maybe_unused]] static const bool s_registered =
    (cadRegisterCommand("HVNTVRThicknessCheckerCmd",
                        [](cadBaseUnknown* feature) { return new HVNTVRThicknessCheckerCmd(feature); }),
     true);
