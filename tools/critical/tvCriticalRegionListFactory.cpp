#include "tvCriticalRegionListFactory.h"

#include "tckCriticalRegionList.h"

#include <new>

void tvNewCriticalRegionList(tvICriticalRegionList** out, int type, tvICriticalRegionHost* host) {
    if (!out || type != 0) return;
    *out = new (std::nothrow) tckCriticalRegionList(host);
}

void tvDeleteCriticalRegionList(tvICriticalRegionList** list, int type) {
    if (!list || type != 0) return;
    delete *list;
    *list = nullptr;
}
