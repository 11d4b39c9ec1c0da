// Initialisation of the container when it is made or read: its providers, its root, and the root's
// children connected to the root's events.
#include <algorithm>

#include "HVNITVRContainer.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRRoot.h"
#include "cadBind.h"
#include "cadDocument.h"
#include "cadSession.h"

class HVNETVRContainerInit : public cadIInit {
    CAD_DECLARE_CLASS()
public:
    // The argument is unused: a new container and a loaded one take the same path.
    void Init(bool) override {
        cadSession::Get().DebugLine("Initializing container");
        cadSpecContainer_var self(this);
        cadDocument* doc = self ? self->GetDocument() : nullptr;
        if (doc)
            for (const cadIID* iid : {&cadINavigateProvider::ClassId(), &cadIParmProvider::ClassId(),
                                      &cadIUpdateProvider::ClassId()}) {
                std::vector<cadBaseUnknown*> known = doc->GetProviders(*iid);
                // A container already listed is not added again, so a second Init leaves one entry
                // for each interface.
                if (std::find(known.begin(), known.end(), self.get()) == known.end())
                    doc->AddProvider(*iid, self.get());
            }
        cadBaseUnknown* rootObject = nullptr;
        // GetRoot makes the root when none is stored, so a new container gets it here.
        if (HVNITVRContainer_var c(this); c) c->GetRoot(rootObject);
        HVNITVRRoot_var root = cadPtr<HVNITVRRoot>(rootObject);
        cadSpecObject_var rootSpec(rootObject);
        // Released after both smart pointers have taken references of their own; neither depends
        // on this one any more.
        if (rootObject) rootObject->Release();
        if (!root || !rootSpec) return;
        std::unique_ptr<cadObjectList> children;
        // For a new root there is nothing to connect yet; a loaded one has its stored children
        // joined to it again, each child being connected to the root's feature.
        if (cadSucceeded(root->ListChildren(HVNITVRFeatTavrin::ClassId(), children)) && children)
            for (const cadPtr<cadBaseUnknown>& child : *children)
                if (cadSpecObject_var f(child.get()); f) f->ConnectTo(rootSpec.get());
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIInit)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRContainerInit, cadClassKind::DataExtension, nullptr, "HVNTVRContainer")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRContainerInit, cadIInit>();
