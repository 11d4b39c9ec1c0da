#pragma once

#include <string>

#include "cadBaseUnknown.h"

struct cadEditor;

// The document hooks of the analysis results: on the first exit call for a document its results bundle
// is restored, on every call it is written again; documents are remembered as restored until no window
// is left, and their close is watched while one of their windows is open.
class HVNTVRSaveLoadEvent : public virtual cadBaseUnknown {
    CAD_DECLARE_CLASS()
public:
    // Writes the results bundle of the current document.
    static HRESULT OnSaveDocument();
    // Restores the files of the current document's analysis features from its bundle (E_FAIL without one).
    static HRESULT OnOpenDocument();
    static unsigned char IsDocumentOpen(const std::string& docId);
    static void AddOpenDocId(const std::string& docId);
    // The identifier of the document shown in a window; E_FAIL without window or document.
    static HRESULT GetDocumentId(const cadEditor* window, std::string& docId);
    // Watches the close of the current editor's document (once per document).
    HRESULT SubscribeEventClose();
    // The close callback: unsubscribes the first watched document that has no window left.
    HRESULT OnCloseDocument();
};
