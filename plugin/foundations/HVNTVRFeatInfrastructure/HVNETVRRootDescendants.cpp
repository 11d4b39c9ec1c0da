// The root's descendants: the elements of its list "RootChildrenList".
#include <algorithm>

#include "HVNTVRTavrinCatalog.h"
#include "HVNTVRTavrinUtils.h"
#include "HVNTVRInfrastructureNames.h"
#include "cadBind.h"
#include "cadDictionary.h"
#include "cadSpecInterfaces.h"

// Positions count from 1. A 0 from GetPosition means the child was not found, while a 0 given to
// SetSpecObject appends.
class HVNETVRRootDescendants : public cadIDescendants {
    CAD_DECLARE_CLASS()
public:
    // Does not look for an entry already there; AddChild without a position does.
    void Append(cadSpecObject* child) override { U::SetSpecObject(Self(), kKey, child, 0); }
    // Appends a child that is not in the list yet.
    void AddChild(cadSpecObject* child) override {
        int index = 0;
        // A failed index lookup is taken to mean that the child is absent. A null child is
        // ignored.
        if (child && !cadSucceeded(U::GetSpecObjectIndex(Self(), kKey, child, index))) Append(child);
    }
    void AddChild(cadSpecObject* child, int position) override {
        U::SetSpecObject(Self(), kKey, child, position);
    }
    void RemoveChild(cadSpecObject* child) override { U::RemoveSpecObject(Self(), kKey, child); }
    int GetPosition(cadSpecObject* child) override {
        int index = 0;
        return cadSucceeded(U::GetSpecObjectIndex(Self(), kKey, child, index)) ? index : 0;
    }
    // Moves a child within the list. With a, b, c and SetPosition(a, 3) the erase leaves b, c and
    // the insert at offset 2 gives b, c, a. A child not in the list or a position outside 1 to the
    // list's size changes nothing.
    void SetPosition(cadSpecObject* child, int position) override {
        std::vector<cadSpecObject_var> list;
        U::GetListOfSpecObjects(Self(), kKey, list);
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const cadSpecObject_var& f) { return f.get() == child; });
        if (it == list.end() || position < 1 || position > static_cast<int>(list.size())) return;
        // The copy is taken before erase, which makes the iterator invalid.
        cadSpecObject_var moved = *it;
        list.erase(it);
        list.insert(list.begin() + (position - 1), moved);
        // The stored list is emptied and refilled by appending, so the order of the local list
        // becomes the stored order.
        U::RemoveAllSpecObj(Self(), kKey);
        for (const cadSpecObject_var& f : list)
            U::SetSpecObject(Self(), kKey, f.get(), 0);
    }
    cadSpecObject* GetChildAtPosition(int) override { return nullptr; }
    // Counts the stored links, so a link whose feature has been deleted still counts. A list that
    // cannot be read counts as 0.
    int GetNumberOfChildren() override {
        int count = 0;
        return cadSucceeded(U::GetListAttrCount(Self(), kKey, count)) ? count : 0;
    }
    void GetDirectChildren(const std::string&, cadObjectList&) override {}
    // Adds to list without clearing it, and leaves it alone when the interface name is unknown.
    // Only the root's own elements are looked at, not their children.
    void GetAllChildren(const std::string& interfaceName, cadObjectList& list) override {
        const cadMetaClass* itf = cadDictionary::Get().FindInterfaceByName(interfaceName);
        std::vector<cadSpecObject_var> children;
        if (!itf || !cadSucceeded(U::GetListOfSpecObjects(Self(), kKey, children))) return;
        for (const cadSpecObject_var& f : children)
            if (HVNTVRAnswersInterface(f.get(), itf->GetIID()))
                list.push_back(cadPtr<cadBaseUnknown>(f.get()));
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIDescendants)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }

private:
    using U = HVNTVRTavrinUtils;
    static constexpr const char* kKey = HVNTVRCatalog::kRootChildrenList;
    // The list belongs to the feature being extended, not to this extension object.
    cadSpecObject* Self() { return dynamic_cast<cadSpecObject*>(GetImpl()); }
};
CAD_IMPLEMENT_CLASS(HVNETVRRootDescendants, cadClassKind::DataExtension, nullptr, "HVNTVRTavrinRoot")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRRootDescendants, cadIDescendants>();
