// What the container adds to its document's update (the root and so every analysis feature) and
// parameters (none).
#include "HVNITVRContainer.h"
#include "HVNITVRDocument.h"
#include "HVNTVRInfrastructureNames.h"
#include "cadBind.h"
#include "cadDocument.h"
#include "cadSession.h"
#include "cadSpecInterfaces.h"

class HVNETVRUpdateProvider : public cadIUpdateProvider {
    CAD_DECLARE_CLASS()
public:
    int Update(cadBaseUnknown* object, cadBaseUnknown*) override {
        // Without a root nothing is updated, and the result is 0 all the same.
        cadSpecObject_var root = RootOf(object);
        if (root) {
            root->Update();
            // Sent after the update, so that what is redrawn shows the new state.
            root->Dispatch(cadSpecEvent::Redraw, root.get());
        }
        return 0;
    }
    // The container's features carry their own state; the document asks them.
    bool IsUpToDate(cadBaseUnknown*, cadBaseUnknown*) override { return false; }
    // Ignored, as the state is kept on the features and not here.
    void SetUpToDate(cadBaseUnknown*, bool) override {}
    int IsInactive(cadBaseUnknown*) override { return 0; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIUpdateProvider)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }

private:
    static cadSpecObject_var RootOf(cadBaseUnknown* object) {
        cadBaseUnknown* impl = object ? object->GetImpl() : nullptr;
        cadPart* part = dynamic_cast<cadPart*>(impl);
        // The object may be a part or the document itself: a part is taken to its document, and
        // anything else fails both casts and ends as null.
        HVNITVRDocument_var document(part ? part->GetDocument() : dynamic_cast<cadDocument*>(impl));
        cadBaseUnknown* containerObject = nullptr;
        if (!document || !cadSucceeded(document->GetContainer(containerObject, 0))) return nullptr;
        HVNITVRContainer_var container(containerObject);
        // container counts its own reference by now, so the one from GetContainer can go.
        containerObject->Release();
        cadBaseUnknown* root = nullptr;
        // The pointer is tested besides the result because GetRoot gives S_OK even when it has no
        // root.
        if (!container || !cadSucceeded(container->GetRoot(root)) || !root) return nullptr;
        cadSpecObject_var spec(root);
        // spec keeps the feature alive for the caller after this release.
        root->Release();
        return spec;
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRUpdateProvider, cadClassKind::DataExtension, nullptr, "HVNTVRContainer")

class HVNETVRParmProvider : public cadIParmProvider {
    CAD_DECLARE_CLASS()
public:
    HRESULT GetDirectChildren(const std::string&, cadObjectList&, cadBaseUnknown*) override {
        cadSession::Get().DebugLine("HVNETVRParmProvider ");
        // Fails for every request and leaves the list untouched, which is how the container offers
        // no parameters.
        return E_FAIL;
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIParmProvider)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRParmProvider, cadClassKind::DataExtension, nullptr, "HVNTVRContainer")

[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRUpdateProvider, cadIUpdateProvider>() &&
                                             cadBindExtension<HVNETVRParmProvider, cadIParmProvider>();
