// Puts the root under the part in the feature tree while it has children.
#include "HVNITVRContainer.h"
#include "HVNITVRDocument.h"
#include "cadBind.h"
#include "cadDocument.h"
#include "cadSpecInterfaces.h"

// Works for a part as well as for a document: a part is first taken to its document, and from
// there the path is container, root, children.
class HVNETVRNavigProvider : public cadINavigateProvider {
    CAD_DECLARE_CLASS()
public:
    HRESULT GetChildren(cadBaseUnknown* object, cadObjectList& children) override {
        cadPart* part = dynamic_cast<cadPart*>(object ? object->GetImpl() : nullptr);
        cadDocument* doc =
            part ? part->GetDocument() : dynamic_cast<cadDocument*>(object ? object->GetImpl() : nullptr);
        HVNITVRDocument_var document(doc);
        if (!document) return E_FAIL;
        cadBaseUnknown* containerObject = nullptr;
        // Create is 0, so that showing the tree does not make a container in a document that has
        // none.
        HRESULT rc = document->GetContainer(containerObject, 0);
        HVNITVRContainer_var container = cadPtr<HVNITVRContainer>(containerObject);
        // The typed pointer above keeps the container for the rest of the method, so the reference
        // from GetContainer can go back.
        if (containerObject) containerObject->Release();
        if (!container) return rc;
        cadBaseUnknown* root = nullptr;
        rc = container->GetRoot(root);
        // Adopt takes over the reference GetRoot counted, so no Release follows.
        cadPtr<cadBaseUnknown> keep = cadPtr<cadBaseUnknown>::Adopt(root);
        if (cadPtr<cadIDescendants> d(root); d && d->GetNumberOfChildren() >= 1) children.push_back(keep);
        return rc;
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadINavigateProvider)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRNavigProvider, cadClassKind::DataExtension, nullptr, "HVNTVRContainer")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRNavigProvider, cadINavigateProvider>();
