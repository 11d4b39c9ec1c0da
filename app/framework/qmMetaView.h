#pragma once
// The drawing and interaction part of one analysis in one 3D view: the 3D view hands it its drawing
// passes and mouse events while the tool is current. The base draws nothing and keeps the clipping
// plane that the tool had in this view.

#include "hvpexVec3.h"

class CNativeTVView;
class ILumoCamera;
class qmMetaDoc;
class tvCriticalRegion;
class tvProfileItem;

class qmMetaView {
public:
    qmMetaView(CNativeTVView* view, qmMetaDoc* toolDoc);
    virtual ~qmMetaView();
    qmMetaView(const qmMetaView&) = delete;
    qmMetaView& operator=(const qmMetaView&) = delete;

    // Just before the buffers are swapped.
    virtual void OnPresent();
    virtual void OnProbe(unsigned flags, int x, int y);
    virtual void OnPaint();
    virtual void OnLButtonDown(unsigned flags, int x, int y);
    virtual void OnPointPick(unsigned flags, int x, int y);
    virtual void ZoomWindow(int x1, int y1, int x2, int y2);
    // The camera takes its rotation centre from the pick at the window point.
    virtual void SetRotationCentreAt(const int xy[2]);
    // The scene pass, after the clear, instead of the plain mesh.
    virtual void OnDraw();
    virtual void SetSurfaceTransparency(float reference, float compare);
    virtual void SetModelOpacity(float opacity);
    virtual void DrawModelBlended();
    // The 3D view's own reset.
    virtual void ResetView();
    virtual bool CanClipAtSelection();
    virtual bool GetSelectionPlane(hvpexVec3& point, hvpexVec3& normal);
    virtual void SetHighlightedRegion(tvCriticalRegion* region);
    virtual void SetHighlightedProfileItem(tvProfileItem* item);
    virtual void HighlightCurrentRegion();
    // Untouched when nothing is highlighted.
    virtual void GetHighlightedRegionBox(double box[6]);
    virtual bool GetProbedPoint(hvpexVec3& point, double& value, double& secondValue);
    virtual void ToggleDisplayOption();
    // Keeps the view's clipping plane for this tool / puts it back.
    virtual void SaveClipPlane();
    virtual void RestoreClipPlane();
    virtual void SetHasResults(bool on);
    virtual void ShowRegion(tvCriticalRegion* region, const double box[6]);
    // As ShowRegion, with the direction to look along at the region (its Select answer, a facet normal;
    // zero when it gave none); views that turn the camera override this, the others show the region as
    // ShowRegion does.
    virtual void ShowRegionAlong(tvCriticalRegion* region, const hvpexVec3& direction, const double box[6]);
    // The list position of the critical region under the window point; -1 when none.
    virtual int PickCriticalRegion(int x, int y);

    bool IsForView(const CNativeTVView* view) const { return m_view == view; }
    int GetCadMode() const;
    ILumoCamera* GetCamera() const;
    bool GetModelView(double matrix[16]) const;
    void SetViewMatrix(const double matrix[16]);
    void Redraw();

    CNativeTVView* GetTVView() const { return m_view; }
    qmMetaDoc* GetToolDoc() const { return m_toolDoc; }
    const hvpexVec3& GetSavedClipPoint() const { return m_clipPoint; }
    const hvpexVec3& GetSavedClipNormal() const { return m_clipNormal; }

private:
    qmMetaDoc* m_toolDoc;  // not owned
    CNativeTVView* m_view; // not owned
    hvpexVec3 m_clipPoint{0, 0, 0};
    hvpexVec3 m_clipNormal{0, 0, 1};
};
