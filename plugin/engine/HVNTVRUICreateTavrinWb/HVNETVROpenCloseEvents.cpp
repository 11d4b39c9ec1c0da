// The document exit: a part document's results bundle is restored at its first exit call in this
// process and written at every one.
#include <filesystem>

#include "HVNTVRSaveLoadEvent.h"
#include "cadBind.h"
#include "cadExitIO.h"
#include "cadSession.h"

namespace {

// The extension of the path's last component decides, so that a dot in a folder name does not.
bool IsPartPath(const std::string& path) {
    return std::filesystem::path(path).extension() == ".CATPart";
}

} // namespace

class HVNETVROpenCloseEvents : public cadIUExitIO {
    CAD_DECLARE_CLASS()
public:
    HRESULT ExitBeforeOpen(const std::string&) override { return S_OK; }
    HRESULT ExitBeforeSave(const std::string&) override { return S_OK; }
    HRESULT ExitAfterIO(const std::string& path) override {
        cadEditor* editor = cadSession::Get().GetCurrentEditor();
        if (!editor || !editor->document || !IsPartPath(path)) return S_OK;
        if (editor->document->GetStorageName() != path) return S_OK;
        std::string id;
        if (HRESULT rc = editor->document->GetDocId(id); !cadSucceeded(rc)) return rc;
        if (!HVNTVRSaveLoadEvent::IsDocumentOpen(id)) {
            HVNTVRSaveLoadEvent::AddOpenDocId(id);
            cadMake<HVNTVRSaveLoadEvent>()->SubscribeEventClose();
            HVNTVRSaveLoadEvent::OnOpenDocument();
        }
        HVNTVRSaveLoadEvent::OnSaveDocument();
        return S_OK;
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIUExitIO)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVROpenCloseEvents, cadClassKind::DataExtension, nullptr, "CATUExitIO")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVROpenCloseEvents, cadIUExitIO>();
