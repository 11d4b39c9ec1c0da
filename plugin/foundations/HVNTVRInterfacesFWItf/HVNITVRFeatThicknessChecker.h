#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRFeatThicknessChecker;

// Its operations are declared with the component that implements it.
class HVNITVRFeatThicknessChecker : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatThicknessChecker)
};
using HVNITVRFeatThicknessChecker_var = cadPtr<HVNITVRFeatThicknessChecker>;
