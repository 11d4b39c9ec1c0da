// The About box: the product's logo and its release information, filled once per command.
#include "cadCommand.h"
#include "cadDialog.h"
#include "cadMsgCatalog.h"

namespace {

// Runs while the program loads, so the texts are in the catalogue before a command asks for them;
// the bool exists only to trigger the call.
const bool s_texts = [] {
    cadMsgCatalog::Register("HVNTVRAboutCmd",
                            {{"Title", "About Tavrin"}, {"TavrinVersion", "Tavrin Version "}});
    return true;
}();

} // namespace

class HVNTVRAboutCmd : public cadCommand {
public:
    HVNTVRAboutCmd() : cadCommand("HVNTVRAboutCmd"), m_dialog(cadDlgKind::Dialog, "HVNTVRAboutCmd") {}
    ~HVNTVRAboutCmd() override { cadHideDialog(&m_dialog); }

    // The controls are built on the first activation only; filling again would add a second frame
    // to the same dialog.
    void Activate() override {
        if (!m_filled) Fill();
        cadShowDialog(&m_dialog);
    }
    // Hides the box but keeps the command and its filled dialog for a later activation, whereas
    // Cancel ends the command.
    void Desactivate() override { cadHideDialog(&m_dialog); }
    void Cancel() override { End(); }

private:
    void Fill() {
        m_filled = true;
        m_dialog.title = cadMsgCatalog::BuildMessage("HVNTVRAboutCmd", "Title", "About Tavrin");
        cadDlgControl* frame = m_dialog.Add(cadDlgKind::Frame, "Frame");
        frame->Add(cadDlgKind::Label, "LabelTavrin")->icon = "I_HVNTVRTavrinLogo";
        cadDlgControl* editor = frame->Add(cadDlgKind::Editor, "EditorReleaseInfo");
        editor->readOnly = true;
        // The catalogue text ends in a blank, which keeps the version number joined to it apart.
        editor->lines = {
            cadMsgCatalog::BuildMessage("HVNTVRAboutCmd", "TavrinVersion", "") + "2.4 SP4",
            "Wall-thickness analysis of triangulated CAD parts.",
            std::string("Build Day: ") + "24-07-2012 13.03" + ",  " + "Build Code: " + "4527",
            "",
            "Holvane Software. All rights reserved.",
            "Support: see the help pages of the installation.",
        };
        auto end = [this] { End(); };
        m_dialog.onOk = end;
        m_dialog.onCancel = end;
        m_dialog.onClose = end;
    }
    // Reached from the dialog's own callbacks. The dialog is a member, so destroying the command
    // at once would destroy the callback still running; hence the delayed request.
    void End() {
        cadHideDialog(&m_dialog);
        RequestDelayedDestruction();
    }

    cadDlgControl m_dialog;
    bool m_filled = false;
};

[[maybe_unused]] static const bool s_registered =
    (cadRegisterCommand("HVNTVRAboutCmd", [] { return new HVNTVRAboutCmd; }), true);
