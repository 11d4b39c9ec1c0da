/*
 * Implements the shared count and the interface search of components and extensions. A query tries
 * the object itself, then the owner if it is an extension, otherwise the extension class bound in
 * the dictionary. Each success adds one reference to the component, which deletes itself and its
 * extensions at zero.
 */
#include "cadBaseUnknown.h"

#include "cadDictionary.h"

namespace {
constexpr cadIID kIIDBaseUnknown = cadMakeGUID("00000000-0000-0000-C000-000000000046");
}

const cadMetaClass* cadBaseUnknown::MetaObject() {
    static const cadMetaClass* meta =
        cadDictionary::Get().AddInterface("CATBaseUnknown", nullptr, kIIDBaseUnknown);
    return meta;
}

const cadIID& cadBaseUnknown::ClassId() {
    return kIIDBaseUnknown;
}

cadBaseUnknown::~cadBaseUnknown() {
    for (auto& [meta, ext] : m_extensions) {
        // Cleared first, so that AddRef or Release during the extension's destruction is not
        // forwarded to the dying component.
        ext->m_owner = nullptr;
        delete ext;
    }
}

unsigned long cadBaseUnknown::AddRef() {
    if (m_owner) return m_owner->AddRef();
    return static_cast<unsigned long>(++m_refs);
}

unsigned long cadBaseUnknown::Release() {
    if (m_owner) return m_owner->Release();
    // Kept in a local because m_refs is gone after delete this. Counts start at 1, the creator's
    // reference.
    long left = --m_refs;
    if (left == 0) delete this;
    return static_cast<unsigned long>(left);
}

const cadMetaClass* cadBaseUnknown::GetMetaObject() const {
    return MetaObject();
}

cadBaseUnknown* cadBaseUnknown::GetImpl() {
    return m_owner ? m_owner : this;
}

bool cadBaseUnknown::QueryOwnInterface(const cadIID& iid, void** out) {
    if (iid == ClassId()) {
        *out = this;
        return true;
    }
    return false;
}

HRESULT cadBaseUnknown::QueryInterface(const cadIID& iid, void** out) {
    if (!out) return E_FAIL;
    *out = nullptr;
    if (QueryOwnInterface(iid, out)) {
        AddRef();
        return S_OK;
    }
    if (m_owner) return m_owner->QueryInterface(iid, out);
    const cadDictionary::Binding* binding = cadDictionary::Get().Lookup(GetMetaObject()->GetLateType(), iid);
    if (!binding) return E_NOINTERFACE;
    cadBaseUnknown* ext = cadDictionary::ExtensionOf(this, *binding);
    if (!ext->QueryOwnInterface(iid, out)) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}
