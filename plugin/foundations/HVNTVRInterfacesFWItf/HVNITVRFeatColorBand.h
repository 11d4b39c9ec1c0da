#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRFeatColorBand;

class HVNITVRFeatColorBand : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatColorBand)
    // Setters refuse (E_FAIL, nothing written) a false outside-range flag, a bound of exactly 0 and fewer
    // than one interval.
    virtual HRESULT SetContinuousFlag(const unsigned char& flag) = 0;
    virtual HRESULT GetContinuousFlag(unsigned char& flag) = 0;
    virtual HRESULT SetOutsideRangeFlag(const unsigned char& flag) = 0;
    virtual HRESULT GetOutsideRangeFlag(unsigned char& flag) = 0;
    virtual HRESULT SetMinValue(const double& value) = 0;
    virtual HRESULT GetMinValue(double& value) = 0;
    virtual HRESULT SetMaxValue(const double& value) = 0;
    virtual HRESULT GetMaxValue(double& value) = 0;
    virtual HRESULT SetIntervals(const int& count) = 0;
    virtual HRESULT GetIntervals(int& count) = 0;
};
using HVNITVRFeatColorBand_var = cadPtr<HVNITVRFeatColorBand>;
