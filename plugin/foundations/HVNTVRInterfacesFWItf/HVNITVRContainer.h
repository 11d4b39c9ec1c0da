#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRContainer;

class HVNITVRContainer : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRContainer)
    // The container's root, made when it has none; handed out with one reference.
    virtual HRESULT GetRoot(cadBaseUnknown*& root) = 0;
};
using HVNITVRContainer_var = cadPtr<HVNITVRContainer>;
