/*
 * Ties a facet region to one section face of one body, by their positions, and leaves the drawing
 * to the host. The place set by SetPlace or read by LoadKindFields is what PlaceOf reports for
 * each facet, and Resolve turns such a place and a facet id back into a facet of the library.
 */
#include "sec3dCriticalRegion.h"

#include "tvCriticalRegionHost.h"

#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexSectionFace.h"

sec3dCriticalRegion::sec3dCriticalRegion(const std::string& title, ILumoCamera* camera,
                                         tvICriticalRegionHost* host)
    : tvCriticalRegion(title, camera, host) {
    m_color = kFacetRegionColor;
}

void sec3dCriticalRegion::Draw(bool) {
    if (Host()) Host()->DrawSectionRegion(*this, m_glColor);
}

void sec3dCriticalRegion::DrawSelected(bool) {
    float rgba[4];
    GetEmphasisColor(rgba);
    if (Host()) Host()->DrawSectionRegion(*this, rgba);
}

// Swaps the facet pointers only; minimum, maximum and colour stay as they were before the new cut.
void sec3dCriticalRegion::Rebind(hvpexLibFacet* representative, std::vector<hvpexLibFacet*> facets) {
    m_representative = representative;
    m_facets = std::move(facets);
}

// The facet and the locator are not consulted, since all facets of a region lie on the one section
// face it stores.
void sec3dCriticalRegion::PlaceOf(const hvpexLibFacet*, const tvRegionLocator&, int& body, int& face) const {
    body = m_body;
    face = m_sectionFace;
}

hvpexLibFacet* sec3dCriticalRegion::Resolve(hvpexLibrary* library, int body, int face, int id) const {
    return tvResolveSectionFacet(library, body, face, id);
}

void sec3dCriticalRegion::LoadKindFields(const hvpexImpExpRegion& record) {
    m_min = record.minValue;
    m_max = record.maxValue;
    m_sectionFace = record.faceId;
    m_body = record.bodyId;
}

// Checks each index before using it, so places kept from an earlier section may be passed in even
// when the new one has fewer bodies or faces.
hvpexLibFacet* tvResolveSectionFacet(hvpexLibrary* library, int body, int sectionFace, int id) {
    if (!library || body < 0 || body >= library->GetBodyCount()) return nullptr;
    hvpexLibBody* b = library->GetBody(body);
    if (!b || sectionFace < 0 || sectionFace >= b->GetSectionFaceCount()) return nullptr;
    hvpexSectionFace* f = b->GetSectionFace(sectionFace);
    return f ? f->GetFacetById(id) : nullptr;
}
