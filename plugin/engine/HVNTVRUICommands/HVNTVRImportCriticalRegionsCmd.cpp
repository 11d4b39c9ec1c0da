// Import Critical Regions: the regions of an annotation XML file written by the standalone program become
// 3D text annotations of the part.
#include "HVNTVRAnnotations.h"
#include "HVNTVRGeneralUtils.h"
#include "HVNTVRReadXml.h"
#include "cadCommand.h"
#include "cadDialog.h"

class HVNTVRImportCriticalRegionsCmd : public cadStateCommand {
public:
    HVNTVRImportCriticalRegionsCmd()
        : cadStateCommand("HVNTVRImportCriticalRegionsCmd"), m_dialog(cadDlgKind::FileDialog, "FileDialog") {
        m_dialog.title = "Browse Xml File";
        m_dialog.choices = {"Xml Files (*.xml)"};
        m_dialog.selected = 0;
        m_dialog.onOk = [this] { ReadRegions(); };
        m_dialog.onCancel = [this] { End(); };
    }
    ~HVNTVRImportCriticalRegionsCmd() override { cadHideDialog(&m_dialog); }

    void Activate() override { cadShowDialog(&m_dialog); }
    void Desactivate() override { RequestDelayedDestruction(); }
    void Cancel() override { End(); }
    void BuildGraph() override {}

private:
    void ReadRegions() {
        std::vector<HVNTVRStructXml> records;
        const std::string path = m_dialog.lines.empty() ? std::string() : m_dialog.lines.front();
        if (!HVNTVRReadXml::ReadXmlFile(path, records)) {
            HVNTVRGeneralUtils::DisplayErrorMessage(19);
            return;
        }
        // A file without regions has nothing to place: it is read, and nothing is created.
        if (!records.empty() && !HVNTVRAnnotations::CreateAnnotations(records)) {
            HVNTVRGeneralUtils::DisplayErrorMessage(18);
            return;
        }
        End();
    }
    void End() {
        cadHideDialog(&m_dialog);
        RequestDelayedDestruction();
    }

    cadDlgControl m_dialog;
};

[[maybe_unused]] static const bool s_registered =
    (cadRegisterCommand("HVNTVRImportCriticalRegionsCmd", [] { return new HVNTVRImportCriticalRegionsCmd; }),
     true);
