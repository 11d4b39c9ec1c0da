#pragma once

#include "cadPlatformInterfaces.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRTavrinWBFactory;

// Its operations are declared with the component that implements it.
class HVNITVRTavrinWBFactory : public cadIGenericFactory {
    CAD_DECLARE_INTERFACE(HVNITVRTavrinWBFactory)
};
using HVNITVRTavrinWBFactory_var = cadPtr<HVNITVRTavrinWBFactory>;
