#pragma once

#include "cadBaseUnknown.h"
#include "cadPtr.h"

extern const cadIID IID_HVNITVRDocument;

class HVNITVRDocument : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRDocument)
    // The document's applicative container of the analysis features, made (with its root) when create is
    // set and there is none; the container is handed out with one reference.
    virtual HRESULT GetContainer(cadBaseUnknown*& container, unsigned char create) = 0;
};
using HVNITVRDocument_var = cadPtr<HVNITVRDocument>;
