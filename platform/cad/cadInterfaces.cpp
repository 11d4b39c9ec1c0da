// Identifiers of the host's own interfaces.
#include "cadIABase.h"
#include "cadIAReference.h"
#include "cadIBodyRequest.h"
#include "cadPlatformInterfaces.h"

namespace {
// cadMakeGUID runs at compile time, so a wrong digit or misplaced hyphen stops the build. A
// repeated identifier does not, and two interfaces would then compare as the same one.
constexpr cadIID kIABase = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A01");
constexpr cadIID kIBodyRequest = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A02");
constexpr cadIID kIAReference = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A03");
constexpr cadIID kIWorkbenchAddin = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A04");
constexpr cadIID kIGenericFactory = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A05");
} // namespace

// All constants share the type cadIID, so swapping two of them would still compile.
CAD_IMPLEMENT_INTERFACE(cadIABase, cadBaseUnknown, kIABase)
CAD_IMPLEMENT_INTERFACE(cadIBodyRequest, cadBaseUnknown, kIBodyRequest)
CAD_IMPLEMENT_INTERFACE(cadIAReference, cadBaseUnknown, kIAReference)
CAD_IMPLEMENT_INTERFACE(cadIWorkbenchAddin, cadBaseUnknown, kIWorkbenchAddin)
CAD_IMPLEMENT_INTERFACE(cadIGenericFactory, cadBaseUnknown, kIGenericFactory)
