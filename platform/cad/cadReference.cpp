/*
 * Hands out a body together with a face index or a feature name, through cadIAReference.
 */
#include "cadReference.h"

CAD_IMPLEMENT_CLASS(cadReference, cadClassKind::Component, nullptr, "Reference")

cadReference::cadReference(cadBody* body, int faceIndex, std::string feature)
    : m_body(body), m_faceIndex(faceIndex), m_feature(std::move(feature)) {}

// The outputs are written even on E_FAIL, and body is lent without an added reference. Index -1
// passes only with a feature name.
HRESULT cadReference::Resolve(cadBody*& body, int& faceIndex, std::string& feature) {
    body = m_body.get();
    faceIndex = m_faceIndex;
    feature = m_feature;
    return body && (faceIndex >= 0 || !feature.empty()) ? S_OK : E_FAIL;
}

bool cadReference::QueryOwnInterface(const cadIID& iid, void** out) {
    if (CAD_QUERY_OWN(cadIAReference)) return true;
    return cadBaseUnknown::QueryOwnInterface(iid, out);
}
