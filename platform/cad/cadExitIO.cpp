/*
 * Makes a fresh object of a fixed late type for each run and queries it for the exit interface,
 * which reaches whatever extension is bound there.
 */
#include "cadExitIO.h"

#include "cadDictionary.h"
#include "cadPtr.h"

namespace {

constexpr cadIID kIIDUExitIO = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A1F");

// The object the exits extend.
class cadUExitIO : public virtual cadBaseUnknown {
    CAD_DECLARE_CLASS()
};
CAD_IMPLEMENT_CLASS(cadUExitIO, cadClassKind::Component, nullptr, "CATUExitIO")

} // namespace

CAD_IMPLEMENT_INTERFACE(cadIUExitIO, cadBaseUnknown, kIIDUExitIO)

HRESULT cadRunDocumentExit(const std::string& path) {
    cadRef<cadUExitIO> object = cadMake<cadUExitIO>();
    cadPtr<cadIUExitIO> exit(object.get());
    // A failure code from the exit goes back unchanged.
    return exit ? exit->ExitAfterIO(path) : S_OK;
}
