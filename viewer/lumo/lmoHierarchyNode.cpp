/*
 * Draws a graph node inside its own transform and lets picking find it again. A node enters a
 * process-wide name table when it is constructed and leaves it when destroyed. Draw pushes that
 * name on the GL name stack, and FromPickName turns a name read from a hit back into the node. The
 * transform is shared by reference count.
 */
#include "lmoHierarchyNode.h"

#include "lmoBaseTransform.h"

#include <GL/gl.h>

#include <unordered_map>

namespace {

struct PickNames {
    std::unordered_map<std::uint32_t, lmoHierarchyNode*> nodes;
    std::uint32_t next = 1;

    std::uint32_t Add(lmoHierarchyNode* node) {
        // 0 is never given out; after a wrap, names still in use are skipped.
        while (next == 0 || nodes.count(next))
            ++next;
        const std::uint32_t name = next++;
        nodes.emplace(name, node);
        return name;
    }
};

// The table is created inside the first node's constructor, so it is destroyed after any node with
// static lifetime.
PickNames& Names() {
    static PickNames names;
    return names;
}

} // namespace

lmoHierarchyNode::lmoHierarchyNode() : m_pickName(Names().Add(this)) {}

// The copy shares the transform, taking its own reference, but registers under a fresh pick name.
lmoHierarchyNode::lmoHierarchyNode(const lmoHierarchyNode& other)
    : lmoBaseNode(other), m_transform(other.m_transform), m_userType(other.m_userType),
      m_pickName(Names().Add(this)) {
    if (m_transform) m_transform->AddRef();
}

// The pick name stays as it is, since the table still maps it to this node.
lmoHierarchyNode& lmoHierarchyNode::operator=(const lmoHierarchyNode& other) {
    if (this != &other) {
        lmoBaseNode::operator=(other);
        SetTransform(other.m_transform);
        m_userType = other.m_userType;
    }
    return *this;
}

lmoHierarchyNode::~lmoHierarchyNode() {
    Names().nodes.erase(m_pickName);
    if (m_transform) m_transform->Release();
}

lmoHierarchyNode* lmoHierarchyNode::FromPickName(std::uint32_t name) {
    const auto& nodes = Names().nodes;
    const auto found = nodes.find(name);
    return found == nodes.end() ? nullptr : found->second;
}

EnumLumoError lmoHierarchyNode::Draw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* parent) {
    if (m_transform) m_transform->Apply();
    // Kept in a variable because mask changes below and the pop must match the push. With mask 4
    // and user type 6 the node is named; a user type of 0 never is.
    const bool named = (mask & m_userType) != 0;
    if (named) {
        glPushName(m_pickName);
        mask = 255;
    }
    const EnumLumoError result = lmoBaseNode::Draw(mode, mask, parent);
    if (named) glPopName();
    if (m_transform) m_transform->UnApply();
    return result;
}

lmoBaseTransform* lmoHierarchyNode::GetTransform() const {
    return m_transform;
}

EnumLumoError lmoHierarchyNode::SetTransform(lmoBaseTransform* transform) {
    if (transform == m_transform) return LUMO_OK;
    // The new transform is referenced before the old one is released, in case the old one held the
    // last reference to it.
    if (transform) transform->AddRef();
    if (m_transform) m_transform->Release();
    m_transform = transform;
    return LUMO_OK;
}

unsigned char lmoHierarchyNode::GetUserType() const {
    return m_userType;
}

EnumLumoError lmoHierarchyNode::SetUserType(unsigned char type) {
    m_userType = type;
    return LUMO_OK;
}

void lmoHierarchyNode::dump(FILE*, unsigned long) {}
