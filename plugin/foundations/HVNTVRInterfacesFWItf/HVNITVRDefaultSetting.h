#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRDefaultSetting;

// Its operations are declared with the component that implements it.
class HVNITVRDefaultSetting : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRDefaultSetting)
};
using HVNITVRDefaultSetting_var = cadPtr<HVNITVRDefaultSetting>;
