/*
 * Makes the drawing of a branch depend on its camera snapshot: OnDraw goes on to the children only
 * while the snapshot is current. The node owns the snapshot through a raw pointer, so copying,
 * assignment and destruction handle it by hand, with Clone making the duplicates.
 */
#include "lmoRedlineViewNode.h"

#include "lmoCameraSnapshot.h"

namespace {

// Snapshots are not copyable through their interface; the library's own kind is.
ILumoCameraSnapshot* Clone(const ILumoCameraSnapshot* snapshot) {
    // A null snapshot also fails this cast, so a node without one copies to a node without one.
    const auto* own = dynamic_cast<const lmoCameraSnapshot*>(snapshot);
    if (!own) return nullptr;
    return new lmoCameraSnapshot(own->m_camera, own->m_perspective, own->m_extents, own->m_modelView);
}

} // namespace

lmoRedlineViewNode::lmoRedlineViewNode() = default;

lmoRedlineViewNode::lmoRedlineViewNode(ILumoCameraSnapshot* snapshot) : m_snapshot(snapshot) {}

lmoRedlineViewNode::lmoRedlineViewNode(const lmoRedlineViewNode& other)
    : lmoBranchNode(other), m_redlineCounter(other.m_redlineCounter), m_snapshot(Clone(other.m_snapshot)) {}

lmoRedlineViewNode& lmoRedlineViewNode::operator=(const lmoRedlineViewNode& other) {
    if (this == &other) return *this;
    lmoBranchNode::operator=(other);
    m_redlineCounter = other.m_redlineCounter;
    // Cloned before the old snapshot is deleted, so an allocation that throws leaves m_snapshot
    // valid.
    ILumoCameraSnapshot* copy = Clone(other.m_snapshot);
    delete m_snapshot;
    m_snapshot = copy;
    return *this;
}

lmoRedlineViewNode::~lmoRedlineViewNode() {
    delete m_snapshot;
}

EnumLumoError lmoRedlineViewNode::OnDraw(EnumLumoDrawWhat mode, unsigned char mask,
                                         const lmoBaseState* state) {
    // Hidden children are no error, and without a snapshot they stay hidden.
    if (!m_snapshot || !m_snapshot->IsCurrent()) return LUMO_OK;
    return lmoBranchNode::OnDraw(mode, mask, state);
}

int lmoRedlineViewNode::GetNextRedlineIndex() {
    return ++m_redlineCounter;
}
