#pragma once
// The 3D section tool's critical-region list: regions of the facets of every meshed section face of
// every body, kept by facet id while the section is cut again.

#include "tvFacetRegionList.h"

#include <vector>

class sec3dCriticalRegionList : public tvFacetRegionList {
public:
    explicit sec3dCriticalRegionList(tvICriticalRegionHost* host);
    ~sec3dCriticalRegionList() override;

    // Null: the regions of this list belong to a section face.
    tvCriticalRegion* NewRegion(const std::string&) override { return nullptr; }
    tvCriticalRegion* NewSection3DRegion(const std::string& title, int sectionFace, int body) override;
    void DrawForPicking() override;
    void Draw() override;
    void SaveFacetRefs() override;
    // References that name nothing in the new section are dropped; a region whose representative is gone
    // leaves the list.
    void RestoreFacetRefs() override;

protected:
    void ForEachFace(hvpexLibBody& body, const std::function<void(hvpexLibFace&, int)>& fn) override;
    tvCriticalRegion* MakeRegion(const std::string& title, int body, int face) override;

private:
    struct KeptRegion {
        int body, sectionFace, representative;
        std::vector<int> facets;
    };
    std::vector<KeptRegion> m_kept;
};
