#pragma once
// The drawing of gap analysis in one 3D view: the reference surface coloured by its gap in two triangle
// buffers (in and out of the colour range), the compare surface grey in a third, the probed facet's
// sphere, opposite facet and label. The buffers are rebuilt when the colours change, at most once per
// repaint, not on every frame.

#include "gaTriangleBuffer.h"

#include "hvpexColorMap.h"
#include "hvpexVec3.h"

#include <vector>

class CNativeTVView;
class ILumoCamera;
class gaDoc;
class hvpexLibBody;
class hvpexLibFacet;
class hvpexLibVertex;

class gaRenderer {
public:
    gaRenderer(gaDoc* doc, CNativeTVView* view);

    // 1 after a computation (range from the document, the compare buffer refilled), 0 after a change of
    // the colour band (range from the panel). The buffers follow at the next RebuildIfPending.
    void SetColorMode(int mode);
    void RebuildIfPending();
    bool IsRebuildPending() const { return m_pendingMode >= 0; }
    void SetSurfaceTransparency(float reference, float compare);

    void Draw(bool locateMode);
    // The reference facet under the window point (the nearest one along the eye ray) becomes the probed
    // facet; none on a miss.
    void Pick(ILumoCamera* camera, int x, int y);
    void SetProbedFacet(hvpexLibFacet* facet);
    hvpexLibFacet* GetProbedFacet() const { return m_probed; }
    void ClearProbe() { SetProbedFacet(nullptr); }

    // The area-weighted mean of the values of the facets around the vertex whose value is above -t and
    // within [lo - t, hi + t]; 0 when there is none.
    static double VertexValue(const hvpexLibVertex* vertex, double lo, double hi, double t);

    const gaTriangleBuffer& InRange() const { return m_inRange; }
    const gaTriangleBuffer& OutOfRange() const { return m_outOfRange; }
    const gaTriangleBuffer& Compare() const { return m_compare; }
    const hvpexColorMap& ColorMap() const { return m_map; }
    int GetRebuildCount() const { return m_rebuilds; }

private:
    void Rebuild(int mode);
    void FillCompare();
    void SetMapRange(double lo, double hi);
    void DrawBuffer(const gaTriangleBuffer& buffer) const;
    void DrawMarker() const;
    void DrawLabel() const;
    void SetMarkerPoints();

    gaDoc* m_doc; // not owned
    hvpexColorMap m_map;
    int m_probeX = 0, m_probeY = 0;
    hvpexLibFacet* m_probed = nullptr; // observed
    CNativeTVView* m_view;             // not owned
    gaTriangleBuffer m_inRange, m_outOfRange, m_compare;
    int m_pendingMode = -1;
    int m_rebuilds = 0;
};
