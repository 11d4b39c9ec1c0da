#pragma once
// Draws the thickness checker's results in one 3D view and answers its picking questions: the coloured
// display mesh, the probe of one facet (a line and a cone for the ray methods, a sphere for the sphere
// method) with its value tag, and the facet and model point under a window point. Picks cast the
// camera's ray through the window point against the facets of each body whose box it crosses, nearest
// hit first, so a pick never redraws the model.

#include "tvRenderer.h"

#include "hvpexVec3.h"

#include <string>

class hvpexLibFacet;
class tckDoc;
class tckView;

class tckRenderer : public tvRenderer {
public:
    tckRenderer(tckDoc* doc, tckView* view);

    void OnPresent() override;
    void OnDraw() override;
    void ResetPick() override;

    // The facet under the window point becomes the probed one (none on a miss or a back face).
    void Probe(int x, int y);
    // The nearest facet under the window point; null on a miss.
    hvpexLibFacet* PickFacet(int x, int y) const { return CastPick(x, y, nullptr); }
    // The model point under the window point; the last one found stays in out on a miss.
    bool PickModelPoint(int x, int y, hvpexVec3& out);
    int CanClipAtSelection() const;
    bool GetSelectionPlane(hvpexVec3& point, hvpexVec3& normal) const;
    bool GetProbedPoint(hvpexVec3& point, double& value, double& secondValue) const;
    // The probed facet's box; untouched without one.
    void GetProbedFacetBox(double box[6]) const;
    void SetHasResults(bool on);
    // "%4.*f <unit>" of the probed facet's display value; empty for a code.
    std::string ValueTagText() const;

    hvpexLibFacet* GetProbedFacet() const { return m_probed; }
    int GetPickedName() const { return m_pickedName; }
    // The two ends the probe shows: measuring point and far point (ray) or contact point (sphere).
    bool GetProbeEnds(hvpexVec3& p, hvpexVec3& q) const;
    // Back faces give no facet while the view draws in two passes (the view's flag).
    void SetTwoPass(bool on);

private:
    bool IsTwoPass() const;
    // Nearest hit of the window point's ray, body by body in library order.
    hvpexLibFacet* CastPick(int x, int y, hvpexVec3* hitPoint) const;
    void MarkerUpdate();
    void ProbeDisplay();
    void RayProbe();
    void SphereProbe();
    void ValueTag();
    // In locate mode, the tool's critical regions over the model.
    void DrawCriticalRegions();
    // The sphere method's centre and radius of the probed facet.
    void SphereOf(hvpexVec3& centre, double& radius) const;
    hvpexVec3 ContactPoint() const;

    tckDoc* m_doc;   // not owned
    tckView* m_view; // not owned
    int m_pickX = 0, m_pickY = 0;
    int m_pickedName = -1;
    hvpexLibFacet* m_probed = nullptr; // observed
    hvpexVec3 m_pickedPoint{0, 0, 0};
};
