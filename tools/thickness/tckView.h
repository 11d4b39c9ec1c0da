#pragma once
// The thickness checker in one 3D view: its renderer draws the results and answers the view's probing,
// zooming and rotation-centre picks.

#include "qmMetaView.h"

#include <memory>

class tckDoc;
class tckRenderer;

class tckView : public qmMetaView {
public:
    tckView(CNativeTVView* view, tckDoc* doc);
    ~tckView() override;

    void OnPresent() override;
    // In probe mode the facet under the point is probed; the view is redrawn in every case.
    void OnProbe(unsigned flags, int x, int y) override;
    void ZoomWindow(int x1, int y1, int x2, int y2) override;
    void SetRotationCentreAt(const int xy[2]) override;
    void OnDraw() override;
    bool CanClipAtSelection() override;
    bool GetSelectionPlane(hvpexVec3& point, hvpexVec3& normal) override;
    void GetHighlightedRegionBox(double box[6]) override;
    bool GetProbedPoint(hvpexVec3& point, double& value, double& secondValue) override;
    void SetHasResults(bool on) override;
    // The region holding the facet under the point.
    int PickCriticalRegion(int x, int y) override;
    // The display mesh takes the opacity; the regions keep theirs.
    void SetModelOpacity(float opacity) override;
    void ShowRegion(tvCriticalRegion* region, const double box[6]) override;
    // The 3D view turns to the region's box and looks along the direction (facet normals point into the
    // material, so the region is seen from outside).
    void ShowRegionAlong(tvCriticalRegion* region, const hvpexVec3& direction, const double box[6]) override;

    // Forgets the probed facet (at the start and end of every computation or restore).
    void ResetPick();
    // The document's result scene (or its model scene), the orientation kept and the translation cleared,
    // so the model is centred.
    void ShowScene(bool results);
    tckRenderer& GetRenderer() const { return *m_renderer; }

private:
    std::unique_ptr<tckRenderer> m_renderer;
};
