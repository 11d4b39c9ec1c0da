#include "HVNIATVRTavrin.h"

#include "cadDictionary.h"

const cadIID IID_HVNIATVRTavrin = cadMakeGUID("0B34D16A-BAE8-4BA2-92AB-EF40F7218D00");

CAD_IMPLEMENT_INTERFACE(HVNIATVRTavrin, cadIABase, IID_HVNIATVRTavrin)

namespace {
// The part's automation object is looked up by this alias; automation callers need no rights.
const bool s_alias = [] {
    cadDictionary::Get().SetAutomationAlias(HVNIATVRTavrin::MetaObject(), "HVNTavrin", 0);
    return true;
}();
} // namespace
