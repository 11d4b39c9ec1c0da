#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRFeatColorBand;

// Its operations are declared with the component that implements it.
class HVNITVRFeatColorBand : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatColorBand)
};
using HVNITVRFeatColorBand_var = cadPtr<HVNITVRFeatColorBand>;
