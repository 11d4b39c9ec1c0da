#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"
#include "HVNITVRRoot.h"

extern const cadIID IID_HVNITVRRootFactory;

class HVNITVRRootFactory : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRRootFactory)
    // A new root feature in the container; handed out with one reference.
    virtual HRESULT CreateRoot(HVNITVRRoot*& root) = 0;
};
using HVNITVRRootFactory_var = cadPtr<HVNITVRRootFactory>;
