// The root's children operations on its list "RootChildrenList".
#include "HVNITVRRoot.h"
#include "HVNTVRTavrinCatalog.h"
#include "HVNTVRTavrinUtils.h"
#include "HVNTVRInfrastructureNames.h"
#include "cadBind.h"

// Adding and removing go through the feature's cadIDescendants extension, listing and single
// entries through HVNTVRTavrinUtils. Both ways reach the same list attribute of the root.
class HVNETVRRoot : public HVNITVRRoot {
    CAD_DECLARE_CLASS()
public:
    // A null feature is accepted and changes nothing. Otherwise the list is written first, then
    // the root is redrawn, the child is connected and its creation is announced, so listeners told
    // of the child find it already linked.
    HRESULT AddChild(cadSpecObject* feature) override {
        if (!feature) return S_OK;
        cadSpecObject_var self(this);
        if (cadPtr<cadIDescendants> d(this); d) d->Append(feature);
        self->Dispatch(cadSpecEvent::Redraw, self.get());
        // Through this connection the child's own later events reach the listeners of the root.
        feature->ConnectTo(self.get());
        self->Dispatch(cadSpecEvent::Create, feature);
        return S_OK;
    }
    // The result tells only whether the list could be reached, not whether feature was in it.
    HRESULT RemoveChild(cadSpecObject* feature) override {
        cadPtr<cadIDescendants> d(this);
        if (!d) return E_NOINTERFACE;
        d->RemoveChild(feature);
        return S_OK;
    }
    // A root without the list attribute gives S_OK and a null children, so callers must test the
    // pointer. A list whose elements all lack the interface gives an empty list instead.
    HRESULT ListChildren(const cadIID& iid, std::unique_ptr<cadObjectList>& children) override {
        children.reset();
        cadSpecObject_var self(this);
        std::vector<cadSpecObject_var> all;
        cadSpecAttrKind kind{};
        if (!cadSucceeded(self->GetAttrKind(kRootChildrenList(), kind))) return S_OK;
        if (!cadSucceeded(HVNTVRTavrinUtils::GetListOfSpecObjects(self.get(), kRootChildrenList(), all)))
            return E_FAIL;
        children = std::make_unique<cadObjectList>();
        for (const cadSpecObject_var& f : all)
            if (HVNTVRAnswersInterface(f.get(), iid)) children->push_back(cadPtr<cadBaseUnknown>(f.get()));
        return S_OK;
    }
    HRESULT GetChildrenItem(cadSpecObject*& feature) override {
        return HVNTVRTavrinUtils::GetSpecObject(cadSpecObject_var(this).get(), kRootChildrenList(), feature,
                                                0);
    }
    // Unlike AddChild, this refuses null, and it dispatches no Redraw or Create and makes no
    // connection.
    HRESULT SetChildrenItem(cadSpecObject* feature, int index) override {
        if (!feature) return E_FAIL;
        return HVNTVRTavrinUtils::SetSpecObject(cadSpecObject_var(this).get(), kRootChildrenList(), feature,
                                                index);
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRRoot)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }

private:
    static const char* kRootChildrenList() { return HVNTVRCatalog::kRootChildrenList; }
};
CAD_IMPLEMENT_CLASS(HVNETVRRoot, cadClassKind::CodeExtension, nullptr, "HVNTVRTavrinRoot")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRRoot, HVNITVRRoot>();
