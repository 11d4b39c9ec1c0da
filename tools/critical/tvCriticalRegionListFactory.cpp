/*
 * Makes and destroys the critical-region list for an analysis type, so that callers hold only the
 * interface pointer.
 */
#include "tvCriticalRegionListFactory.h"

#include "gaCriticalRegionList.h"
#include "sec2dCriticalRegionList.h"
#include "sec3dCriticalRegionList.h"
#include "tckCriticalRegionList.h"

#include <new>

void tvNewCriticalRegionList(tvICriticalRegionList** out, int type, tvICriticalRegionHost* host) {
    if (!out) return;
    if (type == 0) *out = new (std::nothrow) tckCriticalRegionList(host);
    if (type == 1) *out = new (std::nothrow) sec2dCriticalRegionList(host);
    if (type == 2) *out = new (std::nothrow) sec3dCriticalRegionList(host);
    if (type == 3) *out = new (std::nothrow) gaCriticalRegionList(host);
}

void tvDeleteCriticalRegionList(tvICriticalRegionList** list, int type) {
    if (!list || type < 0 || type > 3) return;
    // The interface's virtual destructor makes this reach the concrete list; a null *list deletes
    // nothing.
    delete *list;
    *list = nullptr;
}
