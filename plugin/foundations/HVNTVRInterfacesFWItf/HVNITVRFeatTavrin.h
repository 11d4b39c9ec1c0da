#pragma once

#include <string>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadPtr.h"
#include "cadSpecObject.h"

extern const cadIID IID_HVNITVRFeatTavrin;

// The analysis feature: what is tessellated (bodies, faces or shape features of the part, as geometry
// links of cadPart) and how, and the geometry file its build writes. Every operation first finds the
// feature (E_NOINTERFACE without it). Setters of a selection append at index 0.
class HVNITVRFeatTavrin : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRFeatTavrin)
    // E_FAIL for an empty link (the write's own result is not passed on).
    virtual HRESULT SetPartBody(const cadSpecLink& body, int index) = 0;
    // The list is emptied first.
    virtual HRESULT GetPartBodies(std::vector<cadSpecLink>& bodies) = 0;
    virtual HRESULT SetFeature(const cadSpecLink& feature, int index) = 0;
    virtual HRESULT GetFeatures(std::vector<cadSpecLink>& features) = 0;
    virtual HRESULT SetFace(const cadSpecLink& face, int index) = 0;
    // E_FAIL for no element; the integers are not a list of links, so the key is left as it was.
    virtual HRESULT SetFaceIds(const std::vector<int>& ids) = 0;
    virtual HRESULT GetFaces(std::vector<cadSpecLink>& faces) = 0;
    // Empties PartBodies (0), Faces (1) or Features (2); another value changes nothing.
    virtual HRESULT RemoveAll(int which) = 0;
    // The three numbers refuse a negative value with E_FAIL.
    virtual HRESULT SetStepValue(double value) = 0;
    virtual HRESULT GetStepValue(double& value) = 0;
    virtual HRESULT SetSagValue(double value) = 0;
    virtual HRESULT GetSagValue(double& value) = 0;
    // 0 bodies, 1 faces, 2 features.
    virtual HRESULT SetSelectPartBodyFlag(int flag) = 0;
    virtual HRESULT GetSelectPartBodyFlag(int& flag) = 0;
    virtual HRESULT SetAccuracyControlFlag(unsigned char flag) = 0;
    virtual HRESULT GetAccuracyControlFlag(unsigned char& flag) = 0;
    virtual HRESULT SetResolution(double value) = 0;
    virtual HRESULT GetResolution(double& value) = 0;
    // E_FAIL for an empty text.
    virtual HRESULT SetGeomFileName(const std::string& path) = 0;
    virtual HRESULT GetGeomFileName(std::string& path) = 0;
};
using HVNITVRFeatTavrin_var = cadPtr<HVNITVRFeatTavrin>;
