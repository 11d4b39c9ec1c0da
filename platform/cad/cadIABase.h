#pragma once

#include "cadBaseUnknown.h"
#include "cadDictionary.h"
#include "cadTypes.h"

// Base of every automation object: its application, parent, name and named items.
class cadIABase : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIABase)
    virtual HRESULT get_Application(cadIABase*& out) = 0;
    virtual HRESULT get_Parent(cadIABase*& out) = 0;
    virtual HRESULT get_Name(cadBSTR& out) = 0;
    virtual HRESULT put_Name(const cadBSTR& name) = 0;
    virtual HRESULT GetItem(const cadBSTR& name, cadIABase*& out) = 0;
};
