// Operation callbacks of the driver: glue between a run and the measuring classes.
#include "hvpexLibraryImpl.h"

#include "hvpexLibBody.h"

// Placeholder until the measuring classes land.
int hvpexLibraryImpl::Run1Ray(hvpexLibFacet*, const hvpexOperationParams*) {
    return 0;
}
int hvpexLibraryImpl::Run5Ray(hvpexLibFacet*, const hvpexOperationParams*) {
    return 0;
}
int hvpexLibraryImpl::RunSphere(hvpexLibFacet*, const hvpexOperationParams*) {
    return 0;
}
int hvpexLibraryImpl::RunClearance(hvpexLibFacet*, const hvpexOperationParams*) {
    return 0;
}
int hvpexLibraryImpl::RunSection(hvpexLibFacet*, const hvpexOperationParams*) {
    return 0;
}
void hvpexLibraryImpl::RetrySphereAtConcaveEdges(hvpexLibFacet*, const hvpexOperationParams*) {}
int hvpexLibraryImpl::MeasureGapFacet(hvpexLibFacet*, hvpexGrid*, const hvpexOperationParams*) {
    return 0;
}
