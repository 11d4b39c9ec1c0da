#pragma once

#include <string>

#include "cadBaseUnknown.h"
#include "cadPtr.h"
#include "cadSpecObject.h"

class HVNITVRFeatThicknessChecker;

extern const cadIID IID_HVNITVRFeatThicknessCheckerFactory;

// Makes thickness-checker features in the container of the analysis features.
class HVNITVRFeatThicknessCheckerFactory : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatThicknessCheckerFactory)
    // E_FAIL for a null feature; otherwise writes the file name, the analysis feature, the method, the
    // edge option and the colour band.
    virtual HRESULT SetFeatThicknessCheckerData(const std::string& tckFile, cadSpecObject* tavrin,
                                                const std::string& algorithm, unsigned char ignoreEdges,
                                                double ignoreEdgeValue, cadSpecObject* colorBand,
                                                HVNITVRFeatThicknessChecker* feature) = 0;
    // A new, empty feature under the root (root set when there is one), one reference for the caller.
    virtual HRESULT CreateFeatThicknessChecker(cadSpecObject*& feature, cadSpecObject_var& root) = 0;
    virtual HRESULT RemoveFromRoot(cadSpecObject* feature) = 0;
};
using HVNITVRFeatThicknessCheckerFactory_var = cadPtr<HVNITVRFeatThicknessCheckerFactory>;
