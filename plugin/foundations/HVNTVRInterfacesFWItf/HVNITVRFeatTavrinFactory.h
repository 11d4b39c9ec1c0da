#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadPtr.h"
#include "cadSpecObject.h"

class cadBody;
class HVNITVRFeatTavrin;
struct tckFaceItem;
struct tckFeatureItem;

extern const cadIID IID_HVNITVRFeatTavrinFactory;

// Makes analysis features in the container of the analysis features.
class HVNITVRFeatTavrinFactory : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatTavrinFactory)
    // A new, empty analysis feature under the root (root is set when there is one); the feature holds one
    // reference for the caller. E_FAIL without catalog or type, or when the container gives no feature.
    virtual HRESULT CreateFeatTavrin(cadSpecObject*& feature, cadSpecObject_var& root) = 0;
    // Fills a new feature: the bodies, the face and feature items whose first flag is 1, then the file
    // name and settings. E_FAIL for a null feature.
    virtual HRESULT SetFeatTavrinData(const std::string& geomFile, const std::vector<cadBody*>& bodies,
                                      const std::vector<std::unique_ptr<tckFaceItem>>& faces,
                                      const std::vector<std::unique_ptr<tckFeatureItem>>& features,
                                      int selection, unsigned char accuracyControl, double resolution,
                                      double step, double sag, HVNITVRFeatTavrin* feature) = 0;
    virtual HRESULT RemoveFromRoot(cadSpecObject* feature) = 0;
};
using HVNITVRFeatTavrinFactory_var = cadPtr<HVNITVRFeatTavrinFactory>;
