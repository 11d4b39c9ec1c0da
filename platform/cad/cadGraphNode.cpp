/*
 * Implements the drawn tree node and names the interface that refreshes it. The object type is
 * part of the meta-class name because requests for a name already known return the first
 * meta-class, so a shared name would give every node the first one's late type.
 */
#include "cadGraphNode.h"

#include "cadDictionary.h"

namespace {
constexpr cadIID kIIDGraphNode = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A1D");
constexpr cadIID kIIDNavigModify = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A1E");
} // namespace

CAD_IMPLEMENT_INTERFACE(cadINavigModify, cadBaseUnknown, kIIDNavigModify)

cadGraphNode::cadGraphNode(const std::string& objectType)
    : m_meta(cadRetrieveMetaObject(("cadGraphNode:" + objectType).c_str(), cadClassKind::Component, nullptr,
                                   cadNodeType(objectType).c_str())) {}

const cadIID& cadGraphNode::ClassId() {
    return kIIDGraphNode;
}

bool cadGraphNode::QueryOwnInterface(const cadIID& iid, void** out) {
    // cadBaseUnknown is a virtual base, so its address can differ from this one; a caller must
    // read the pointer back as cadGraphNode.
    if (iid == ClassId()) {
        *out = this;
        return true;
    }
    return cadBaseUnknown::QueryOwnInterface(iid, out);
}

void cadGraphNode::SetPixelImage(const std::string& icon, int setting1, int setting2) {
    m_icon = icon;
    m_settings[0] = setting1;
    m_settings[1] = setting2;
}
