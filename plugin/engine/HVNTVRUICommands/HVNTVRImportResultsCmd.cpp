// Import Results: a thickness-checker exchange file of the standalone program shown on the part with the
// file's own colour band and analysis parameters; nothing is stored in the document.
#include <cstdio>
#include <filesystem>
#include <strings.h>

#include "HVNCTVRAnaTavrin.h"
#include "HVNTVRColorBand.h"
#include "HVNTVRColorBandDlg.h"
#include "HVNTVRColorManager.h"
#include "HVNTVRGeneralUtils.h"
#include "cadCommand.h"
#include "cadDialog.h"
#include "cadMsgCatalog.h"
#include "hvpexImpExp.h"

namespace {

// This name keys both the registration below and the lookup in FillParameters, so the two must
// stay the same.
constexpr const char* kParamsCatalog = "HVNTVRImportThicknessCheckerDlg";
// The colour-band block holds at most this many bands.
constexpr int kMaxBands = 10;

// The initializer runs during static initialization, so the method names are registered before a
// command object can ask for them. The constant itself carries no information.
const bool s_texts = [] {
    cadMsgCatalog::Register(kParamsCatalog, {{"Method.RayMethod", "Ray Method"},
                                             {"Method.SphereMethodDiameter", "Sphere Method (diameter)"},
                                             {"Method.SphereMethodContact", "Sphere Method (contact)"}});
    return true;
}();

// %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 0.1234567 gives
// "0.123457" and 1000000 gives "1e+06". The longest such text fits easily in the buffer.
std::string Format(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

// The command has two working states. The constructor shows the file dialog, whose OK runs Import
// as a transition condition. When Import succeeds, the model is displayed, the parameter dialog
// replaces the file dialog and the command stays in FileSelectedState. There the colour band can
// be changed repeatedly until the parameter dialog is closed. Dialog callbacks do no work of their
// own beyond Valuate, except for the chooser's OK, so the state decides what a button does.
class HVNTVRImportResultsCmd : public cadStateCommand {
public:
    HVNTVRImportResultsCmd()
        : cadStateCommand("HVNTVRImportResultsCmd"), m_fileDlg(cadDlgKind::Dialog, "HVNTVRImportResultsDlg"),
          m_params(cadDlgKind::Dialog, "HVNTVRImportThicknessCheckerDlg"),
          m_bandDlg([this] { Valuate("ColorBandDlgOK", "ColorBandDlgOK"); },
                    [this] { Valuate("ColorBandDlgCancel", "ColorBandDlgCancel"); }) {
        m_editor = m_fileDlg.Add(cadDlgKind::Editor, "EditorFile");
        cadDlgControl* browse = m_fileDlg.Add(cadDlgKind::PushButton, "PushButtonFileSelection");
        browse->onActivate = [this] { Valuate("SelectFile", "SelectFile"); };
        m_chooser = m_fileDlg.Add(cadDlgKind::FileDialog, "FileDialog");
        m_chooser->title = "Select File";
        m_chooser->choices = {"tvx files (*.tvx)"};
        m_chooser->selected = 0;
        m_chooser->visible = false;
        // The chosen path is copied to the editor because Import reads the editor and not the
        // chooser.
        m_chooser->onOk = [this] {
            m_editor->lines = m_chooser->lines;
            m_chooser->visible = false;
            m_fileDlg.okEnabled = true;
        };
        m_fileDlg.onOk = [this] { Valuate("ImportResultsDlgOK", "ImportResultsDlgOK"); };
        m_fileDlg.onCancel = [this] { Valuate("ImportResultsDlgCancel", "ImportResultsDlgCancel"); };
        // This copies the callback, so onCancel has to be assigned first; the same holds for
        // m_params below.
        m_fileDlg.onClose = m_fileDlg.onCancel;
        m_params.onCancel = [this] { Valuate("ThicknessCheckerDlgCancel", "ThicknessCheckerDlgCancel"); };
        m_params.onClose = m_params.onCancel;
        cadShowDialog(&m_fileDlg);
    }
    ~HVNTVRImportResultsCmd() override {
        cadHideDialog(&m_fileDlg);
        cadHideDialog(&m_params);
    }

    // The file dialog is already shown by the constructor. Only the parameter dialog has to come
    // back here, after Desactivate has hidden it.
    void Activate() override {
        cadStateCommand::Activate();
        if (GetState() == "FileSelectedState") cadShowDialog(&m_params);
    }
    void Desactivate() override { cadHideDialog(&m_params); }
    void Cancel() override { End(); }

    void BuildGraph() override {
        Agent* ok = AddAgent("ImportResultsDlgOK");
        Agent* cancel = AddAgent("ImportResultsDlgCancel");
        Agent* select = AddAgent("SelectFile");
        Agent* close = AddAgent("ThicknessCheckerDlgCancel");
        Agent* bandOk = AddAgent("ColorBandDlgOK");
        Agent* bandCancel = AddAgent("ColorBandDlgCancel");
        SetInitialState("FileSelectionState");
        // Import is the condition of this transition, not its action: when it returns false the
        // command stays in FileSelectionState and the user can choose another file.
        AddTransition(
            "FileSelectionState", "FileSelectedState", ok, [this] { return Import(); }, nullptr);
        AddTransition("FileSelectionState", "end", cancel, nullptr, [this] { End(); });
        AddTransition("FileSelectionState", "FileSelectionState", select, nullptr,
                      [this] { m_chooser->visible = true; });
        // A refused band leaves the dialog open with the user's values still in it.
        AddTransition("FileSelectedState", "FileSelectedState", bandOk, nullptr, [this] {
            if (ColorBandChanged()) m_bandDlg.Hide();
        });
        AddTransition("FileSelectedState", "FileSelectedState", bandCancel, nullptr,
                      [this] { m_bandDlg.Hide(); });
        AddTransition("FileSelectedState", "end", close, nullptr, [this] { End(); });
    }

private:
    // The checks run from the path to the contents, and each failure returns before any member has
    // changed. The members and dialogs are touched only once the band count has passed.
    bool Import() {
        const std::string path = m_editor->lines.empty() ? std::string() : m_editor->lines.front();
        std::error_code ec;
        // The error_code overload reports an unreadable path as false instead of throwing, so such
        // a path ends in the same message as a missing file.
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
            HVNTVRGeneralUtils::DisplayErrorMessage(17);
            return false;
        }
        // The length is tested first because size() - 4 would wrap around for a shorter path. The
        // comparison is case-sensitive, unlike the two header comparisons below.
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".tvx") != 0) {
            HVNTVRGeneralUtils::DisplayErrorMessage(13);
            return false;
        }
        std::string version, type;
        hvpexGetExchangeFileVersion(path.c_str(), version);
        if (strcasecmp(version.c_str(), "2.4") != 0) {
            HVNTVRGeneralUtils::DisplayErrorMessage(14);
            return false;
        }
        hvpexGetExchangeFileType(path.c_str(), type);
        if (strcasecmp(type.c_str(), "ThicknessChecker") != 0) {
            HVNTVRGeneralUtils::DisplayErrorMessage(12);
            return false;
        }
        // The engine stays local until the file is accepted; on an early return it is destroyed
        // here and m_engine keeps its value.
        auto engine = std::make_unique<HVNCTVRAnaTavrin>();
        hvpexImpExpData header;
        if (!cadSucceeded(engine->ImportLibrary(path.c_str(), header))) return false;
        const hvpexImpExpColorBand& block = header.tck->colorBand;
        // A band count the block cannot hold marks a damaged file.
        if (block.bandCount < 1 || block.bandCount > kMaxBands) {
            HVNTVRGeneralUtils::DisplayErrorMessage(15);
            return false;
        }
        m_engine = std::move(engine);
        cadHideDialog(&m_fileDlg);
        const int n = block.bandCount;
        // n bands have n + 1 bounds. With 5 bands, bounds[0] is the lower end and bounds[5] the
        // upper one, so the count check above must come before this index.
        m_colorBand.Set(block.bounds[0], block.bounds[n], n);
        m_colorBand.SetRange(block.bounds);
        m_colorMgr.InitializeColorMgr();
        m_colorMgr.SetIntervalsOnImport(n);
        // Only the first n entries are filled, at most 10 of the 15; the rest stay zero.
        unsigned long colors[15] = {};
        for (int i = 0; i < n; ++i)
            colors[i] = static_cast<unsigned long>(block.colors[i]);
        m_colorMgr.SetBandColor(colors);
        m_manipulators.clear();
        // The band and the colour manager must be complete before this call, since the display is
        // built from them.
        m_engine->DisplayModelOnImport(&m_colorBand, &m_colorMgr, this, m_manipulators);
        FillParameters(header);
        // Import runs while the state is still FileSelectionState, so Activate would not show this
        // dialog; it has to be shown here.
        cadShowDialog(&m_params);
        return true;
    }

    // Rows are added and never removed. That is enough because no transition leads back to
    // FileSelectionState, so a successful Import fills the dialog once.
    void FillParameters(const hvpexImpExpData& h) {
        auto row = [this](const char* title, const char* value, const std::string& text) {
            m_params.Add(cadDlgKind::Label, title);
            m_params.Add(cadDlgKind::Label, value)->lines = {text};
        };
        row("LabelPart", "LabelPartName", h.main.modelName);
        if (h.main.resolutionMode == 1) {
            row("LabelResolution", "LabelResVal", Format(h.main.resolution));
        } else {
            row("LabelStep", "LabelStepVal", Format(h.main.step));
            row("LabelSag", "LabelSagVal", Format(h.main.sag));
        }
        const bool ray = std::string(h.main.method) == "RayMethod";
        // The ray method is recognised by its name in the header. For other names the checker
        // block decides: 0 is the diameter variant, another value the contact variant.
        const char* key = ray                  ? "Method.RayMethod"
                          : h.tck->method == 0 ? "Method.SphereMethodDiameter"
                                               : "Method.SphereMethodContact";
        row("LabelMethod", "LabelMethodName", cadMsgCatalog::BuildMessage(kParamsCatalog, key, ""));
        // The edge option is shown for the sphere methods alone; with the ray method the label is
        // hidden and its value left blank, whatever the file says.
        const bool edges = h.tck->ignoreEdges && !ray;
        m_params.Add(cadDlgKind::Label, "LabelIgnoreThicknessAtEdges")->visible = edges;
        m_params.Add(cadDlgKind::Label, "LabelIgnoreVal")->lines = {edges ? std::string(h.tck->threshold)
                                                                          : ""};
        row("Labelunits", "Labelunitval", h.main.lengthUnit);
    }

    // This runs only in FileSelectedState, so m_engine is set. The entered limits are checked
    // against the model's own minimum and maximum, and nothing is altered when the check fails.
    // Otherwise the model is displayed again from the new range and count, without the file's
    // colours being passed in again.
    bool ColorBandChanged() {
        double m = 0.0, M = 0.0;
        m_engine->GetModelMin(m);
        m_engine->GetModelMax(M);
        int count = m_bandDlg.GetIntervals();
        const double f = m_bandDlg.GetMin(), g = m_bandDlg.GetMax();
        if (!m_bandDlg.Check(m, M, f, g, count)) return false;
        m_colorBand.Set(f, g, count);
        m_colorMgr.InitializeColorMgr();
        m_colorMgr.SetRange(f, g);
        m_colorMgr.SetIntervals(count);
        m_manipulators.clear();
        m_engine->DisplayModelOnImport(&m_colorBand, &m_colorMgr, this, m_manipulators);
        return true;
    }

    // End is reached from callbacks that belong to the member dialogs, so destruction is requested
    // for later: deleting the command at once would destroy the callback that is still running.
    void End() {
        cadHideDialog(&m_fileDlg);
        cadHideDialog(&m_params);
        m_bandDlg.Hide();
        RequestDelayedDestruction();
    }

    cadDlgControl m_fileDlg, m_params;
    cadDlgControl *m_editor = nullptr, *m_chooser = nullptr;
    HVNTVRColorBandDlg m_bandDlg;
    std::unique_ptr<HVNCTVRAnaTavrin> m_engine;
    HVNTVRColorManager m_colorMgr;
    HVNTVRColorBand m_colorBand;
    HVNITVRAnaTavrin::Manipulators m_manipulators;
};

[[maybe_unused]] static const bool s_registered =
    (cadRegisterCommand("HVNTVRImportResultsCmd", [] { return new HVNTVRImportResultsCmd; }), true);
