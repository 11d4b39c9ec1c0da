/*
 * Draws one reference-counted data node and keeps its count balanced. Assignment and destruction
 * go through SetData, which exchanges the references; a copied leaf shares the data node with the
 * original.
 */
#include "lmoSingleDataLeafNode.h"

#include "lmoDataNode.h"

lmoSingleDataLeafNode::lmoSingleDataLeafNode() = default;

lmoSingleDataLeafNode::lmoSingleDataLeafNode(const lmoSingleDataLeafNode& other)
    : lmoHierarchyNode(other), m_data(other.m_data) {
    // The copied pointer is already in place, so SetData would see no change and take no
    // reference.
    if (m_data) m_data->AddRef();
}

lmoSingleDataLeafNode& lmoSingleDataLeafNode::operator=(const lmoSingleDataLeafNode& other) {
    if (this != &other) {
        lmoHierarchyNode::operator=(other);
        SetData(other.m_data);
    }
    return *this;
}

lmoSingleDataLeafNode::~lmoSingleDataLeafNode() {
    SetData(nullptr);
}

EnumLumoError lmoSingleDataLeafNode::OnDraw(EnumLumoDrawWhat mode, unsigned char mask,
                                            const lmoBaseState* state) {
    if (m_data) m_data->Draw(mode, mask, state);
    return LUMO_OK;
}

EnumLumoError lmoSingleDataLeafNode::SetData(lmoDataNode* data) {
    if (data == m_data) return LUMO_OK;
    // The new reference is taken before the old one is released, in case the old node's end would
    // also free the new one.
    if (data) data->AddRef();
    lmoDataNode* old = m_data;
    m_data = data;
    if (old) old->Release();
    return LUMO_OK;
}

lmoDataNode* lmoSingleDataLeafNode::GetData() const {
    return m_data;
}
