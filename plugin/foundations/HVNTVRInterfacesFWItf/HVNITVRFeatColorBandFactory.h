#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"
#include "HVNITVRFeatColorBand.h"
#include "cadSpecObject.h"

extern const cadIID IID_HVNITVRFeatColorBandFactory;

class HVNITVRFeatColorBandFactory : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatColorBandFactory)
    // A new colour-band feature in the container, attached to nothing.
    virtual HRESULT CreateColorBand(cadSpecObject*& feature) = 0;
    // Calls the five setters in order; a refused value is skipped and the call still succeeds.
    virtual HRESULT SetColorBandData(const unsigned char& continuous, const unsigned char& outsideRange,
                                     const double& minValue, const double& maxValue, const int& intervals,
                                     HVNITVRFeatColorBand*& band) = 0;
};
using HVNITVRFeatColorBandFactory_var = cadPtr<HVNITVRFeatColorBandFactory>;
