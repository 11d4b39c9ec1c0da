/*
 * Ties the results bundle to the life of a document: saving gathers the features' files, opening
 * restores them, and closing drops the bookkeeping. The state is shared by all objects of the
 * class, because the close callback works on a fresh object. Whoever restores a document has to
 * record it with AddOpenDocId, as OnOpenDocument does not.
 */
#include "HVNTVRSaveLoadEvent.h"

#include <algorithm>
#include <vector>

#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "HVNTVRGeneralUtils.h"
#include "HVNTVRSaveLoad.h"
#include "cadSession.h"

CAD_IMPLEMENT_CLASS(HVNTVRSaveLoadEvent, cadClassKind::Component, nullptr, "HVNTVRSaveLoadEvent")

namespace {

// The library's state: restored documents, watched documents and their callbacks in the same order.
struct Lists {
    std::vector<std::string> opened;
    std::vector<std::string> subscribed;
    std::vector<int> callbacks;
};

// Built on first use and kept until the program ends; access is not locked.
Lists& State() {
    static Lists lists;
    return lists;
}

} // namespace

HRESULT HVNTVRSaveLoadEvent::OnSaveDocument() {
    std::string bundle;
    HVNTVRGeneralUtils::CreateSaveFileName(bundle);
    std::vector<std::string> files;
    HVNTVRGeneralUtils::GetAllFileNames(HVNITVRFeatTavrin::ClassId(), files);
    // Both calls fill the same list, whose order becomes the record order in the bundle.
    HVNTVRGeneralUtils::GetAllFileNames(HVNITVRFeatThicknessChecker::ClassId(), files);
    return HVNTVRSaveLoad::SaveResults(bundle.c_str(), files);
}

HRESULT HVNTVRSaveLoadEvent::OnOpenDocument() {
    std::string bundle;
    HVNTVRGeneralUtils::CreateSaveFileName(bundle);
    return HVNTVRSaveLoad::LoadResults(bundle.c_str());
}

// Tells whether the id was recorded with AddOpenDocId, not whether a window shows the document
// now.
unsigned char HVNTVRSaveLoadEvent::IsDocumentOpen(const std::string& docId) {
    const auto& opened = State().opened;
    return std::find(opened.begin(), opened.end(), docId) != opened.end() ? 1 : 0;
}

void HVNTVRSaveLoadEvent::AddOpenDocId(const std::string& docId) {
    State().opened.push_back(docId);
}

HRESULT HVNTVRSaveLoadEvent::GetDocumentId(const cadEditor* window, std::string& docId) {
    if (!window || !window->document) return E_FAIL;
    return window->document->GetDocId(docId);
}

HRESULT HVNTVRSaveLoadEvent::SubscribeEventClose() {
    cadEditor* editor = cadSession::Get().GetCurrentEditor();
    if (!editor || !editor->document) return S_OK;
    std::string id;
    if (HRESULT rc = GetDocumentId(editor, id); !cadSucceeded(rc)) return rc;
    Lists& s = State();
    // A second subscription would add another callback for the same document, so a known id ends
    // here with success.
    if (std::find(s.subscribed.begin(), s.subscribed.end(), id) != s.subscribed.end()) return S_OK;
    // The callback outlives this object, as the platform's does: it runs the close on an object of its own.
    int callback = cadSession::Get().AddCloseCallback([] {
        cadRef<HVNTVRSaveLoadEvent> event = cadMake<HVNTVRSaveLoadEvent>();
        event->OnCloseDocument();
    });
    s.callbacks.push_back(callback);
    s.subscribed.push_back(id);
    return S_OK;
}

// Looks for the first watched document that no window shows. With A and B watched and only B still
// shown, A goes together with callbacks[0], and B moves to index 0 in both lists.
HRESULT HVNTVRSaveLoadEvent::OnCloseDocument() {
    cadSession& session = cadSession::Get();
    Lists& s = State();
    HRESULT rc = S_OK;
    for (size_t i = 0; i < s.subscribed.size(); ++i) {
        bool shown = false;
        for (const auto& window : session.GetWindows()) {
            std::string id;
            rc = GetDocumentId(window.get(), id);
            if (cadSucceeded(rc) && id == s.subscribed[i]) {
                shown = true;
                break;
            }
        }
        if (shown) continue;
        session.RemoveCloseCallback(s.callbacks[i]);
        // Both lists lose the same index, which keeps each callback paired with its document. The
        // loop stops afterwards because the later entries have shifted.
        s.callbacks.erase(s.callbacks.begin() + static_cast<long>(i));
        s.subscribed.erase(s.subscribed.begin() + static_cast<long>(i));
        break;
    }
    if (session.GetWindows().empty()) s.opened.clear();
    return rc;
}
