/*
 * Stores a plain view pointer, which copying and assignment duplicate, so both annotations name
 * the same view.
 */
#include "lmoRedlineNode.h"

lmoRedlineNode::lmoRedlineNode(lmoRedlineViewNode* view) : m_view(view) {}

lmoRedlineNode::lmoRedlineNode(const lmoRedlineNode& other) = default;

lmoRedlineNode& lmoRedlineNode::operator=(const lmoRedlineNode& other) = default;

lmoRedlineNode::~lmoRedlineNode() = default;
