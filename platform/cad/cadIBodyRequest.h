#pragma once

#include <memory>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadSolid.h"

// The results of a body: its result solids under a result name ("MfDefault3DView" for the 3D result).
class cadIBodyRequest : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIBodyRequest)
    // Appends the results of that name; E_FAIL for an unknown name.
    virtual HRESULT GetResults(const char* name, std::vector<std::shared_ptr<const cadSolid>>& out) = 0;
};

// The one result name the body request answers.
inline constexpr const char* kcad3DResult = "MfDefault3DView";
