/*
 * Implements a group node that forwards a draw to its children in list order. The list owns one
 * reference per entry, and copying, adding, removing and destruction keep the counts in step with
 * it. Copies are shallow: both branches then hold the same child nodes.
 */
#include "lmoBranchNode.h"

#include <algorithm>

lmoBranchNode::lmoBranchNode() = default;

lmoBranchNode::lmoBranchNode(const lmoBranchNode& other)
    : lmoHierarchyNode(other), m_children(other.m_children) {
    for (lmoHierarchyNode* child : m_children)
        child->AddRef();
}

lmoBranchNode& lmoBranchNode::operator=(const lmoBranchNode& other) {
    if (this == &other) return *this;
    lmoHierarchyNode::operator=(other);
    // References first: a child shared by both lists must not drop to 0 in between.
    for (lmoHierarchyNode* child : other.m_children)
        child->AddRef();
    // After the swap the old entries are released from a separate list. Going from {A, B} to {B,
    // C}, B gains one reference and loses one.
    std::vector<lmoHierarchyNode*> old = other.m_children;
    old.swap(m_children);
    for (lmoHierarchyNode* child : old)
        child->Release();
    return *this;
}

lmoBranchNode::~lmoBranchNode() {
    RemoveAllChildren();
}

EnumLumoError lmoBranchNode::OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) {
    // The list is walked in place, so a child must not add or remove entries here while it draws.
    // What a child's Draw returns is ignored.
    for (lmoHierarchyNode* child : m_children)
        if (child) child->Draw(mode, mask, state);
    return LUMO_OK;
}

EnumLumoError lmoBranchNode::AddChild(lmoHierarchyNode* node) {
    if (!node) return LUMO_NULL_NODE;
    if (std::find(m_children.begin(), m_children.end(), node) != m_children.end()) return LUMO_NODE_PRESENT;
    return PushChild(node);
}

EnumLumoError lmoBranchNode::PushChild(lmoHierarchyNode* node) {
    if (!node) return LUMO_NULL_NODE;
    m_children.push_back(node);
    node->AddRef();
    return LUMO_OK;
}

EnumLumoError lmoBranchNode::RemoveChild(lmoHierarchyNode* node) {
    if (!node) return LUMO_NULL_NODE;
    const auto found = std::find(m_children.begin(), m_children.end(), node);
    if (found == m_children.end()) return LUMO_NODE_NOT_FOUND;
    m_children.erase(found);
    // Release comes last because it may destroy the node. If the node was pushed twice, the other
    // entry keeps its own reference.
    node->Release();
    return LUMO_OK;
}

int lmoBranchNode::GetNumChildren() const {
    return static_cast<int>(m_children.size());
}

EnumLumoError lmoBranchNode::RemoveAllChildren() {
    // Taken out first, so that a child's destructor never sees a half-emptied list.
    std::vector<lmoHierarchyNode*> old;
    old.swap(m_children);
    for (lmoHierarchyNode* child : old)
        child->Release();
    return LUMO_OK;
}

lmoHierarchyNode* lmoBranchNode::GetChild(int index) const {
    // Tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= GetNumChildren()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}
