#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRFeatThicknessCheckerFactory;

// Its operations are declared with the component that implements it.
class HVNITVRFeatThicknessCheckerFactory : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatThicknessCheckerFactory)
};
using HVNITVRFeatThicknessCheckerFactory_var = cadPtr<HVNITVRFeatThicknessCheckerFactory>;
