#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRFeatColorBandFactory;

// Its operations are declared with the component that implements it.
class HVNITVRFeatColorBandFactory : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatColorBandFactory)
};
using HVNITVRFeatColorBandFactory_var = cadPtr<HVNITVRFeatColorBandFactory>;
