#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRAnaTavrin;

// Its operations are declared with the component that implements it.
class HVNITVRAnaTavrin : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRAnaTavrin)
};
using HVNITVRAnaTavrin_var = cadPtr<HVNITVRAnaTavrin>;
