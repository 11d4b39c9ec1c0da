/*
 * Implements a leaf that forwards a draw to its geometry nodes in list order. Each entry owns one
 * reference, taken on adding or copying and given back on removal or destruction, so copied leaves
 * share their data nodes.
 */
#include "lmoLeafNode.h"

#include "lmoDataNode.h"

#include <algorithm>

lmoLeafNode::lmoLeafNode() = default;

lmoLeafNode::lmoLeafNode(const lmoLeafNode& other) : lmoHierarchyNode(other), m_data(other.m_data) {
    for (lmoDataNode* data : m_data)
        data->AddRef();
}

lmoLeafNode& lmoLeafNode::operator=(const lmoLeafNode& other) {
    if (this == &other) return *this;
    lmoHierarchyNode::operator=(other);
    // New references come first, so data held by both leaves survives the release of the old list
    // below.
    for (lmoDataNode* data : other.m_data)
        data->AddRef();
    std::vector<lmoDataNode*> old = other.m_data;
    old.swap(m_data);
    for (lmoDataNode* data : old)
        data->Release();
    return *this;
}

lmoLeafNode::~lmoLeafNode() {
    RemoveAllData();
}

EnumLumoError lmoLeafNode::OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) {
    // Data nodes must not change this list while it is being walked; their results are dropped.
    for (lmoDataNode* data : m_data)
        if (data) data->Draw(mode, mask, state);
    return LUMO_OK;
}

EnumLumoError lmoLeafNode::AddData(lmoDataNode* data) {
    if (!data) return LUMO_NULL_DATA;
    if (std::find(m_data.begin(), m_data.end(), data) != m_data.end()) return LUMO_DATA_PRESENT;
    m_data.push_back(data);
    data->AddRef();
    return LUMO_OK;
}

EnumLumoError lmoLeafNode::RemoveData(lmoDataNode* data) {
    if (!data) return LUMO_NULL_DATA;
    const auto found = std::find(m_data.begin(), m_data.end(), data);
    if (found == m_data.end()) return LUMO_DATA_NOT_FOUND;
    m_data.erase(found);
    data->Release();
    return LUMO_OK;
}

EnumLumoError lmoLeafNode::RemoveAllData() {
    std::vector<lmoDataNode*> old;
    // Emptying the member first means that a destructor run by Release finds no stale entries.
    old.swap(m_data);
    for (lmoDataNode* data : old)
        data->Release();
    return LUMO_OK;
}
