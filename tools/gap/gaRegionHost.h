#pragma once
// What gap analysis' critical regions reach of the program: the running document's library and its
// reference bodies, its display mesh, and the active 3D view's camera and redraw.

#include "gaCriticalRegionHost.h"

class qmMetaTool;

class gaRegionHost : public gaICriticalRegionHost {
public:
    explicit gaRegionHost(qmMetaTool* tool) : m_tool(tool) {}

    hvpexLibrary* GetLibrary() override;
    bool IsToolRunning() override;
    ILumoCamera* GetActiveCamera() override;
    void RedrawActiveView() override;
    void DisableMeshColors() override;
    bool GetTwoPass() override { return false; }
    bool IsReferenceBody(const hvpexLibBody* body) override;

private:
    qmMetaTool* m_tool; // not owned
};
