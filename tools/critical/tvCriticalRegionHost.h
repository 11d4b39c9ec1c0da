#pragma once
// What critical regions and their lists reach of the program: the library of the current tool's document
// (only while that tool runs), the camera of the active 3D view, and the active view's redraw. The tools
// give their lists one; tests give a bare library.

#include "hvpexVec3.h"

class hvpexLibrary;
class ILumoCamera;
class tvCriticalRegion;

class tvICriticalRegionHost {
public:
    virtual ~tvICriticalRegionHost() = default;

    // Null when the list's tool is not the running current tool.
    virtual hvpexLibrary* GetLibrary() = 0;
    virtual bool IsToolRunning() = 0;
    // Null without an active 3D view.
    virtual ILumoCamera* GetActiveCamera() = 0;
    virtual void RedrawActiveView() = 0;
    // The display mesh of the active document stops showing result colours.
    virtual void DisableMeshColors() = 0;
    // The active view's two-pass drawing (back faces shown apart).
    virtual bool GetTwoPass() = 0;
    // The section tools' views draw a region's facets or edges in the colour (red, green, blue, alpha 0-1).
    virtual void DrawSectionRegion(const tvCriticalRegion&, const float[4]) {}
    // The section plane's normal from the running tool's plane panel; false when there is none.
    virtual bool GetSectionNormal(hvpexVec3&) { return false; }
};
