#include "cadBody.h"

#include <cstring>

#include "cadPart.h"

CAD_IMPLEMENT_CLASS(cadBody, cadClassKind::Component, nullptr, "Body")

cadBody::cadBody(std::string alias, cadPart* part) : m_alias(std::move(alias)), m_part(part) {}

const cadShapeFeature* cadBody::FindFeature(const std::string& name) const {
    for (const cadShapeFeature& f : m_features)
        if (f.name == name) return &f;
    return nullptr;
}

bool cadBody::QueryOwnInterface(const cadIID& iid, void** out) {
    if (CAD_QUERY_OWN(cadIABase)) return true;
    if (CAD_QUERY_OWN(cadIBodyRequest)) return true;
    return cadBaseUnknown::QueryOwnInterface(iid, out);
}

HRESULT cadBody::get_Application(cadIABase*& out) {
    out = nullptr;
    return E_FAIL;
}

HRESULT cadBody::get_Parent(cadIABase*& out) {
    out = m_part;
    if (!out) return E_FAIL;
    out->AddRef();
    return S_OK;
}

HRESULT cadBody::get_Name(cadBSTR& out) {
    out = m_alias;
    return S_OK;
}

HRESULT cadBody::put_Name(const cadBSTR& name) {
    m_alias = name;
    return S_OK;
}

HRESULT cadBody::GetItem(const cadBSTR&, cadIABase*& out) {
    out = nullptr;
    return E_FAIL;
}

HRESULT cadBody::GetResults(const char* name, std::vector<std::shared_ptr<const cadSolid>>& out) {
    if (!name || std::strcmp(name, kcad3DResult) != 0) return E_FAIL;
    if (m_solid) out.push_back(m_solid);
    return S_OK;
}
