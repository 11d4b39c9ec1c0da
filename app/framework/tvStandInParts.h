#pragma once
// Stand-ins for the parts of the shell that later issues build: the opening of model and exchange files
// (no document kind exists yet, so every opening fails with its one message) and the options sheet
// (the built-in defaults, no settings file yet).

#include "tvAppInterfaces.h"

class tvStandInDocumentOpener : public tvIDocumentOpener {
public:
    // "File Not Found", "File Not Readable", else "Failed to create empty document."; always null.
    CNativeTVDoc* OpenDocumentFile(const std::string& path) override;
    CNativeTVDoc* NewDocument() override;
};

class tvDefaultOptionsSheet : public tvIOptionsSheet {
public:
    // The display precision at its start value; never cancelled.
    bool LoadSettings() override;
};
