/*
 * Supplies the facet search of its base class with section faces in place of model faces, and
 * keeps the regions found across a new cut of the section. SaveFacetRefs reduces each region to
 * positions and facet ids, and RestoreFacetRefs turns these into facets of the new section,
 * matching records to regions by index. The list must therefore stay unchanged between the two
 * calls.
 */
#include "sec3dCriticalRegionList.h"

#include "sec3dCriticalRegion.h"
#include "tvCriticalRegionHost.h"

#include "hvpexLibBody.h"
#include "hvpexLibFacet.h"
#include "hvpexSectionFace.h"

sec3dCriticalRegionList::sec3dCriticalRegionList(tvICriticalRegionHost* host) : tvFacetRegionList(host) {}

sec3dCriticalRegionList::~sec3dCriticalRegionList() = default;

tvCriticalRegion* sec3dCriticalRegionList::NewSection3DRegion(const std::string& title, int sectionFace,
                                                              int body) {
    auto* region = new sec3dCriticalRegion(title, Host() ? Host()->GetActiveCamera() : nullptr, Host());
    region->SetPlace(sectionFace, body);
    return region;
}

void sec3dCriticalRegionList::ForEachFace(hvpexLibBody& body,
                                          const std::function<void(hvpexLibFace&, int)>& fn) {
    for (int i = 0; i < body.GetSectionFaceCount(); ++i)
        fn(*body.GetSectionFace(i), i);
}

// The argument order turns round here: body and face come in, face and body go out. Both are int,
// so the compiler would not notice a mix-up.
tvCriticalRegion* sec3dCriticalRegionList::MakeRegion(const std::string& title, int body, int face) {
    return NewSection3DRegion(title, face, body);
}

void sec3dCriticalRegionList::Draw() {
    DrawPlain();
}

void sec3dCriticalRegionList::DrawForPicking() {
    DrawPlainForPicking();
}

// Reads the ids through the facet pointers, so it must run while the old section's facets still
// exist; after the cut it would be too late.
void sec3dCriticalRegionList::SaveFacetRefs() {
    m_kept.clear();
    for (int i = 0; i < GetCount(); ++i) {
        auto* r = static_cast<sec3dCriticalRegion*>(GetAt(i));
        KeptRegion k{r->GetBody(),
                     r->GetSectionFace(),
                     r->GetRepresentative() ? r->GetRepresentative()->Id() : -1,
                     {}};
        k.facets.reserve(r->Facets().size());
        for (hvpexLibFacet* f : r->Facets())
            k.facets.push_back(f->Id());
        m_kept.push_back(std::move(k));
    }
}

void sec3dCriticalRegionList::RestoreFacetRefs() {
    hvpexLibrary* library = Host() ? Host()->GetLibrary() : nullptr;
    auto& regions = Regions();
    // Record i stands for region i: a list changed since the records were kept cannot be matched to
    // them, and its regions name elements of the section that is gone.
    if (m_kept.size() != regions.size()) {
        Clear();
        m_kept.clear();
        return;
    }
    size_t out = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
        const KeptRegion& k = m_kept[i];
        auto* r = static_cast<sec3dCriticalRegion*>(regions[i].get());
        // Looked up first because it decides the region's fate: without a representative the whole
        // region goes, while any other missing facet merely shortens the list.
        hvpexLibFacet* rep = tvResolveSectionFacet(library, k.body, k.sectionFace, k.representative);
        if (!rep) {
            // Deselected before its deletion, so that the list is not left pointing at a destroyed
            // region.
            if (GetSelected() == r) SetSelected(nullptr);
            regions[i].reset();
            continue;
        }
        std::vector<hvpexLibFacet*> facets;
        facets.reserve(k.facets.size());
        for (int id : k.facets)
            if (hvpexLibFacet* f = tvResolveSectionFacet(library, k.body, k.sectionFace, id))
                facets.push_back(f);
        r->SetPlace(k.sectionFace, k.body);
        r->Rebind(rep, std::move(facets));
        // Moves survivors down over the gaps: of three regions with the middle one dropped, region
        // 2 lands in slot 1 and out ends at 2, the size the list is then cut to.
        regions[out++] = std::move(regions[i]);
    }
    regions.resize(out);
    m_kept.clear();
}
