#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRRootFactory;

// Its operations are declared with the component that implements it.
class HVNITVRRootFactory : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRRootFactory)
};
using HVNITVRRootFactory_var = cadPtr<HVNITVRRootFactory>;
