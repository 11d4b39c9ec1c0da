#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRFeatTavrinFactory;

// Its operations are declared with the component that implements it.
class HVNITVRFeatTavrinFactory : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatTavrinFactory)
};
using HVNITVRFeatTavrinFactory_var = cadPtr<HVNITVRFeatTavrinFactory>;
