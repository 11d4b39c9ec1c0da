#pragma once

#include "lmoBaseTransform.h"

// Kept for the library's class set; hierarchy nodes take any lmoBaseTransform.
class lmoNodeTransform : public lmoBaseTransform {
public:
    lmoNodeTransform();
    explicit lmoNodeTransform(const double matrix[16]);
    ~lmoNodeTransform() override;
};
