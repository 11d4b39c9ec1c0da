/*
 * Gives default answers to the naming and navigation calls of cadIABase, for subclasses to
 * override; a getter that fails also nulls its output.
 */
#include "cadBaseObject.h"

HRESULT cadBaseObject::get_Application(cadIABase*& out) {
    out = nullptr;
    return E_FAIL;
}

HRESULT cadBaseObject::get_Parent(cadIABase*& out) {
    out = m_parent;
    if (!out) return E_FAIL;
    // The caller receives a reference of its own to release; m_parent holds none.
    out->AddRef();
    return S_OK;
}

HRESULT cadBaseObject::get_Name(cadBSTR& out) {
    out = m_name;
    return S_OK;
}

HRESULT cadBaseObject::put_Name(const cadBSTR& name) {
    m_name = name;
    return S_OK;
}

HRESULT cadBaseObject::GetItem(const cadBSTR&, cadIABase*& out) {
    out = nullptr;
    return E_FAIL;
}

bool cadBaseObject::QueryOwnInterface(const cadIID& iid, void** out) {
    if (CAD_QUERY_OWN(cadIABase)) return true;
    return cadBaseUnknown::QueryOwnInterface(iid, out);
}
