#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRRoot;

// Its operations are declared with the component that implements it.
class HVNITVRRoot : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRRoot)
};
using HVNITVRRoot_var = cadPtr<HVNITVRRoot>;
