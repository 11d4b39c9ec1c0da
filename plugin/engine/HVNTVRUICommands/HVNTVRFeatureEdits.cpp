// Editing the features: a double click on an analysis feature or a thickness-checker feature brings it
// up to date and reopens it in the command that made it.
#include <string>

#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "cadBind.h"
#include "cadCommand.h"
#include "cadSpecInterfaces.h"
#include "cadSpecObject.h"

namespace {

// The command of the class started on the feature, once the feature updated successfully.
HRESULT EditIn(const char* commandClass, cadBaseUnknown* self, cadBaseUnknown* pathElement,
               cadRef<cadCommand>& command) {
    command = {};
    cadSpecObject_var spec(self);
    if (!pathElement || !spec || spec->Update() != S_OK) return E_FAIL;
    command = cadCreateCommand(commandClass, spec.get());
    if (!command) return E_FAIL;
    command->Activate();
    return S_OK;
}

} // namespace

class HVNTVRTavrinEdit : public cadIEdit {
    CAD_DECLARE_CLASS()
public:
    HRESULT Activate(cadBaseUnknown* pathElement, cadRef<cadCommand>& command) override {
        if (!HVNITVRFeatTavrin_var(this)) {
            command = {};
            return E_FAIL;
        }
        return EditIn("HVNTVRTavrinCmd", this, pathElement, command);
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIEdit)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNTVRTavrinEdit, cadClassKind::DataExtension, nullptr, "HVNTVRTavrin")

class HVNTVRThicknessCheckerEdit : public cadIEdit {
    CAD_DECLARE_CLASS()
public:
    HRESULT Activate(cadBaseUnknown* pathElement, cadRef<cadCommand>& command) override {
        if (!HVNITVRFeatThicknessChecker_var(this)) {
            command = {};
            return E_FAIL;
        }
        return EditIn("HVNTVRThicknessCheckerCmd", this, pathElement, command);
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIEdit)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNTVRThicknessCheckerEdit, cadClassKind::DataExtension, nullptr,
                    "HVNTVRThicknessChecker")

[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNTVRTavrinEdit, cadIEdit>() &&
                                             cadBindExtension<HVNTVRThicknessCheckerEdit, cadIEdit>();
