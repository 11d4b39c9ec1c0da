#pragma once

#include "cadPlatformInterfaces.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRTavrinWBAddIn;

// Its operations are declared with the component that implements it.
class HVNITVRTavrinWBAddIn : public cadIWorkbenchAddin {
    CAD_DECLARE_INTERFACE(HVNITVRTavrinWBAddIn)
};
using HVNITVRTavrinWBAddIn_var = cadPtr<HVNITVRTavrinWBAddIn>;
