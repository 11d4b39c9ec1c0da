#pragma once

#include <memory>

#include "cadBaseUnknown.h"
#include "cadPtr.h"
#include "cadSpecInterfaces.h"
#include "cadSpecObject.h"

extern const cadIID IID_HVNITVRRoot;

class HVNITVRRoot : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRRoot)
    virtual HRESULT AddChild(cadSpecObject* feature) = 0;
    virtual HRESULT RemoveChild(cadSpecObject* feature) = 0;
    // The children that answer the interface, in order; no list when the root has no children key.
    virtual HRESULT ListChildren(const cadIID& iid, std::unique_ptr<cadObjectList>& children) = 0;
    virtual HRESULT GetChildrenItem(cadSpecObject*& feature) = 0;
    virtual HRESULT SetChildrenItem(cadSpecObject* feature, int index) = 0;
};
using HVNITVRRoot_var = cadPtr<HVNITVRRoot>;
