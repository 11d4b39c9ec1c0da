// The document's way to its container of analysis features.
#include "HVNITVRContainer.h"
#include "HVNITVRDocument.h"
#include "HVNTVRInfrastructureNames.h"
#include "cadBind.h"
#include "cadDocument.h"

// A missing document or container is reported by E_FAIL, while success hands out a pointer that
// the caller owns one reference to.
class HVNETVRDocument : public HVNITVRDocument {
    CAD_DECLARE_CLASS()
public:
    // The container is looked up by name first, so an existing one is returned whatever create
    // says. With create 0 a missing container gives E_FAIL and a null pointer, and nothing is
    // made.
    HRESULT GetContainer(cadBaseUnknown*& container, unsigned char create) override {
        container = nullptr;
        cadDocument* doc = dynamic_cast<cadDocument*>(GetImpl());
        if (!doc) return E_FAIL;
        cadSpecContainer* found = doc->FindApplicativeContainer(kHVNTVRContainerName);
        HRESULT rc = found ? S_OK : E_FAIL;
        if (!found && create) {
            found = doc->CreateApplicativeContainer(kHVNTVRContainerName, kHVNTVRContainerType,
                                                    kHVNTVRContainerName);
            if (!found) return E_FAIL;
            // The root is found or made in one place, so that a container never gets two.
            cadBaseUnknown* root = nullptr;
            // GetRoot is called here for its effect; the reference it gives is not needed and goes
            // back at once.
            if (HVNITVRContainer_var c(found); c && cadSucceeded(c->GetRoot(root)) && root) root->Release();
            if (cadPtr<cadIInit> init(found); init) init->Init(false);
            rc = S_OK;
        }
        if (found) {
            // This reference belongs to the caller, who has to release it.
            found->AddRef();
            container = found;
        }
        return rc;
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRDocument)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRDocument, cadClassKind::DataExtension, nullptr, "CATPart")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRDocument, HVNITVRDocument>();
