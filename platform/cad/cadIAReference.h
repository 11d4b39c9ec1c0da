#pragma once

#include <string>

#include "cadBaseUnknown.h"

class cadBody;

// Automation reference to a face or a shape feature of a body.
class cadIAReference : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIAReference)
    // The body, and either a face index (feature empty) or a feature name (face index -1); E_FAIL when the
    // reference names nothing.
    virtual HRESULT Resolve(cadBody*& body, int& faceIndex, std::string& feature) = 0;
};
