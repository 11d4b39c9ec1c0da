// The utilities that reach the analysis features: tree refresh and the files they hold.
#include "HVNITVRContainer.h"
#include "HVNITVRDocument.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "HVNITVRRoot.h"
#include "HVNTVRGeneralUtils.h"
#include "HVNTVRTavrinCatalog.h"
#include "cadFatal.h"

// The feature is both the receiver of the event and its argument. The result says only that the
// event was sent, since whatever Dispatch returns is not looked at.
HRESULT HVNTVRGeneralUtils::RedrawForNavigate(cadSpecObject* feature) {
    if (!feature) return E_FAIL;
    feature->Dispatch(cadSpecEvent::Redraw, feature);
    return S_OK;
}

HRESULT HVNTVRGeneralUtils::RedrawFatherForNavigate(cadSpecObject* feature) {
    cadSpecObject* father = feature ? feature->GetFather() : nullptr;
    return father ? RedrawForNavigate(father) : E_FAIL;
}

HRESULT HVNTVRGeneralUtils::RedrawRootChildren(cadSpecObject* root) {
    HVNITVRRoot_var itf(root);
    std::unique_ptr<cadObjectList> children;
    if (!itf || !cadSucceeded(itf->ListChildren(cadSpecObject::ClassId(), children)) || !children ||
        children->empty())
        return E_FAIL;
    // The list is known to be non-empty here, so this start value is overwritten by the loop. A
    // child without the cadSpecObject interface reaches RedrawForNavigate as null and yields
    // E_FAIL, yet the loop goes on to the next child.
    HRESULT rc = E_FAIL;
    for (const cadPtr<cadBaseUnknown>& child : *children)
        rc = RedrawForNavigate(cadSpecObject_var(child.get()).get());
    return rc;
}

cadSpecObject_var HVNTVRGeneralUtils::GetRootOf(cadBaseUnknown* container) {
    HVNITVRContainer_var cont(container);
    cadBaseUnknown* root = nullptr;
    if (!cont || !cadSucceeded(cont->GetRoot(root)) || !root) return {};
    // GetRoot hands over a reference that has to be given back. The smart pointer must be built
    // before the Release, so that the root is still held when it is returned.
    cadSpecObject_var out(root);
    root->Release();
    return out;
}

HRESULT HVNTVRGeneralUtils::GetListOfFeatInAppCont(const cadIID& iid, std::unique_ptr<cadObjectList>& list) {
    HVNITVRDocument_var doc(GetCurrentDocument());
    cadBaseUnknown* container = nullptr;
    // A missing container counts as nothing to list: S_OK with the list still null. Callers
    // therefore have to test the list as well as the result.
    if (!doc || !cadSucceeded(doc->GetContainer(container, 0)) || !container) return S_OK;
    cadSpecObject_var root = GetRootOf(container);
    container->Release();
    HVNITVRRoot_var itf(root.get());
    return itf ? itf->ListChildren(iid, list) : S_OK;
}

HRESULT HVNTVRGeneralUtils::GetFileName(cadSpecObject* feature, std::string& name) {
    CAD_ASSERT(feature);
    if (feature->GetType() == HVNTVRCatalog::kTavrinType) {
        HVNITVRFeatTavrin_var f(feature);
        return f ? f->GetGeomFileName(name) : E_FAIL;
    }
    if (feature->GetType() == HVNTVRCatalog::kThicknessCheckerType) {
        HVNITVRFeatThicknessChecker_var f(feature);
        return f ? f->GetThickFileName(name) : E_FAIL;
    }
    // Any other type succeeds with the name untouched. GetAllFileNames passes in an empty string
    // and drops empty names, so such features add nothing to its result.
    return S_OK;
}

HRESULT HVNTVRGeneralUtils::GetAllFileNames(const cadIID& iid, std::vector<std::string>& names) {
    std::unique_ptr<cadObjectList> list;
    HRESULT rc = GetListOfFeatInAppCont(iid, list);
    if (!cadSucceeded(rc) || !list) return rc;
    for (const cadPtr<cadBaseUnknown>& child : *list) {
        cadSpecObject_var feature(child.get());
        if (!feature) continue;
        std::string name;
        rc = GetFileName(feature.get(), name);
        // Names appended before the failing feature stay in the caller's vector.
        if (!cadSucceeded(rc)) return rc;
        if (!name.empty()) names.push_back(name);
    }
    return S_OK;
}
