#pragma once

#include <string>

#include "cadBaseUnknown.h"

// The document input/output exit: plug-ins bind it to the late type "CATUExitIO". The host calls the
// third operation with the document's path after it opened or saved a document.
class cadIUExitIO : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIUExitIO)
    virtual HRESULT ExitBeforeOpen(const std::string& path) = 0;
    virtual HRESULT ExitBeforeSave(const std::string& path) = 0;
    virtual HRESULT ExitAfterIO(const std::string& path) = 0;
};

// Runs the exit after a document file was opened or saved; S_OK when no plug-in binds one.
HRESULT cadRunDocumentExit(const std::string& path);
