#pragma once

#include "lmoBaseState.h"

// Kept for the library's class set; nodes embed lmoBaseState.
class lmoNodeState : public lmoBaseState {
public:
    lmoNodeState();
    ~lmoNodeState() override;
};
