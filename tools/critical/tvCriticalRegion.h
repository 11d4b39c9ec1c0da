#pragma once
// One connected patch of facets whose values lie in the user's range: its value range, area, box, title,
// inspection status, comment and colour; drawn and blinked in the 3D view and stored in the exchange
// file's region list as a fixed-size record. The facets belong to the toolkit's bodies.

#include "hvpexVec3.h"

#include <cstdint>
#include <string>
#include <vector>

class hvpexImpExpRegion;
class hvpexLibFacet;
class hvpexLibrary;
class ILumoCamera;
class tvICriticalRegionHost;
class tvRegionLocator;

// 0x00BBGGRR.
using tvRegionColor = uint32_t;

// The record's field widths, terminator included.
constexpr int kRegionTitleField = 60;
constexpr int kRegionStatusField = 15;
constexpr int kRegionCommentField = 261;

class tvCriticalRegion {
public:
    tvCriticalRegion(const std::string& title, ILumoCamera* camera, tvICriticalRegionHost* host);
    virtual ~tvCriticalRegion() = default;
    tvCriticalRegion(const tvCriticalRegion&) = delete;
    tvCriticalRegion& operator=(const tvCriticalRegion&) = delete;

    // Selected state on; out := the representative's unit normal when there is one.
    virtual void Select(hvpexVec3& out);
    // Untouched without a representative.
    virtual void GetLocation(hvpexVec3& point, hvpexVec3& normal);
    // Fills the record from the region; a representative must exist. Body and face are stored by
    // library position.
    virtual void SaveToRecord(hvpexImpExpRegion& record, tvRegionLocator& locator);
    // Resolves the record in the host's library; references that name nothing are dropped. False (the
    // region unusable) when the representative does not resolve.
    virtual bool LoadFromRecord(const hvpexImpExpRegion& record);
    virtual void ComputeArea();
    virtual void ComputeMin();
    virtual void ComputeMax();
    virtual void UpdateColorAndBuffers();
    virtual void Draw(bool twoPass) = 0;
    virtual void DrawSelected(bool twoPass) = 0;
    virtual void Reset();

    void UpdateGlColor();
    void ClearHighlight();
    // Appends the other region's facets, then the defaults, area, buffers and extremes (maximum first
    // when maxFirst, as after a "Less Than" search).
    void Merge(const tvCriticalRegion& other, bool maxFirst);
    // The two halves of Merge, for merging many regions before one rebuild.
    void AppendFacetsOf(const tvCriticalRegion& other);
    void Rebuild(bool maxFirst);
    // Pointer comparison.
    bool Contains(const hvpexLibFacet* facet) const;
    void ComputeExtremes(bool maxFirst);

    void AddFacet(hvpexLibFacet* facet) { m_facets.push_back(facet); }
    const std::vector<hvpexLibFacet*>& Facets() const { return m_facets; }
    int GetFacetCount() const { return static_cast<int>(m_facets.size()); }

    double GetArea() const { return m_area; }
    float GetMin() const { return m_min; }
    float GetMax() const { return m_max; }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetStatus() const { return m_status; }
    void SetStatus(const std::string& status) { m_status = status; }
    // "Not Inspected", "Relevant" or "Irrelevant" become the local texts; any other key changes nothing.
    void SetStatusByKey(const std::string& key);
    // The English key of the status; a text that is none of the three is its own key.
    std::string GetStatusKey() const;
    const std::string& GetComment() const { return m_comment; }
    void SetComment(const std::string& comment) { m_comment = comment; }
    tvRegionColor GetColor() const { return m_color; }
    void SetColor(tvRegionColor color) { m_color = color; }
    const double* GetBox() const { return m_box; }
    bool IsBlinking() const { return m_blink; }
    void SetBlink(bool on) { m_blink = on; }
    const float* GetGlColor() const { return m_glColor; }
    void SetAlpha(float alpha) { m_glColor[3] = alpha; }
    bool IsSelected() const { return m_selected; }
    hvpexLibFacet* GetRepresentative() const { return m_representative; }
    // The 2D section's regions have a representative edge instead of a facet.
    virtual bool HasRepresentative() const { return m_representative != nullptr; }
    // The representative's display value; -1 without one.
    virtual double GetRepresentativeValue() const;
    ILumoCamera* GetCamera() const { return m_camera; }
    const double* GetCameraState() const { return m_cameraState; }

    // The emphasis colour of DrawSelected: blinking alternates two colours on every request.
    void GetEmphasisColor(float rgba[4]) const;

protected:
    tvICriticalRegionHost* Host() const { return m_host; }
    // Where a record places a facet (body and face positions) and how it finds it again; model faces
    // here, section faces for the section kinds.
    virtual void PlaceOf(const hvpexLibFacet* facet, const tvRegionLocator& locator, int& body,
                         int& face) const;
    virtual hvpexLibFacet* Resolve(hvpexLibrary* library, int body, int face, int id) const;
    // Title, extremes, area, colour, status, comment, box and camera state; the loader takes all but the
    // title and the extremes.
    void SaveCommonFields(hvpexImpExpRegion& record) const;
    void LoadCommonFields(const hvpexImpExpRegion& record);
    // The record's fields that only some kinds take.
    virtual void LoadKindFields(const hvpexImpExpRegion&) {}
    // The camera state at an extreme computation, while the tool runs.
    void KeepCameraState();

    float m_min = -1.0f;
    float m_max = -1.0f;
    std::string m_title;
    std::string m_status;
    std::string m_comment;
    tvRegionColor m_color = 0;
    double m_box[6];
    bool m_blink = false;
    float m_glColor[4];
    bool m_selected = false;
    hvpexLibFacet* m_representative = nullptr; // observed
    std::vector<hvpexLibFacet*> m_facets;      // observed
    ILumoCamera* m_camera;                     // not owned
    double m_cameraState[4] = {0, 0, 0, -1};
    double m_area = 0.0;

private:
    void ComputeExtreme(bool maximum);

    tvICriticalRegionHost* m_host; // not owned
};

// Library positions of faces and bodies for records: built once per export, so storing thousands of
// regions stays linear.
class tvRegionLocator {
public:
    explicit tvRegionLocator(hvpexLibrary* library);
    // Body and face positions of the facet's face; false (outputs untouched) when it is not in the library.
    bool Locate(const hvpexLibFacet* facet, int& body, int& face) const;

private:
    struct Position {
        int body, face;
    };
    std::vector<std::pair<const void*, Position>> m_faces; // sorted by face pointer
};

// The facet at body position, face position and id in the library; null when any of them names nothing.
hvpexLibFacet* tvResolveRegionFacet(hvpexLibrary* library, int body, int face, int id);

// The record's title, read within its field (a file's field need not hold the terminator).
std::string tvRecordTitle(const hvpexImpExpRegion& record);
