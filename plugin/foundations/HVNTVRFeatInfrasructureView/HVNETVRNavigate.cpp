// Tree nodes of the root ("Tavrin", with the analysis features under it) and of every analysis feature
// (its own name, no children: the host has no knowledge parameters).
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRRoot.h"
#include "cadBind.h"
#include "cadSpecInterfaces.h"

// Gives the host no identators and no children, so a feature of this type ends its branch of the
// tree.
class HVNETVRBaseNavigate : public cadINavigateObject {
    CAD_DECLARE_CLASS()
public:
    std::vector<std::string> GetIdentators() override { return {}; }
    cadObjectList GetChildren() override { return {}; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadINavigateObject)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRBaseNavigate, cadClassKind::DataExtension, nullptr, "HVNTVRTavrinBase")

class HVNETVRRootNavigate : public cadINavigateObject {
    CAD_DECLARE_CLASS()
public:
    std::vector<std::string> GetIdentators() override { return {"Tavrin"}; }
    cadObjectList GetChildren() override {
        // The extension and the root interface belong to the same object, so the root is reached
        // by asking this one.
        HVNITVRRoot_var root(this);
        std::unique_ptr<cadObjectList> children;
        // The filter is an interface, not a type: a colour band under the root does not answer it
        // and gets no node.
        if (root) root->ListChildren(HVNITVRFeatTavrin::ClassId(), children);
        // The list is owned here and ends with the method, so its contents are moved out; a null
        // pointer, left when there is no root or no list, becomes an empty list.
        return children ? std::move(*children) : cadObjectList{};
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadINavigateObject)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRRootNavigate, cadClassKind::DataExtension, nullptr, "HVNTVRTavrinRoot")

[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRBaseNavigate, cadINavigateObject>() &&
                                             cadBindExtension<HVNETVRRootNavigate, cadINavigateObject>();
