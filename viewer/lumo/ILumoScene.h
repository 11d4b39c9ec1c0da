#pragma once

#include "lmoTypes.h"

class lmoHierarchyNode;

// Layer flags of a scene root.
enum : int {
    LUMO_LAYER_1 = 1, // the layer a view can cache in its display list
    LUMO_LAYER_2 = 2,
    LUMO_LAYER_FRONT = 4, // drawn after the depth buffer is cleared, so always on top
};

// The roots a view shows, each with layer flags, and the bound box the view fits its camera to.
class ILumoScene {
public:
    virtual ~ILumoScene();
    virtual EnumLumoError AddNode(lmoHierarchyNode* node, int layers) = 0;
    virtual EnumLumoError RemoveNode(lmoHierarchyNode* node) = 0;
    virtual EnumLumoError RemoveAll() = 0;
    virtual EnumLumoError GetBoundBox(double* box) const = 0;
    virtual EnumLumoError SetBoundBox(const double* box) = 0;
    virtual EnumLumoError ExpandBoundBox(const double* box) = 0;
};
