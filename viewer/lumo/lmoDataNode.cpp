/*
 * Gives leaf nodes their defaulted special members and a dump that does nothing.
 */
#include "lmoDataNode.h"

lmoDataNode::lmoDataNode() = default;

lmoDataNode::lmoDataNode(const lmoDataNode& other) = default;

lmoDataNode& lmoDataNode::operator=(const lmoDataNode& other) = default;

lmoDataNode::~lmoDataNode() = default;

void lmoDataNode::dump(FILE*, unsigned long) {}
