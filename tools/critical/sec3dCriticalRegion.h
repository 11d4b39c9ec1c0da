#pragma once
// A critical region of the 3D section tool: facets of a meshed section face, drawn by the section view.

#include "tckCriticalRegion.h"

class sec3dCriticalRegion : public tvCriticalRegion {
public:
    sec3dCriticalRegion(const std::string& title, ILumoCamera* camera, tvICriticalRegionHost* host);

    void Draw(bool twoPass) override;
    void DrawSelected(bool twoPass) override;

    int GetSectionFace() const { return m_sectionFace; }
    int GetBody() const { return m_body; }
    void SetPlace(int sectionFace, int body) {
        m_sectionFace = sectionFace;
        m_body = body;
    }
    // For the kept references: the representative and the elements by the facets of the new section.
    void Rebind(hvpexLibFacet* representative, std::vector<hvpexLibFacet*> facets);

protected:
    void PlaceOf(const hvpexLibFacet* facet, const tvRegionLocator& locator, int& body,
                 int& face) const override;
    hvpexLibFacet* Resolve(hvpexLibrary* library, int body, int face, int id) const override;
    void LoadKindFields(const hvpexImpExpRegion& record) override;

private:
    int m_sectionFace = -1;
    int m_body = -1;
};

// The facet of the body's section face at these positions with the id; null when any names nothing.
hvpexLibFacet* tvResolveSectionFacet(hvpexLibrary* library, int body, int sectionFace, int id);
