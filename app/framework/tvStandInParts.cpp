/*
 * Refuses every request for a document with one message and a null result, testing the path first
 * so that the message names the nearest cause.
 */
#include "tvStandInParts.h"

#include "CNativeTVApp.h"
#include "tvDisplayPrecision.h"
#include "uiMessageSink.h"

#include <filesystem>
#include <fstream>

CNativeTVDoc* tvStandInDocumentOpener::OpenDocumentFile(const std::string& path) {
    // With an error code passed in, a failed file query gives false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        uiShowMessage(tvStrFileNotFound);
        return nullptr;
    }
    if (!std::ifstream(path, std::ios::binary)) {
        uiShowMessage(tvStrFileNotReadable);
        return nullptr;
    }
    uiShowMessage(tvStrFailedToCreateDocument);
    return nullptr;
}

CNativeTVDoc* tvStandInDocumentOpener::NewDocument() {
    uiShowMessage(tvStrFailedToCreateDocument);
    return nullptr;
}

bool tvDefaultOptionsSheet::LoadSettings() {
    tvSetDecimalPlaces(tvGetDecimalPlaces());
    return true;
}
