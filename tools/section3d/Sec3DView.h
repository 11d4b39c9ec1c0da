#pragma once
// The 3D section tool in one 3D view: the model drawn see-through, the section facets coloured by their
// thickness (from arrays), the probe of one section facet with its value tag, picking in select mode
// (a model point for the plane panel) and in probe mode (a section facet), and the view along the plane.

#include "Sec3DSectionMesh.h"

#include "qmMetaView.h"

#include <vector>

class Sec3DDoc;
class hvpexLibFacet;

class Sec3DView : public qmMetaView {
public:
    Sec3DView(CNativeTVView* view, Sec3DDoc* doc);

    void OnPresent() override;
    void OnDraw() override;
    void OnPaint() override;
    void OnProbe(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnPointPick(unsigned flags, int x, int y) override;
    void DrawModelBlended() override;
    void ResetView() override;
    void SetHighlightedRegion(tvCriticalRegion* region) override;
    bool GetProbedPoint(hvpexVec3& point, double& value, double& secondValue) override;
    void ToggleDisplayOption() override { m_outline = !m_outline; }
    void SetModelOpacity(float opacity) override { m_opacity = opacity; }
    void SetHasResults(bool on) override { m_hasResults = on; }

    // The index of the critical region under a window point; -1 (no region list yet).
    int PickCriticalRegion(int x, int y) override;
    // The 3D view turns to the region's box and looks along the direction.
    void ShowRegion(tvCriticalRegion* region, const double box[6]) override;
    void ShowRegionAlong(tvCriticalRegion* region, const hvpexVec3& direction, const double box[6]) override;
    // The facets in one colour: red, green, blue in 0..255 and alpha in 0..1.
    void DrawRegionFacets(const std::vector<hvpexLibFacet*>& facets, const double colour[4]);
    void ClearProbe();
    // The section facet under the window point becomes the probed one (none on a miss).
    void Probe(int x, int y);

    bool HasResultsFlag() const { return m_hasResults; }
    bool GetOutline() const { return m_outline; }
    float GetModelOpacity() const { return m_opacity; }
    hvpexLibFacet* GetProbedFacet() const { return m_probed; }
    const Sec3DSectionMesh& GetSectionMesh() const { return m_mesh; }
    // The section arrays for the current results and panel colours.
    void BuildSectionMesh();

private:
    void DrawSection();
    // In locate mode the current tool's regions over the section; false outside locate mode.
    bool DrawRegions();
    void SectionState() const;
    void DrawLoops();
    // The model point under a window point from the depth buffer; false on the background.
    bool PickModelPoint(int x, int y, hvpexVec3& out);
    void ProbeAt(int x, int y);
    // The measured section facet under a window point (the ray meets the plane inside it); null on a miss.
    hvpexLibFacet* SectionFacetAt(int x, int y);

    Sec3DDoc* m_doc; // not owned
    int m_probedName = -1;
    hvpexLibFacet* m_probed = nullptr; // observed
    int m_probeX = 0, m_probeY = 0;
    float m_opacity = 1.0f;
    bool m_outline = false;
    bool m_hasResults = false;
    Sec3DSectionMesh m_mesh;
};
