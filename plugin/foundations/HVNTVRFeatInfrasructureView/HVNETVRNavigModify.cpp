// Node updates of the feature tree: every analysis feature and the root show the icon "I_" + type, and
// the "to update" mask while they (or, for the root, one of its children) need an update.
#include <cstdio>
#include <cstdlib>

#include "HVNITVRFeatTavrin.h"
#include "HVNITVRRoot.h"
#include "HVNTVRGeneralUtils.h"
#include "cadBind.h"
#include "cadGraphNode.h"
#include "cadSession.h"
#include "cadSpecObject.h"

namespace {

// The mask bitmap of the installation; empty without ENV_PEX_CATIA.
std::string MaskFile() {
    // Read anew on each call, so a change of the variable takes effect at the next node update.
    const char* env = std::getenv("ENV_PEX_CATIA");
    if (!env) return {};
    std::string path = env;
    HVNTVRGeneralUtils::AddBackSlash(path);
    // Room for any 32-bit int: the longest, -2147483648, takes 11 characters and the closing zero.
    char release[16];
    std::snprintf(release, sizeof release, "%d", cadSession::Get().GetRelease());
    // With /opt/tavrin and release 28 the path begins /opt/tavrin/B28/intel_a/.
    return path + "B" + release + "/intel_a/resources/graphic/icons/normal/I_HVNTVRMaskToUpdate.bmp";
}

void ShowMask(cadGraphNode* node, bool outOfDate) {
    if (!outOfDate) {
        node->ResetMask();
        return;
    }
    // With no path the node is left as it is: no mask is set and an earlier one is not cleared.
    if (std::string mask = MaskFile(); !mask.empty()) node->SetMaskImage(mask);
}

// The node and feature of an update; null when either is missing.
cadSpecObject* Prepare(cadNavigInstance* instance) {
    if (!instance || !instance->node) return nullptr;
    cadSpecObject_var spec(instance->reference);
    if (!spec) return nullptr;
    // Done before any update check, so the icon is set for up-to-date features too; the type
    // HVNTVRTavrin gives I_HVNTVRTavrin.
    instance->node->SetPixelImage("I_" + spec->GetType(), 0, 0);
    // Not counted for the caller, who uses it within the same UpdateElem call and does not release
    // it.
    return spec.get();
}

} // namespace

class HVNETVRBaseNavigModify : public cadINavigModify {
    CAD_DECLARE_CLASS()
public:
    void UpdateElem(cadNavigInstance* instance) override {
        if (cadSpecObject* spec = Prepare(instance)) ShowMask(instance->node, !spec->IsUpToDate());
    }
    int IsElemModified() override { return 0; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadINavigModify)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRBaseNavigModify, cadClassKind::DataExtension, nullptr, "HVNTVRTavrinBase_node")

class HVNETVRRootNavigModify : public cadINavigModify {
    CAD_DECLARE_CLASS()
public:
    void UpdateElem(cadNavigInstance* instance) override {
        cadSpecObject* spec = Prepare(instance);
        if (!spec) return;
        HVNITVRRoot_var root(spec);
        std::unique_ptr<cadObjectList> children;
        if (root) root->ListChildren(HVNITVRFeatTavrin::ClassId(), children);
        bool outOfDate = false;
        // The first child out of date ends the search. A missing root interface, a missing list or
        // an empty one leaves outOfDate false, which clears the mask; with Tavrin.1 up to date and
        // Tavrin.2 not, the mask is shown. The root's own IsUpToDate is not asked.
        for (size_t i = 0; children && i < children->size() && !outOfDate; ++i)
            if (cadSpecObject_var child((*children)[i].get()); child) outOfDate = !child->IsUpToDate();
        ShowMask(instance->node, outOfDate);
    }
    int IsElemModified() override { return 0; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadINavigModify)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRRootNavigModify, cadClassKind::DataExtension, nullptr, "HVNTVRTavrinRoot_node")

[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRBaseNavigModify, cadINavigModify>() &&
                                             cadBindExtension<HVNETVRRootNavigModify, cadINavigModify>();
