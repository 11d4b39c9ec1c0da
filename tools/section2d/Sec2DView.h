#pragma once
// The 2D section tool in one 3D view: the model drawn see-through, every profile edge as a line coloured
// by its value, the probed edge with its arrow (ray) or circle (rolling circle) and its value tag.

#include "Sec2DProfileColors.h"
#include "Sec2DProfiles.h"

#include "qmMetaView.h"

#include <vector>

class Sec2DDoc;
class hvpexEdge;

class Sec2DView : public qmMetaView {
public:
    Sec2DView(CNativeTVView* view, Sec2DDoc* doc);

    void OnPresent() override;
    void OnDraw() override;
    void OnPaint() override;
    void OnProbe(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnPointPick(unsigned, int, int) override {}
    void DrawModelBlended() override;
    bool GetProbedPoint(hvpexVec3& point, double& value, double& secondValue) override;
    void SetModelOpacity(float opacity) override { m_opacity = opacity; }
    void SetHasResults(bool on) override { m_hasResults = on; }

    // The edges in one colour: red, green, blue and alpha in 0..1.
    void DrawEdges(const std::vector<hvpexEdge*>& edges, const double colour[4]);
    // The edge named by the four indices; null for any index out of range.
    hvpexEdge* FindEdge(int body, int face, int loop, int edge) const;
    void ClearProbe();
    // The profile edge under the window point (within 2.5 pixels, nearest the eye) becomes the probed one.
    void Probe(int x, int y);
    // The position of the critical region whose edge lies under the window point; -1 when none.
    int PickCriticalRegion(int x, int y) override;
    void ShowRegion(tvCriticalRegion* region, const double box[6]) override;
    // The region's direction is the section plane's normal: the profile is seen face on.
    void ShowRegionAlong(tvCriticalRegion* region, const hvpexVec3& direction, const double box[6]) override;

    hvpexEdge* GetProbedEdge() const { return m_probed; }
    const Sec2DEdgeName& GetProbedName() const { return m_probedName; }
    bool HasResultsFlag() const { return m_hasResults; }
    float GetModelOpacity() const { return m_opacity; }

    // How this view colours the profiles: the document's colour-band panel and outside flag, grey
    // without results.
    Sec2DColoring Coloring() const;

private:
    // The profile edge under the window point, and its name; null when none.
    hvpexEdge* EdgeAt(int x, int y, Sec2DEdgeName* name);
    void LineStyle() const;
    void DrawProfiles();
    void DrawProbe();

    Sec2DDoc* m_doc; // not owned
    float m_opacity = 1.0f;
    hvpexEdge* m_probed = nullptr; // observed
    Sec2DEdgeName m_probedName;
    int m_probeX = 0, m_probeY = 0;
    bool m_hasResults = false;
};
