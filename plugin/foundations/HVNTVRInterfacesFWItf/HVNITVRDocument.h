#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRDocument;

// Its operations are declared with the component that implements it.
class HVNITVRDocument : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRDocument)
};
using HVNITVRDocument_var = cadPtr<HVNITVRDocument>;
