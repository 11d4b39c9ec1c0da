#pragma once

#include "cadIABase.h"
#include "cadIAReference.h"
#include "cadPtr.h"

extern const cadIID IID_HVNIATVRTavrin;

// Automation interface of a part's tessellation object (alias "HVNTavrin"): collect bodies or faces, then
// write them into a geometry file.
class HVNIATVRTavrin : public virtual cadIABase {
    CAD_DECLARE_INTERFACE(HVNIATVRTavrin)
    virtual HRESULT WriteGeometryFile(cadBSTR& path, int resolutionMode, double resolution, double step,
                                      double sag, int selectionMode, int reserved, int* result) = 0;
    virtual HRESULT AddBody(cadIABase* body, int* result) = 0;
    virtual HRESULT ClearBodies() = 0;
    virtual HRESULT AddFace(cadIAReference* face, int* result) = 0;
    virtual HRESULT AddFeatureFaces(cadIAReference* feature, cadIAReference* body, int* result) = 0;
    virtual HRESULT ClearFaces() = 0;
};
using HVNIATVRTavrin_var = cadPtr<HVNIATVRTavrin>;
