#pragma once

#include <string>

#include "cadBaseUnknown.h"
#include "cadPtr.h"
#include "cadSpecObject.h"

extern const cadIID IID_HVNITVRFeatThicknessChecker;

// The thickness-checker feature: its analysis feature, method, edge option, colour band and result file.
// Every operation first finds the feature (E_NOINTERFACE without it).
class HVNITVRFeatThicknessChecker : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatThicknessChecker)
    // E_FAIL for a null feature; index 0 is the single value.
    virtual HRESULT SetTavrin(cadSpecObject* feature, int index) = 0;
    // The linked analysis feature with one reference for the caller (null when the link is empty).
    virtual HRESULT GetTavrin(cadSpecObject*& feature) = 0;
    // The method's display text; E_FAIL for an empty text.
    virtual HRESULT SetAlgorithm(const std::string& text) = 0;
    virtual HRESULT GetAlgorithm(std::string& text) = 0;
    virtual HRESULT SetIgnoreEdgeThicknessFlag(unsigned char flag) = 0;
    virtual HRESULT GetIgnoreEdgeThicknessFlag(unsigned char& flag) = 0;
    virtual HRESULT SetIgnoreEdgeThicknessValue(double value) = 0;
    virtual HRESULT GetIgnoreEdgeThicknessValue(double& value) = 0;
    virtual HRESULT SetColorBand(cadSpecObject* band, int index) = 0;
    virtual HRESULT GetColorBand(cadSpecObject*& band) = 0;
    // E_FAIL for an empty text.
    virtual HRESULT SetThickFileName(const std::string& path) = 0;
    virtual HRESULT GetThickFileName(std::string& path) = 0;
};
using HVNITVRFeatThicknessChecker_var = cadPtr<HVNITVRFeatThicknessChecker>;
