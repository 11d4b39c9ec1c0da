#pragma once

#include "cadPlatformInterfaces.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRSettingPageEdtFactory;

// Its operations are declared with the component that implements it.
class HVNITVRSettingPageEdtFactory : public cadIGenericFactory {
    CAD_DECLARE_INTERFACE(HVNITVRSettingPageEdtFactory)
};
using HVNITVRSettingPageEdtFactory_var = cadPtr<HVNITVRSettingPageEdtFactory>;
