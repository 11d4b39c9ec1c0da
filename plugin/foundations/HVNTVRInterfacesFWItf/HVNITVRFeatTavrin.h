#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRFeatTavrin;

// Its operations are declared with the component that implements it.
class HVNITVRFeatTavrin : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatTavrin)
};
using HVNITVRFeatTavrin_var = cadPtr<HVNITVRFeatTavrin>;
