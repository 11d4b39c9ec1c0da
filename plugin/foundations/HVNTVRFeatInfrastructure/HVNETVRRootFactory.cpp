// Makes the root feature from the catalog.
#include "HVNITVRRootFactory.h"
#include "HVNTVRTavrinCatalog.h"
#include "cadBind.h"
#include "cadSpecContainer.h"

class HVNETVRRootFactory : public HVNITVRRootFactory {
    CAD_DECLARE_CLASS()
public:
    // Each call instantiates a new feature and does not look for an existing root, so keeping one
    // root per container is up to the caller. On a catalog or instantiation failure root stays
    // null.
    HRESULT CreateRoot(HVNITVRRoot*& root) override {
        root = nullptr;
        cadSpecContainer_var container(this);
        const cadFeatureCatalog* catalog = nullptr;
        if (HRESULT rc = cadAccessCatalog("HVNTVRTavrinCatalog.CATfct", "HOLVANE", container.get(), catalog);
            !cadSucceeded(rc))
            return rc;
        cadSpecObject* feature = container->Instantiate(*catalog, HVNTVRCatalog::At(10), "");
        if (!feature) return E_FAIL;
        void* out = nullptr;
        // The query gives a pointer of the interface's own type, which makes the static_cast from
        // void* below valid. Its counted reference passes to the caller.
        HRESULT rc = feature->QueryInterface(HVNITVRRoot::ClassId(), &out);
        root = static_cast<HVNITVRRoot*>(out);
        return rc;
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRRootFactory)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRRootFactory, cadClassKind::DataExtension, nullptr, "HVNTVRContainer")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRRootFactory, HVNITVRRootFactory>();
