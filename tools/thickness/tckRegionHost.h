#pragma once
// What the thickness checker's critical regions reach of the program: its active document's library and
// display mesh, and the active 3D view's camera and redraw.

#include "tvCriticalRegionHost.h"

class qmMetaTool;

class tckRegionHost : public tvICriticalRegionHost {
public:
    explicit tckRegionHost(qmMetaTool* tool) : m_tool(tool) {}

    hvpexLibrary* GetLibrary() override;
    bool IsToolRunning() override;
    ILumoCamera* GetActiveCamera() override;
    void RedrawActiveView() override;
    void DisableMeshColors() override;
    bool GetTwoPass() override { return false; }

private:
    qmMetaTool* m_tool; // not owned
};
