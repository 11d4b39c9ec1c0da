#pragma once
// What the 3D section tool's critical regions reach of the program: the running document's library, the
// active 3D view's camera and redraw, and the section view that draws a region's facets.

#include "tvCriticalRegionHost.h"

class qmMetaTool;
class qmMetaView;

class Sec3DRegionHost : public tvICriticalRegionHost {
public:
    explicit Sec3DRegionHost(qmMetaTool* tool) : m_tool(tool) {}

    hvpexLibrary* GetLibrary() override;
    bool IsToolRunning() override;
    ILumoCamera* GetActiveCamera() override;
    void RedrawActiveView() override;
    // The section tool never colours the display mesh by result.
    void DisableMeshColors() override {}
    bool GetTwoPass() override { return false; }
    void DrawSectionRegion(const tvCriticalRegion& region, const float rgba[4]) override;

protected:
    qmMetaTool* Tool() const { return m_tool; }
    // The tool document's view of the active 3D view, else its first; null without one.
    qmMetaView* ActiveView() const;

private:
    qmMetaTool* m_tool; // not owned
};
