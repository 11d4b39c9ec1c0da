#include "cadPart.h"

#include "cadDictionary.h"

CAD_IMPLEMENT_CLASS(cadPart, cadClassKind::Component, nullptr, "MechanicalPart")

cadPart::cadPart(cadDocument* document) : m_document(document) {}

cadPart::~cadPart() = default;

cadBody* cadPart::AddBody(const std::string& alias) {
    m_bodies.push_back(cadMake<cadBody>(alias, this));
    return m_bodies.back().get();
}

cadBody* cadPart::FindBody(const std::string& alias) const {
    for (const cadRef<cadBody>& b : m_bodies)
        if (b->GetAlias() == alias) return b.get();
    return nullptr;
}

HRESULT cadPart::GetAutomationObject(const std::string& alias, void*& out) {
    out = nullptr;
    const cadMetaClass* itf = cadDictionary::Get().FindInterfaceByAlias(alias);
    if (!itf) return E_FAIL;
    return QueryInterface(itf->GetIID(), &out);
}

bool cadPart::QueryOwnInterface(const cadIID& iid, void** out) {
    if (CAD_QUERY_OWN(cadIABase)) return true;
    return cadBaseUnknown::QueryOwnInterface(iid, out);
}

HRESULT cadPart::get_Application(cadIABase*& out) {
    out = nullptr;
    return E_FAIL;
}

HRESULT cadPart::get_Parent(cadIABase*& out) {
    out = nullptr;
    return E_FAIL;
}

HRESULT cadPart::get_Name(cadBSTR& out) {
    out = m_name;
    return S_OK;
}

HRESULT cadPart::put_Name(const cadBSTR& name) {
    m_name = name;
    return S_OK;
}

HRESULT cadPart::GetItem(const cadBSTR& name, cadIABase*& out) {
    out = FindBody(name);
    if (!out) return E_FAIL;
    out->AddRef();
    return S_OK;
}
