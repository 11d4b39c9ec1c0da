/*
 * Defines a defaulted constructor and destructor on top of lmoBaseState.
 */
#include "lmoNodeState.h"

lmoNodeState::lmoNodeState() = default;

lmoNodeState::~lmoNodeState() = default;
