/*
 * Fixes the element type of hvpexGrowArray to double, keeping its constructors.
 */
#pragma once

#include "hvpexGrowArray.h"

class hvpexDoubleArray : public hvpexGrowArray<double> {
public:
    using hvpexGrowArray<double>::hvpexGrowArray;
};
