#pragma once

#include "cadBaseUnknown.h"

// Platform base interfaces that plug-in interfaces derive from; each has two operations.
class cadIWorkbenchAddin : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIWorkbenchAddin)
    virtual void CreateCommands() = 0;
    virtual cadBaseUnknown* CreateToolbars() = 0;
};

class cadIGenericFactory : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIGenericFactory)
    virtual HRESULT Create(cadBaseUnknown** out) = 0;
    virtual HRESULT GetType(const char** lateType) = 0;
};
