#pragma once
// Gap analysis in one 3D view: its renderer draws the two surfaces and the probe; probe mode picks a
// reference facet.

#include "gaRenderer.h"

#include "qmMetaView.h"

class gaDoc;

class gaView : public qmMetaView {
public:
    gaView(CNativeTVView* view, gaDoc* doc);

    void OnPresent() override;
    void OnProbe(unsigned flags, int x, int y) override;
    void SetSurfaceTransparency(float reference, float compare) override;
    bool GetProbedPoint(hvpexVec3& point, double& value, double& secondValue) override;
    // The region's representative facet (none without a region) becomes the probed facet.
    void SetHighlightedRegion(tvCriticalRegion* region) override;
    // With nothing probed: the representative of the tool's highlighted region.
    void HighlightCurrentRegion() override;
    void ShowRegion(tvCriticalRegion* region, const double box[6]) override;

    gaRenderer& GetRenderer() { return m_renderer; }

private:
    gaDoc* m_doc; // not owned
    gaRenderer m_renderer;
};
