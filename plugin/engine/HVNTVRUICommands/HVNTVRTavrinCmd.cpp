// The main analysis command: the user picks bodies, faces or shape features of the part and the
// accuracy, then either hands the tessellated selection to the standalone program or keeps it as an
// analysis feature (made here, or the one being edited).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HVNCTVRAnaTavrin.h"
#include "HVNITVRDocument.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatTavrinFactory.h"
#include "HVNTVRGeneralUtils.h"
#include "HVNTVRMemUtils.h"
#include "cadCommand.h"
#include "cadDialog.h"
#include "cadDocument.h"
#include "cadMsgCatalog.h"
#include "cadPart.h"
#include "cadSession.h"
#include "tckItems.h"

namespace {

constexpr const char* kCmdCatalog = "HVNTVRTavrinCmd";
constexpr const char* kDlgCatalog = "HVNTVRTavrinDlg";
constexpr const char* kListCatalog = "HVNTVRTavrinListDlg";
// Indexed by Mode. The radio names, agent names and list titles below use the same order, so all
// of them must change together.
constexpr const char* kStates[3] = {"BodySelectionState", "FaceSelectionState", "FeatureSelectionState"};
// These values go beyond this command: they are written to the feature by SetSelectPartBodyFlag
// and read back by EditLoad. Renumbering them would change the meaning of features already stored.
enum Mode { kBodies = 0, kFaces = 1, kFeatures = 2 };

// An empty catalog answer counts as a missing text and gives the fallback.
std::string Text(const char* catalog, const char* key, const char* fallback) {
    std::string text = cadMsgCatalog::BuildMessage(catalog, key, "");
    return text.empty() ? fallback : text;
}

// An editor's or slider's typed text as a number (locale-independent); the value is kept when the
// text is none.
void ReadTyped(cadDlgControl* c) {
    if (c->lines.empty()) return;
    const std::string& t = c->lines.front();
    double v = 0.0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be a number: "12.5" sets the value to 12.5, while "12.5mm" stops before
    // the end and leaves the old value.
    if (r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty()) c->value = v;
    // The text is used up even when it was refused, so a later activation cannot read it again.
    c->lines.clear();
}

} // namespace

// Each selection mode has its own state and its own item list, and m_mode follows the state. Picks
// and removals change the item list, and Refill then rebuilds the list dialog, the summary and the
// OK button from it. OK takes one of three ways: hand the selection to the standalone program,
// fill the feature made when the separate-application box was unchecked, or update the feature
// being edited.
class HVNTVRTavrinCmd : public cadStateCommand {
public:
    // The dialogs must be built before EditLoad, which writes into their controls. An object that
    // does not offer the analysis feature interface is ignored, and the command then starts as for
    // a new analysis.
    explicit HVNTVRTavrinCmd(cadBaseUnknown* feature)
        : cadStateCommand("HVNTVRTavrinCmd"), m_dlg(cadDlgKind::Dialog, "HVNTVRTavrinDlg"),
          m_listDlg(cadDlgKind::Dialog, "HVNTVRTavrinListDlg") {
        BuildDialogs();
        if (cadSpecObject_var f(feature); f && HVNITVRFeatTavrin_var(feature)) {
            m_edit = true;
            m_feature = f;
            m_container = Container();
            EditLoad();
        }
    }
    ~HVNTVRTavrinCmd() override {
        cadHideDialog(&m_dlg);
        cadHideDialog(&m_listDlg);
        if (m_notify) cadHideDialog(m_notify.get());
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

    // The three states get the same set of transitions, nine each. A pick or list agent is wired
    // only into the state of its own mode, so a face pick does nothing while bodies are being
    // selected.
    void BuildGraph() override {
        Agent* pick[3] = {AddAgent("BodyEntityAgent", {"CATIMechanicalTool"}), AddAgent("FaceEntityAgent"),
                          AddAgent("FeatureEntityAgent")};
        Agent* list[3] = {AddAgent("BodySelListAgent"), AddAgent("FaceSelListAgent"),
                          AddAgent("FeatureSelListAgent")};
        Agent* radio[3] = {AddAgent("BodyRadioAgent"), AddAgent("FaceRadioAgent"),
                           AddAgent("FeatureRadioAgent")};
        Agent* showList = AddAgent("PushButtonAgent");
        Agent* remove = AddAgent("RemovePushButtonAgent");
        Agent* sepAppl = AddAgent("CheckSeparateAppAgent");
        Agent* ok = AddAgent("TavrinDlgOK");
        Agent* cancel = AddAgent("TavrinDlgCANCEL");
        SetInitialState(kStates[kBodies]);
        for (int mode = 0; mode < 3; ++mode) {
            const char* state = kStates[mode];
            AddTransition(state, state, pick[mode], nullptr, [this, mode, agent = pick[mode]] {
                Toggle(mode, agent->value, agent->object.get());
            });
            // An activation that leaves no line selected is dropped here.
            AddTransition(
                state, state, list[mode], [this] { return m_list->selected >= 0; },
                [this] { HighlightSelected(); });
            AddTransition(state, state, showList, nullptr, [this] { cadShowDialog(&m_listDlg); });
            AddTransition(state, state, remove, nullptr, [this] { RemoveSelected(); });
            AddTransition(state, state, sepAppl, nullptr, [this] { SeparateApplicationChanged(); });
            for (int target = 0; target < 3; ++target) {
                if (target == mode) continue;
                // Only a radio button that has just been switched on changes the state; activating
                // one that ends up unchecked is refused.
                AddTransition(
                    state, kStates[target], radio[target],
                    [this, target] { return m_radio[target]->checked; },
                    [this, target] { SwitchMode(target); });
            }
            // OkProcedure does the work as the condition, so a failed check or hand-over returns
            // false and the dialogs stay open with the selection intact.
            AddTransition(
                state, "end", ok, [this] { return OkProcedure(); }, [this] { End(); });
            AddTransition(state, "end", cancel, nullptr, [this] {
                CancelAction();
                End();
            });
        }
        // EditLoad has already set m_mode from the feature in the constructor, so the start state
        // must match it; otherwise the first picks would go to the wrong list.
        if (m_edit) SetInitialState(kStates[m_mode]);
        // The size has to be known before step and sag are computed. The constructor worked them
        // out with a size of 0, so they are redone here, but only in resolution mode: in
        // step-and-sag mode the values loaded from an edited feature must survive.
        ComputeModelSize();
        if (m_radioRes->checked) RecomputeStepSag();
        cadHideDialog(&m_listDlg);
        ApplyOkRule();
    }

private:
    // The dialogs in their state at start.
    void BuildDialogs() {
        // Makes a callback that raises the named agent with its own name as value. The pointer is
        // captured as it is, so the name must be a string literal or otherwise outlive the dialog.
        auto fire = [this](const char* agent) { return [this, agent] { Valuate(agent, agent); }; };
        m_dlg.title = Text(kDlgCatalog, "Title", "Tavrin");
        cadDlgControl* frame = m_dlg.Add(cadDlgKind::Frame, "FrmSelectBodyOrFace");
        m_summary = frame->Add(cadDlgKind::SelectorList, "SelectorListEntity");
        m_summary->readOnly = true;
        const char* radios[3] = {"RadioSelectBody", "RadioSelectFace", "RadioSelectFeature"};
        const char* radioAgents[3] = {"BodyRadioAgent", "FaceRadioAgent", "FeatureRadioAgent"};
        for (int i = 0; i < 3; ++i) {
            m_radio[i] = frame->Add(cadDlgKind::RadioButton, radios[i]);
            // The other buttons are unchecked before the agent is raised, because the transition
            // conditions read the checked flags.
            m_radio[i]->onActivate = [this, i, agent = radioAgents[i]] {
                // Radio buttons of one frame: checking one unchecks the others.
                if (m_radio[i]->checked)
                    for (int j = 0; j < 3; ++j)
                        m_radio[j]->checked = j == i;
                Valuate(agent, agent);
            };
        }
        m_radio[kBodies]->checked = true;
        frame->Add(cadDlgKind::PushButton, "PushButtonList")->onActivate = fire("PushButtonAgent");
        cadDlgControl* accuracy = m_dlg.Add(cadDlgKind::Frame, "Resolution");
        m_radioRes = accuracy->Add(cadDlgKind::RadioButton, "RadioRes");
        m_radioRes->checked = true;
        m_slider = accuracy->Add(cadDlgKind::Slider, "ResolutionSlider");
        m_slider->minimum = 0.0;
        m_slider->maximum = 100.0;
        m_slider->step = 1.0;
        m_slider->value = 50.0;
        m_slider->onActivate = [this] {
            ReadTyped(m_slider);
            RecomputeStepSag();
        };
        accuracy->Add(cadDlgKind::Label, "LbDummy")->visible = false;
        m_radioSS = accuracy->Add(cadDlgKind::RadioButton, "RadioSS");
        m_radioRes->onActivate = [this] { AccuracyMode(m_radioRes->checked); };
        // Each of the two buttons passes the mode that its own state implies: checking this one
        // means resolution mode is off, hence the negation.
        m_radioSS->onActivate = [this] { AccuracyMode(!m_radioSS->checked); };
        accuracy->Add(cadDlgKind::Label, "LblStep");
        m_step = accuracy->Add(cadDlgKind::LengthEditor, "Step");
        m_step->step = 0.1;
        accuracy->Add(cadDlgKind::Label, "LblSag");
        m_sag = accuracy->Add(cadDlgKind::LengthEditor, "Sag");
        m_sag->value = 0.001;
        m_sag->step = 0.01;
        // This maximum is only a coarse limit for the editors. The limits that depend on the model
        // are applied by CheckStepSag at OK.
        for (cadDlgControl* e : {m_step, m_sag}) {
            e->maximum = 1e6;
            e->onActivate = [e] { ReadTyped(e); };
        }
        // Called only now because it writes to the step and sag editors, which must exist. It also
        // replaces the sag value set above by the one computed from the slider.
        AccuracyMode(true);
        m_sepAppl = m_dlg.Add(cadDlgKind::CheckButton, "CkbSepAppl");
        // Handing over is the default, so no feature is put in the document until the user clears
        // this box.
        m_sepAppl->checked = true;
        m_sepAppl->onActivate = fire("CheckSeparateAppAgent");
        m_dlg.onOk = fire("TavrinDlgOK");
        m_dlg.onCancel = fire("TavrinDlgCANCEL");
        m_dlg.onClose = m_dlg.onCancel;

        cadDlgControl* listFrame = m_listDlg.Add(cadDlgKind::Frame, "FrmSelectorList");
        m_list = listFrame->Add(cadDlgKind::SelectorList, "SelectorList");
        // The agent is chosen by the mode at the time of the click, since one list control serves
        // all three states.
        m_list->onActivate = [this] {
            m_remove->enabled = m_list->selected >= 0;
            const char* agents[3] = {"BodySelListAgent", "FaceSelListAgent", "FeatureSelListAgent"};
            Valuate(agents[m_mode], agents[m_mode]);
        };
        m_remove = m_listDlg.Add(cadDlgKind::PushButton, "Remove");
        m_remove->enabled = false;
        m_remove->onActivate = fire("RemovePushButtonAgent");
        // All three ways of leaving the list dialog merely hide it; removals made in it are not
        // undone.
        m_listDlg.onOk = m_listDlg.onCancel = m_listDlg.onClose = [this] { cadHideDialog(&m_listDlg); };
        TitleList();
        UpdateSummary();
    }

    // Resolution mode: the slider sets step and sag; step-and-sag mode: the editors do.
    void AccuracyMode(bool resolution) {
        m_radioRes->checked = resolution;
        m_radioSS->checked = !resolution;
        m_slider->enabled = resolution;
        m_step->enabled = m_sag->enabled = !resolution;
        if (resolution) RecomputeStepSag();
    }
    // Overwrites whatever the step and sag editors hold, so values that must be kept have to be
    // written after this call.
    void RecomputeStepSag() {
        HVNTVRGeneralUtils::ComputeStepSagValue(static_cast<float>(m_slider->value), m_modelSize,
                                                m_step->value, m_sag->value);
    }
    // The largest bounding-box side over the part's solid bodies that are not empty.
    void ComputeModelSize() {
        // Without a solid that is not empty the size stays 0.
        m_modelSize = 0.0;
        std::vector<cadBody*> bodies;
        HVNTVRGeneralUtils::GetBodyList(bodies);
        for (cadBody* b : bodies) {
            auto solid = HVNTVRGeneralUtils::GetBodyFromRequest(b);
            if (!HVNTVRGeneralUtils::IsBodyEmpty(solid.get()))
                m_modelSize = std::max(m_modelSize, HVNTVRGeneralUtils::GetBoundingBoxMaxLength(solid.get()));
        }
    }

    void TitleList() {
        const char* keys[3] = {"PartBodies.BodyTitle", "PartBodies.FaceTitle", "PartBodies.FeatureTitle"};
        m_listDlg.title = Text(kListCatalog, keys[m_mode], "Part Bodies/Faces/Features");
    }
    // The item list of the given mode is the source of truth for counts and names; the dialog's
    // lines are only a copy of it.
    int Count(int mode) const {
        return mode == kBodies  ? static_cast<int>(m_bodyItems.size())
               : mode == kFaces ? static_cast<int>(m_faceItems.size())
                                : static_cast<int>(m_featureItems.size());
    }
    std::string ItemName(int mode, size_t i) const {
        return mode == kBodies  ? m_bodyItems[i]->name
               : mode == kFaces ? m_faceItems[i]->name
                                : m_featureItems[i]->name;
    }
    // The list dialog's lines and the summary from the current mode's items.
    void Refill() {
        // Line i of the list must always be item i, because RemoveSelected and HighlightSelected
        // use the line number as an index. Every change to the items therefore ends here.
        m_list->choices.clear();
        for (int i = 0; i < Count(m_mode); ++i)
            m_list->choices.push_back(ItemName(m_mode, static_cast<size_t>(i)));
        if (m_list->selected >= static_cast<int>(m_list->choices.size())) m_list->selected = -1;
        m_remove->enabled = m_list->selected >= 0;
        UpdateSummary();
        ApplyOkRule();
    }
    // Shows a fixed text for no item, the name for a single one and a count for more, for example
    // "3 elements" with the fallback text.
    void UpdateSummary() {
        const size_t n = m_list->choices.size();
        std::string text;
        if (n == 0) {
            text = Text(kDlgCatalog, "Text.NoSelection", "No Selection");
        } else if (n == 1) {
            text = m_list->choices.front();
        } else {
            char count[16];
            std::snprintf(count, sizeof count, "%d", static_cast<int>(n));
            text = count + Text(kListCatalog, "Partbodies.Editor001.DisplayTitle", " elements");
        }
        m_summary->choices = {text};
    }
    // Reads the list's lines and not the items, so it has to run after they have been rebuilt.
    void ApplyOkRule() { m_dlg.okEnabled = !m_list->choices.empty(); }

    // A pick in the viewer or tree: a body (the object), a face "ALIAS.FaceN" or a shape feature (the
    // value names them). Listed items go, new ones come.
    void Toggle(int mode, const std::string& value, cadBaseUnknown* object) {
        if (mode == kBodies) {
            // A pick that is not a body, or that brings no object, is ignored without a message.
            auto* body = dynamic_cast<cadBody*>(object);
            if (!body) return;
            for (size_t i = 0; i < m_bodyItems.size(); ++i)
                if (m_bodyItems[i]->body.get() == body) {
                    // The highlight is removed before the item is erased, as the body is then no
                    // longer listed.
                    HVNTVRGeneralUtils::DeHighLightSelection(body);
                    m_bodyItems.erase(m_bodyItems.begin() + static_cast<long>(i));
                    return Refill();
                }
            if (!HVNTVRGeneralUtils::GetBody(body, m_bodyItems)) return;
            HVNTVRGeneralUtils::HighlightSelection(body, 0);
        } else if (mode == kFaces) {
            m_facePicked = true;
            const cadFace* face = PickedFace(value);
            if (!face) {
                HVNTVRGeneralUtils::DisplayErrorMessage(9);
                return;
            }
            // Picking the same face a second time takes it out again; faces are matched by
            // address, not by name.
            for (size_t i = 0; i < m_faceItems.size(); ++i)
                if (m_faceItems[i]->face == face) {
                    m_faceItems.erase(m_faceItems.begin() + static_cast<long>(i));
                    return Refill();
                }
            if (!HVNTVRGeneralUtils::GetFace(m_faceItems, face)) return;
        } else {
            for (size_t i = 0; i < m_featureItems.size(); ++i)
                if (m_featureItems[i]->name == value) {
                    m_featureItems.erase(m_featureItems.begin() + static_cast<long>(i));
                    return Refill();
                }
            if (!HVNTVRGeneralUtils::GetFeature(m_featureItems, value)) return;
        }
        // The new item was appended, so it is the last line. It is selected before Refill, which
        // then finds the index valid and enables Remove.
        m_list->selected = Count(mode) - 1;
        Refill();
    }
    // The face "ALIAS.FaceN" of a solid body of the part; null when there is none such.
    static const cadFace* PickedFace(const std::string& name) {
        // The last ".Face" is used, so an alias may contain that text itself. "Body.1.Face3"
        // splits into the alias "Body.1" and the number 3.
        const size_t dot = name.rfind(".Face");
        cadPart* part = HVNTVRGeneralUtils::GetPrtPart();
        if (dot == std::string::npos || !part) return nullptr;
        cadBody* body = part->FindBody(name.substr(0, dot));
        int number = 0;
        // 5 is the length of ".Face". The search result is tested above, before it is used as an
        // offset here.
        const char* digits = name.c_str() + dot + 5;
        auto r = std::from_chars(digits, name.c_str() + name.size(), number);
        // The number must run to the end of the name: "Face3x" is refused. Reading *r.ptr is valid
        // at the end too, because c_str() is null-terminated.
        if (!body || r.ec != std::errc() || *r.ptr != '\0') return nullptr;
        auto solid = HVNTVRGeneralUtils::GetBodyFromRequest(body);
        // The emptiness test comes first, so the face count is asked only of a solid that passed
        // it. Face numbers in names start at 1 while GetFace starts at 0, so Face3 becomes index
        // 2.
        if (HVNTVRGeneralUtils::IsBodyEmpty(solid.get()) || number < 1 || number > solid->GetFaceCount())
            return nullptr;
        return &solid->GetFace(number - 1);
    }

    // The old highlight is cleared in every mode, but only bodies get a new one; in the face and
    // feature modes a click on a line just clears it.
    void HighlightSelected() {
        HVNTVRGeneralUtils::DeHighLightSelection();
        if (m_mode == kBodies && m_list->selected >= 0 && m_list->selected < Count(kBodies))
            HVNTVRGeneralUtils::HighlightSelection(
                m_bodyItems[static_cast<size_t>(m_list->selected)]->body.get(), 1);
    }

    void RemoveSelected() {
        const int line = m_list->selected;
        // The line is checked against the items as well, since it is about to index them.
        if (line < 0 || line >= Count(m_mode)) return;
        const auto at = static_cast<size_t>(line);
        if (m_mode == kBodies) {
            HVNTVRGeneralUtils::DeHighLightSelection(m_bodyItems[at]->body.get());
            m_bodyItems.erase(m_bodyItems.begin() + line);
        } else if (m_mode == kFaces) {
            m_faceItems.erase(m_faceItems.begin() + line);
        } else {
            m_featureItems.erase(m_featureItems.begin() + line);
        }
        // The next item has moved up to this line number. Clearing the selection prevents a second
        // click on Remove from deleting it unasked.
        m_list->selected = -1;
        Refill();
    }

    // Body links are stored in every mode, also beside faces and features. Stored bodies therefore
    // count as a body selection only when neither faces nor features were loaded.
    bool HoldsStored(int mode) const {
        if (mode == kBodies)
            return m_storedFaces.empty() && m_storedFeatures.empty() && !m_storedBodies.empty();
        return !(mode == kFaces ? m_storedFaces : m_storedFeatures).empty();
    }
    void ClearMode(int mode) {
        if (mode == kBodies) m_bodyItems.clear();
        if (mode == kFaces) m_faceItems.clear();
        if (mode == kFeatures) m_featureItems.clear();
    }

    // Changes the mode and decides which items survive. It is also called with the current mode by
    // SeparateApplicationChanged, in which case the selection is meant to stay.
    void SwitchMode(int target) {
        const int left = m_mode;
        bool skip = false;
        // The request to keep the lists is honoured only if the other two modes are empty, and is
        // used up only then. With two faces listed and no bodies or features, a call for the face
        // mode clears nothing.
        if (m_skipClearOnce) {
            skip = true;
            for (int other = 0; other < 3; ++other)
                if (other != target && Count(other) > 0) skip = false;
            if (skip) m_skipClearOnce = false;
        }
        // Set before TitleList and Refill, which both work on the current mode; the previous mode
        // was saved above because its items may have to be cleared.
        m_mode = target;
        if (!skip) {
            m_list->choices.clear();
            m_list->selected = -1;
            // Going back to the mode the edited feature was stored with brings its stored
            // selection back, even if the user had cleared it by switching away. For another mode
            // the items of the other two lists are dropped.
            if (m_edit && HoldsStored(target)) {
                ClearMode(left);
                FillFromStored(target);
            } else {
                HVNTVRGeneralUtils::DeHighLightSelection();
                for (int other = 0; other < 3; ++other)
                    if (other != target) ClearMode(other);
            }
        }
        TitleList();
        Refill();
    }

    void FillFromStored(int mode) {
        // Cleared first so that loading again does not list items twice.
        ClearMode(mode);
        cadPart* part = HVNTVRGeneralUtils::GetPrtPart();
        if (!part) return;
        if (mode == kBodies) {
            for (const cadSpecLink& l : m_storedBodies)
                HVNTVRGeneralUtils::GetBody(part->ResolveBody(l), m_bodyItems);
        } else if (mode == kFaces) {
            for (const cadSpecLink& l : m_storedFaces) {
                const cadFace* face = part->ResolveFace(l);
                if (!face) break;
                HVNTVRGeneralUtils::GetFace(m_faceItems, face);
            }
        } else {
            for (const cadSpecLink& l : m_storedFeatures)
                HVNTVRGeneralUtils::GetFeature(m_featureItems, cadPart::FeatureName(l));
        }
    }

    // Everything is read from the feature before a control is touched. If a getter fails, the
    // dialog keeps its start values.
    void EditLoad() {
        HVNITVRFeatTavrin_var f(m_feature.get());
        int mode = 0;
        unsigned char accuracy = 0;
        double resolution = 0.0, step = 0.0, sag = 0.0;
        if (!cadSucceeded(f->GetPartBodies(m_storedBodies)) || !cadSucceeded(f->GetSelectPartBodyFlag(mode)))
            return;
        if (mode == kFaces && !cadSucceeded(f->GetFaces(m_storedFaces))) return;
        if (mode == kFeatures && !cadSucceeded(f->GetFeatures(m_storedFeatures))) return;
        if (!cadSucceeded(f->GetAccuracyControlFlag(accuracy)) ||
            !cadSucceeded(f->GetResolution(resolution)) || !cadSucceeded(f->GetStepValue(step)) ||
            !cadSucceeded(f->GetSagValue(sag)))
            return;
        // A stored mode outside 0 to 2 falls back to bodies, since m_mode indexes arrays of three.
        m_mode = mode >= kBodies && mode <= kFeatures ? mode : kBodies;
        for (int i = 0; i < 3; ++i)
            m_radio[i]->checked = i == m_mode;
        FillFromStored(m_mode);
        m_slider->value = resolution;
        // The order matters here. In resolution mode this call recomputes step and sag, so the
        // slider value must be set before it and the stored step and sag after it, or they would
        // be overwritten.
        AccuracyMode(accuracy == 1);
        m_step->value = step;
        m_sag->value = sag;
        // An edited analysis goes back into its feature, so handing over is switched off and
        // cannot be chosen.
        m_sepAppl->checked = false;
        m_sepAppl->enabled = false;
        TitleList();
        Refill();
    }

    cadPtr<cadBaseUnknown> Container() {
        HVNITVRDocument_var doc(HVNTVRGeneralUtils::GetCurrentDocument());
        cadBaseUnknown* out = nullptr;
        if (!doc || !cadSucceeded(doc->GetContainer(out, 1)) || !out) return {};
        cadPtr<cadBaseUnknown> container(out);
        // GetContainer hands out a reference of its own. It is given back only once the smart
        // pointer holds the object, so the object stays alive in between.
        out->Release();
        return container;
    }

    // Clearing the box puts a new feature into the document at once, before OK; checking it again
    // takes that feature out. The selection is kept in both directions.
    void SeparateApplicationChanged() {
        if (m_sepAppl->checked) {
            RemoveNewFeature();
            m_facePicked = false;
            m_skipClearOnce = true;
            SwitchMode(m_mode); // re-entered: the lists stay unless another mode holds items

        } else if (!m_edit && !m_newFeature) {
            m_facePicked = false;
            // The container is kept in a member because RemoveNewFeature and OkProcedure need the
            // same one to find the factory.
            m_container = Container();
            HVNITVRFeatTavrinFactory_var factory(m_container.get());
            cadSpecObject* made = nullptr;
            cadSpecObject_var root;
            if (!factory || !cadSucceeded(factory->CreateFeatTavrin(made, root)) || !made) return;
            m_newFeature = cadSpecObject_var(made);
            made->Release();
            // m_feature is what OK writes to, while m_newFeature marks the object as made here and
            // still removable. An edited feature is only in m_feature, which is why
            // RemoveNewFeature can never delete it.
            m_feature = m_newFeature;
            if (root) HVNTVRGeneralUtils::RedrawRootChildren(root.get());
        }
    }

    // Takes the feature this command made out of the document again.
    void RemoveNewFeature() {
        if (!m_newFeature) return;
        // The feature leaves the root first and is removed afterwards, while it is still a valid
        // object to pass to the factory.
        if (HVNITVRFeatTavrinFactory_var factory(m_container.get()); factory)
            factory->RemoveFromRoot(m_newFeature.get());
        m_newFeature->Remove(0);
        // Both references are dropped, so neither a later cancel nor OK can reach the removed
        // feature, and clearing the box again makes a new one.
        m_newFeature = {};
        m_feature = {};
    }

    // The box is created at the first message and reused. Lines accumulate, so one check can
    // report several failures in a single box; CheckStepSag empties it at the start.
    void Notify(const std::string& text) {
        if (!m_notify) {
            m_notify = std::make_unique<cadDlgControl>(cadDlgKind::Notify, "TavrinNotify");
            m_notify->title = Text(kCmdCatalog, "FailureMessage.MsgBoxTitle", "Tavrin");
            m_notify->onOk = m_notify->onClose = [this] { cadHideDialog(m_notify.get()); };
        }
        m_notify->lines.push_back(text);
        cadShowDialog(m_notify.get());
    }

    // Step and sag against the model size; every failure is told.
    bool CheckStepSag() {
        if (m_notify) m_notify->lines.clear();
        const double step = m_step->value, sag = m_sag->value, L = m_modelSize;
        bool ok = true;
        // The bounds themselves pass, whatever the rounding of the products.
        constexpr double kTol = 1e-9;
        // The step limits scale with the model: for a largest side of 200 the step may lie between
        // 0.2 and 20.
        if (step < 0.001 * L - kTol) {
            Notify(
                Text(kCmdCatalog, "FailureMessage.StepValueTooLow",
                     "Step Value Entered is Low. 0.1% of model bounding box is allowed for minimum value"));
            ok = false;
        }
        if (step > 0.1 * L + kTol) {
            Notify(
                Text(kCmdCatalog, "FailureMessage.StepValueTooHigh",
                     "Step Value Entered is High. 10% of model bounding box is allowed for maximum value"));
            ok = false;
        }
        // The sag limits are absolute and do not depend on the model size. All three tests run
        // even after a failure, so the user sees every message at once.
        if (sag < 0.01 - kTol || sag > 1.0 + kTol) {
            Notify(Text(kCmdCatalog, "FailureMessage.InvalidSagValue",
                        "Sag Value should be between 0.01 mm and 1.0 mm"));
            ok = false;
        }
        return ok;
    }

    // The bodies of the selection, each once in order of first appearance.
    std::vector<cadBody*> GatherBodies() const {
        // Three faces on two bodies give two bodies here. The order is kept because Changed
        // compares the result with the stored links position by position.
        std::vector<cadBody*> bodies;
        auto add = [&bodies](cadBody* b) {
            if (b && std::find(bodies.begin(), bodies.end(), b) == bodies.end()) bodies.push_back(b);
        };
        if (m_mode == kBodies)
            for (const auto& i : m_bodyItems)
                add(i->body.get());
        if (m_mode == kFaces)
            for (const auto& i : m_faceItems)
                add(i->bodyFeature.get());
        if (m_mode == kFeatures)
            for (const auto& i : m_featureItems)
                add(i->bodyFeature.get());
        return bodies;
    }

    // The result decides whether the command ends: false keeps the dialog open, true leads to End.
    bool OkProcedure() {
        // In resolution mode step and sag are computed and not typed, so they are not checked.
        if (m_radioSS->checked && !CheckStepSag()) return false;
        double resolution = m_slider->value, step = m_step->value, sag = m_sag->value;
        unsigned char resMode = m_radioRes->checked ? 1 : 0;
        int mode = m_mode;
        std::vector<cadBody*> bodies = GatherBodies();
        if (bodies.empty()) return false;
        for (auto& i : m_faceItems)
            i->flag1 = 1;
        for (auto& i : m_featureItems)
            i->flag1 = 1;
        // This way writes to no feature; the two ways below work on m_feature, which is new or
        // being edited.
        if (m_sepAppl->checked) return HandOver(bodies, mode, resMode, resolution, step, sag);
        HVNITVRFeatTavrin_var f(m_feature.get());
        if (!f) return true;
        HRESULT rc = S_OK;
        if (m_edit) {
            // Unchanged inputs end the command without rewriting or updating the feature.
            if (!Changed(bodies, resMode, resolution, step, sag)) return true;
            rc = StoreInto(f.get(), bodies, resMode, resolution, step, sag);
        } else {
            std::string geom;
            // Only a new feature gets a geometry file name here; when editing, StoreInto leaves
            // the name alone.
            HVNTVRGeneralUtils::CreateGeomFileName(geom);
            HVNITVRFeatTavrinFactory_var factory(m_container.get());
            rc = factory ? factory->SetFeatTavrinData(geom, bodies, m_faceItems, m_featureItems, mode,
                                                      resMode, resolution, step, sag, f.get())
                         : E_FAIL;
        }
        if (cadSucceeded(rc)) {
            // The update and the redraws follow only when the data was stored successfully.
            m_feature->Update();
            HVNTVRGeneralUtils::RedrawFatherForNavigate(m_feature.get());
            HVNTVRGeneralUtils::RedrawRootChildren(HVNTVRGeneralUtils::GetRootOf(m_container.get()).get());
        }
        // From here on the feature belongs to the document: with the marker empty,
        // RemoveNewFeature does nothing. m_feature still refers to it.
        m_newFeature = {}; // kept
        return true;
    }

    // Runs tessellation, memory check and launch in this order, and each failure stops the
    // sequence. The engine lives only for this call.
    bool HandOver(std::vector<cadBody*>& bodies, int mode, unsigned char resMode, double resolution,
                  double step, double sag) {
        std::string geom;
        HVNTVRGeneralUtils::CreateGeomFileName(geom);
        HVNCTVRAnaTavrin engine;
        if (!cadSucceeded(engine.Tessellate(geom, bodies, m_faceItems, m_featureItems, mode, resMode,
                                            resolution, step, sag)))
            return false;
        if (!cadSucceeded(HVNTVRMemUtils::CheckMemoryStatus(geom, "", 1))) {
            std::error_code ec;
            // The geometry file is of no use if the launch is given up, so it is deleted. The
            // error_code overload does not throw, and a failed deletion does not change the
            // result.
            std::filesystem::remove(geom, ec);
            return false;
        }
        return cadSucceeded(engine.LaunchTavrin(geom, "", 0));
    }

    // Whether the gathered inputs differ from what the edited feature holds; a getter that fails counts
    // as equal.
    bool Changed(const std::vector<cadBody*>& bodies, unsigned char resMode, double resolution, double step,
                 double sag) {
        HVNITVRFeatTavrin_var f(m_feature.get());
        cadPart* part = HVNTVRGeneralUtils::GetPrtPart();
        std::vector<cadSpecLink> links;
        if (cadSucceeded(f->GetPartBodies(links))) {
            // The count is compared first, which keeps the index below within both lists. Order
            // counts as well: stored A, B against gathered B, A is a change.
            if (links.size() != bodies.size()) return true;
            for (size_t i = 0; i < links.size(); ++i)
                if (part->ResolveBody(links[i]) != bodies[i]) return true;
        }
        int mode = 0;
        // The mode is compared before faces and features, as their lists are only comparable
        // within the same mode.
        if (cadSucceeded(f->GetSelectPartBodyFlag(mode)) && mode != m_mode) return true;
        if (m_mode == kFaces && cadSucceeded(f->GetFaces(links))) {
            if (links.size() != m_faceItems.size()) return true;
            for (size_t i = 0; i < links.size(); ++i)
                if (part->ResolveFace(links[i]) != m_faceItems[i]->face) return true;
        }
        if (m_mode == kFeatures && cadSucceeded(f->GetFeatures(links))) {
            if (links.size() != m_featureItems.size()) return true;
            for (size_t i = 0; i < links.size(); ++i)
                if (cadPart::FeatureName(links[i]) != m_featureItems[i]->name) return true;
        }
        unsigned char flag = 0;
        if (cadSucceeded(f->GetAccuracyControlFlag(flag)) && flag != resMode) return true;
        double v = 0.0;
        // Only the inputs of the active accuracy mode count. With resolution on, step and sag
        // merely follow from it; with step and sag on, the slider is ignored. Exact comparison
        // works because untouched values are the ones loaded from the feature.
        if (resMode == 1) return cadSucceeded(f->GetResolution(v)) && v != resolution;
        if (cadSucceeded(f->GetStepValue(v)) && v != step) return true;
        return cadSucceeded(f->GetSagValue(v)) && v != sag;
    }

    HRESULT StoreInto(HVNITVRFeatTavrin* f, const std::vector<cadBody*>& bodies, unsigned char resMode,
                      double resolution, double step, double sag) {
        cadPart* part = HVNTVRGeneralUtils::GetPrtPart();
        if (!part) return E_FAIL;
        // The old links must go before the new ones are written. The bodies are cleared in every
        // mode, and the faces or features in addition when that mode is active.
        f->RemoveAll(0);
        if (m_mode != kBodies) f->RemoveAll(m_mode);
        // Bodies are stored with faces and features too. HoldsStored relies on this when it
        // decides what kind of selection a feature holds.
        for (cadBody* b : bodies)
            f->SetPartBody(part->LinkTo(b), 0);
        if (m_mode == kFaces)
            for (const auto& i : m_faceItems)
                f->SetFace(part->LinkToFace(i->bodyFeature.get(), i->face->index), 0);
        if (m_mode == kFeatures)
            for (const auto& i : m_featureItems)
                f->SetFeature(part->LinkToFeature(i->bodyFeature.get(), i->name), 0);
        f->SetSelectPartBodyFlag(m_mode);
        f->SetAccuracyControlFlag(resMode);
        f->SetResolution(resolution);
        f->SetStepValue(step);
        return f->SetSagValue(sag);
    }

    // A feature made by this command is taken out of the document again; an edited one stays as it
    // was stored, since edits are written only at OK.
    void CancelAction() {
        if (!m_edit) RemoveNewFeature();
        cadStateCommand::Cancel();
    }

    void End() {
        cadHideDialog(&m_dlg);
        cadHideDialog(&m_listDlg);
        if (m_notify) cadHideDialog(m_notify.get());
        // Highlights belong to the viewer and would otherwise outlast the command.
        HVNTVRGeneralUtils::DeHighLightSelection();
        RequestDelayedDestruction();
    }

    cadDlgControl m_dlg, m_listDlg;
    std::unique_ptr<cadDlgControl> m_notify;
    // These point to controls inside m_dlg and m_listDlg, obtained from Add in BuildDialogs. They
    // are not deleted here and are valid only as long as the two dialogs.
    cadDlgControl *m_summary = nullptr, *m_radio[3] = {}, *m_radioRes = nullptr, *m_slider = nullptr,
                  *m_radioSS = nullptr, *m_step = nullptr, *m_sag = nullptr, *m_sepAppl = nullptr,
                  *m_list = nullptr, *m_remove = nullptr;
    cadSpecObject_var m_feature, m_newFeature;
    cadPtr<cadBaseUnknown> m_container;
    tckBodyItems m_bodyItems;
    tckFaceItems m_faceItems;
    tckFeatureItems m_featureItems;
    // The selection as read from the edited feature. User changes go to the item lists instead, so
    // these links can restore the original selection in SwitchMode.
    std::vector<cadSpecLink> m_storedBodies, m_storedFaces, m_storedFeatures;
    int m_mode = kBodies;
    // m_skipClearOnce is a one-time request from SeparateApplicationChanged to SwitchMode to leave
    // the lists alone.
    bool m_edit = false, m_skipClearOnce = false, m_facePicked = false;
    // Stays 0 until BuildGraph calls ComputeModelSize; both the computed step and sag and the step
    // limits depend on it.
    double m_modelSize = 0.0;
};

// This command is registered with a creator that receives an object, which may be the feature to
// edit; the constructor decides whether it is one.
[[maybe_unused]] static const bool s_registered =
    (cadRegisterCommand("HVNTVRTavrinCmd",
                        [](cadBaseUnknown* feature) { return new HVNTVRTavrinCmd(feature); }),
     true);
