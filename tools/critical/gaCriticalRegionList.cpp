#include "gaCriticalRegionList.h"

#include "gaCriticalRegion.h"
#include "gaCriticalRegionHost.h"

gaCriticalRegionList::gaCriticalRegionList(tvICriticalRegionHost* host) : tckCriticalRegionList(host) {}

tvCriticalRegion* gaCriticalRegionList::NewRegion(const std::string& title) {
    return new gaCriticalRegion(title, Host() ? Host()->GetActiveCamera() : nullptr, Host());
}

void gaCriticalRegionList::ForEachFace(hvpexLibBody& body,
                                       const std::function<void(hvpexLibFace&, int)>& fn) {
    // The compare surface holds no gaps of its own: it is never searched.
    auto* gap = dynamic_cast<gaICriticalRegionHost*>(Host());
    if (gap && !gap->IsReferenceBody(&body)) return;
    tckCriticalRegionList::ForEachFace(body, fn);
}
