/*
 * Adapts the section panel to regions measured by length and builds such regions from exchange
 * records.
 */
#include "sec2dCriticalPanelFormView.h"

#include "tvCriticalRegion.h"
#include "tvCriticalStrings.h"
#include "tvICriticalRegionList.h"

#include "hvpexImpExp.h"
#include "tvProgramInfo.h"
#include "uiStringTable.h"

#include <memory>

sec2dCriticalPanelFormView::sec2dCriticalPanelFormView(qmMetaTool* tool, QWidget* parent)
    : sec3dCriticalPanelFormView(tool, parent) {}

std::string sec2dCriticalPanelFormView::SizeCaption() const {
    return uiLoadString(tvStrShowLengths);
}

// Lengths use the plain unit, without the "sq." prefix of the base panel.
std::string sec2dCriticalPanelFormView::SizeUnit() const {
    return tvGetUnitName();
}

// The region is held by a unique_ptr until it has loaded, so a failed load frees it and returns
// null; on success the caller takes over the pointer.
tvCriticalRegion* sec2dCriticalPanelFormView::RegionFromRecord(tvICriticalRegionList& list,
                                                               const hvpexImpExpRegion& record) {
    std::unique_ptr<tvCriticalRegion> region(
        list.NewSection2DRegion(tvRecordTitle(record), record.loopIndex, record.faceId, record.bodyId));
    if (!region || !region->LoadFromRecord(record)) return nullptr;
    return region.release();
}
