#include "cadPart.h"

#include "cadDictionary.h"

CAD_IMPLEMENT_CLASS(cadPart, cadClassKind::Component, nullptr, "MechanicalPart")

cadPart::cadPart(cadDocument* document) : cadBaseObject("Part1"), m_document(document) {}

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

HRESULT cadPart::GetItem(const cadBSTR& name, cadIABase*& out) {
    out = FindBody(name);
    if (!out) return E_FAIL;
    out->AddRef();
    return S_OK;
}
