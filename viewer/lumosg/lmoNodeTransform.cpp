/*
 * Builds a transform, handing a given 16-element matrix to lmoBaseTransform.
 */
#include "lmoNodeTransform.h"

lmoNodeTransform::lmoNodeTransform() = default;

lmoNodeTransform::lmoNodeTransform(const double matrix[16]) : lmoBaseTransform(matrix) {}

lmoNodeTransform::~lmoNodeTransform() = default;
