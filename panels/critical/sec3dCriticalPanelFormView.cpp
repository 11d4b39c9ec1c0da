/*
 * Adapts the critical-region panel to regions on a section: it supplies the captions, picks
 * regions in the view and recreates them from the section part of the exchange data. It also
 * carries the regions' facet references across a change of section, for which BeforeSectionChange
 * and AfterSectionChange must be called as a pair around the change.
 */
#include "sec3dCriticalPanelFormView.h"

#include "tvCriticalRegion.h"
#include "tvCriticalStrings.h"
#include "tvICriticalRegionList.h"

#include "hvpexImpExp.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"
#include "tvProgramInfo.h"
#include "uiStringTable.h"

#include <memory>

sec3dCriticalPanelFormView::sec3dCriticalPanelFormView(qmMetaTool* tool, QWidget* parent)
    : tvCriticalPanelFormView(tool, parent) {}

// Saves what AfterSectionChange restores; an empty or absent list is skipped in both.
void sec3dCriticalPanelFormView::BeforeSectionChange() {
    tvICriticalRegionList* list = RegionList();
    if (list && list->GetCount() > 0) list->SaveFacetRefs();
}

void sec3dCriticalPanelFormView::AfterSectionChange() {
    tvICriticalRegionList* list = RegionList();
    if (list && list->GetCount() > 0) list->RestoreFacetRefs();
}

std::string sec3dCriticalPanelFormView::MinCaption() const {
    return uiLoadString(tvStrMinOnSection);
}

std::string sec3dCriticalPanelFormView::MaxCaption() const {
    return uiLoadString(tvStrMaxOnSection);
}

std::string sec3dCriticalPanelFormView::SizeCaption() const {
    return uiLoadString(tvStrShowAreas);
}

std::string sec3dCriticalPanelFormView::SizeUnit() const {
    return " sq." + tvGetUnitName();
}

// Passes the point to the document's view; -1 stands for no region, also when there is no document
// or view.
int sec3dCriticalPanelFormView::PickAt(int x, int y) {
    qmMetaDoc* doc = Doc();
    qmMetaView* view = doc ? doc->GetViewFor() : nullptr;
    return view ? view->PickCriticalRegion(x, y) : -1;
}

// Null when the exchange data has no section part.
hvpexImpExpRegionList* sec3dCriticalPanelFormView::RegionBlock(hvpexImpExpData& exchange) const {
    return exchange.section ? exchange.section->regions : nullptr;
}

tvCriticalRegion* sec3dCriticalPanelFormView::RegionFromRecord(tvICriticalRegionList& list,
                                                               const hvpexImpExpRegion& record) {
    // The record keeps the extremes of the section it was found on: they are taken, not recomputed.
    std::unique_ptr<tvCriticalRegion> region(
        list.NewSection3DRegion(tvRecordTitle(record), record.faceId, record.bodyId));
    // A region that fails to load is freed by the unique_ptr, so a half-filled one is not
    // returned.
    if (!region || !region->LoadFromRecord(record)) return nullptr;
    return region.release();
}
