#pragma once

#include "cadBaseUnknown.h"

// The container of the analysis features as the document knows it.
inline constexpr const char* kHVNTVRContainerName = "HVNTVRContainer";
inline constexpr const char* kHVNTVRContainerType = "CATFeatCont";

// Whether the object has the interface (the reference the query took is given back at once; the pointer
// it gave is of the interface's type, so it is released through the object).
inline bool HVNTVRAnswersInterface(cadBaseUnknown* object, const cadIID& iid) {
    void* out = nullptr;
    if (!object || !cadSucceeded(object->QueryInterface(iid, &out))) return false;
    object->Release();
    return true;
}
