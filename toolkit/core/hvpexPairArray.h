/*
 * Keeps pairs of ints by value in the shared growable array.
 */
#pragma once

#include "hvpexGrowArray.h"

struct hvpexIntPair {
    int a;
    int b;
};

class hvpexPairArray : public hvpexGrowArray<hvpexIntPair> {
public:
    using hvpexGrowArray<hvpexIntPair>::hvpexGrowArray;
    /* Returns the new pair's index; hides the base's one-argument Add. */
    int Add(int a, int b) { return hvpexGrowArray<hvpexIntPair>::Add(hvpexIntPair{a, b}); }
};
