// The help and tutorial commands: the installation's HTML pages, from the folder the environment names or
// from a folder the user picks, which is then kept for the rest of the session.
#include <cstdlib>

#include "HVNTVRGeneralUtils.h"
#include "cadCommand.h"
#include "cadDialog.h"

namespace {

// Takes the sub-folder off the end of the chosen folder, so that the variable names the folder holding
// it; only a trailing final component equal to it goes.
std::string WithoutSubFolder(std::string folder, const std::string& subFolder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.find_last_of('/');
    const std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (last != subFolder) return folder;
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

class HVNTVRPagesCmd : public cadCommand {
public:
    HVNTVRPagesCmd(const char* name, const char* variable, const char* subFolder, const char* title)
        : cadCommand(name), m_variable(variable), m_subFolder(subFolder), m_title(title) {}
    ~HVNTVRPagesCmd() override {
        if (m_dialog) cadHideDialog(m_dialog.get());
    }

    void Activate() override {
        const char* env = std::getenv(m_variable);
        if (env && cadSucceeded(HVNTVRGeneralUtils::OpenHelpDocuments(m_subFolder, env, 0))) {
            RequestDelayedDestruction();
            return;
        }
        if (!m_dialog) {
            m_dialog = std::make_unique<cadDlgControl>(cadDlgKind::FolderDialog, "FolderDialog");
            m_dialog->title = m_title;
            m_dialog->onOk = [this] { FolderChosen(); };
            m_dialog->onCancel = [this] { End(); };
        }
        cadShowDialog(m_dialog.get());
    }
    void Cancel() override { End(); }

private:
    void FolderChosen() {
        const std::string folder = m_dialog->lines.empty() ? std::string() : m_dialog->lines.front();
        if (cadSucceeded(HVNTVRGeneralUtils::OpenHelpDocuments(m_subFolder, folder, 1)))
            setenv(m_variable, WithoutSubFolder(folder, m_subFolder).c_str(), 1);
        End();
    }
    void End() {
        if (m_dialog) cadHideDialog(m_dialog.get());
        RequestDelayedDestruction();
    }

    const char* m_variable;
    const char* m_subFolder;
    const char* m_title;
    std::unique_ptr<cadDlgControl> m_dialog;
};

} // namespace

[[maybe_unused]] static const bool s_registered =
    (cadRegisterCommand(
         "HVNTVRHelpCmd",
         [] { return new HVNTVRPagesCmd("HVNTVRHelpCmd", "ENV_PEX_HELP", "Help", "Select Help Folder"); }),
     cadRegisterCommand("HVNTVRTutorialCmd",
                        [] {
                            return new HVNTVRPagesCmd("HVNTVRTutorialCmd", "ENV_PEX_TUTORIALS", "Tutorials",
                                                      "Select Tutorials Folder");
                        }),
     true);
