#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRContainer;

// Its operations are declared with the component that implements it.
class HVNITVRContainer : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRContainer)
};
using HVNITVRContainer_var = cadPtr<HVNITVRContainer>;
