/*
 * A part's body, which looks up its features by name and hands out its result solid on request.
 */
#include "cadBody.h"

#include <cstring>

#include "cadPart.h"

CAD_IMPLEMENT_CLASS(cadBody, cadClassKind::Component, nullptr, "Body")

cadBody::cadBody(std::string alias, cadPart* part) : cadBaseObject(std::move(alias), part), m_part(part) {}

// The first of several equal names wins. A later AddFeature may invalidate the pointer.
const cadShapeFeature* cadBody::FindFeature(const std::string& name) const {
    for (const cadShapeFeature& f : m_features)
        if (f.name == name) return &f;
    return nullptr;
}

bool cadBody::QueryOwnInterface(const cadIID& iid, void** out) {
    if (CAD_QUERY_OWN(cadIBodyRequest)) return true;
    return cadBaseObject::QueryOwnInterface(iid, out);
}

HRESULT cadBody::GetResults(const char* name, std::vector<std::shared_ptr<const cadSolid>>& out) {
    if (!name || std::strcmp(name, kcad3DResult) != 0) return E_FAIL;
    // Appends to out; a body without a solid still succeeds and adds nothing.
    if (m_solid) out.push_back(m_solid);
    return S_OK;
}
