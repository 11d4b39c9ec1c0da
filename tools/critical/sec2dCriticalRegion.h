#pragma once
// A critical region of the 2D section tool: connected section edges (of one loop, or of loops that touch),
// measured by length, drawn by the section view. Each edge keeps its place: body, section face, loop and
// position in the loop, by which records and kept references name it.

#include "tvCriticalRegion.h"

#include <vector>

class hvpexEdge;
class hvpexLoop;

// Loop -1 is the outer loop, k >= 0 the inner loop k.
struct tvEdgePlace {
    int body = -1, face = -1, loop = -1, position = -1;
    bool operator==(const tvEdgePlace&) const = default;
};

// 0x00BBGGRR of a fresh region: yellow, apart from the profile's band colours.
constexpr tvRegionColor kEdgeRegionColor = 0x0000FFFF;

class sec2dCriticalRegion : public tvCriticalRegion {
public:
    sec2dCriticalRegion(const std::string& title, ILumoCamera* camera, tvICriticalRegionHost* host);

    // Selected; out := the section plane's normal while the tool runs and there is a representative.
    void Select(hvpexVec3& out) override;
    // The representative edge's midpoint and its in-plane normal.
    void GetLocation(hvpexVec3& point, hvpexVec3& normal) override;
    void SaveToRecord(hvpexImpExpRegion& record, tvRegionLocator& locator) override;
    // Edges that name nothing in the host's section are dropped; false when the representative does not
    // resolve.
    bool LoadFromRecord(const hvpexImpExpRegion& record) override;
    // Length: the sum of the edge lengths.
    void ComputeArea() override;
    void ComputeMin() override;
    void ComputeMax() override;
    void Draw(bool twoPass) override;
    void DrawSelected(bool twoPass) override;
    void Reset() override;
    bool HasRepresentative() const override { return m_rep >= 0; }
    double GetRepresentativeValue() const override;

    void AddEdge(hvpexEdge* edge, const tvEdgePlace& place);
    const std::vector<hvpexEdge*>& Edges() const { return m_edges; }
    const std::vector<tvEdgePlace>& Places() const { return m_places; }
    hvpexEdge* GetRepresentativeEdge() const { return m_rep >= 0 ? m_edges[size_t(m_rep)] : nullptr; }
    // The representative's position among the edges; -1 without one.
    int GetRepresentativeSlot() const { return m_rep; }
    // Pointer comparison.
    bool ContainsEdge(const hvpexEdge* edge) const;
    // For the kept references: the edges in the new section and the representative's slot among them.
    void Rebind(std::vector<hvpexEdge*> edges, std::vector<tvEdgePlace> places, int representative);

    int GetLoop() const { return m_loop; }
    int GetSectionFace() const { return m_sectionFace; }
    int GetBody() const { return m_body; }
    void SetPlace(int loop, int sectionFace, int body) {
        m_loop = loop;
        m_sectionFace = sectionFace;
        m_body = body;
    }

private:
    void ComputeEdgeExtreme(bool maximum);
    bool SectionNormal(hvpexVec3& out) const;

    int m_loop = -1; // -1 the outer loop, else the inner loop's index
    int m_sectionFace = -1;
    int m_body = -1;
    int m_rep = -1;                  // slot of the representative edge
    std::vector<hvpexEdge*> m_edges; // observed
    std::vector<tvEdgePlace> m_places;
};

// The edge at the place in the library's current section; null when any part of the place names nothing.
hvpexEdge* tvResolveSectionEdge(hvpexLibrary* library, const tvEdgePlace& place);

// The loop (-1 outer, else the inner loop's index) of the body's section face at these positions; null
// when any of them names nothing.
hvpexLoop* tvResolveSectionLoop(hvpexLibrary* library, int body, int sectionFace, int loop);
