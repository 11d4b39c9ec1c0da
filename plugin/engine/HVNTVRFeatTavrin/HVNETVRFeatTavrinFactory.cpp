// Makes analysis features under the root of the container of the analysis features.
#include "HVNITVRContainer.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatTavrinFactory.h"
#include "HVNITVRRoot.h"
#include "HVNTVRGeneralUtils.h"
#include "HVNTVRTavrinCatalog.h"
#include "cadBind.h"
#include "cadPart.h"
#include "cadSpecContainer.h"
#include "tckItems.h"

namespace C = HVNTVRCatalog;

// An extension of the container, so the container it works in is found by querying this. A new
// feature takes two calls: CreateFeatTavrin makes it and hangs it under the root, then
// SetFeatTavrinData fills in its attributes.
class HVNETVRFeatTavrinFactory : public HVNITVRFeatTavrinFactory {
    CAD_DECLARE_CLASS()
public:
    // The caller gets one reference with the feature and has to release it; the usual way is to
    // put the pointer in a cadSpecObject_var and then call Release once.
    HRESULT CreateFeatTavrin(cadSpecObject*& feature, cadSpecObject_var& root) override {
        // Cleared first, so each early return leaves the caller with null and not with an old
        // pointer.
        feature = nullptr;
        cadSpecContainer_var container(this);
        if (!container) return E_FAIL;
        const cadFeatureCatalog* catalog = nullptr;
        // The type is looked up only after the catalogue was opened, since catalog is still null
        // when the access fails.
        if (!cadSucceeded(cadAccessCatalog(C::kFileName, C::kClient, container.get(), catalog)) ||
            !catalog->FindType(C::kTavrinType))
            return E_FAIL;
        cadSpecObject* made = container->Instantiate(*catalog, C::kTavrinType, "");
        if (!made) return E_FAIL;
        made->AddRef(); // the caller's
        feature = made;
        if (HVNITVRFeatTavrin_var(made)) {
            root = HVNTVRGeneralUtils::GetRootOf(container.get());
            // A container without a root is no failure: the feature is returned unattached, with
            // S_OK and an empty root.
            if (root) {
                // The tie is made from both sides: the feature learns its father and the root
                // lists it as a child.
                made->SetFather(root.get());
                if (HVNITVRRoot_var r(root.get()); r) r->AddChild(made);
            }
        }
        return S_OK;
    }

    // The values go through the feature's own setters, so their rules apply here too. The result
    // reflects the null test on feature and nothing else; what the single setters return is not
    // passed on.
    HRESULT SetFeatTavrinData(const std::string& geomFile, const std::vector<cadBody*>& bodies,
                              const std::vector<std::unique_ptr<tckFaceItem>>& faces,
                              const std::vector<std::unique_ptr<tckFeatureItem>>& features, int selection,
                              unsigned char accuracyControl, double resolution, double step, double sag,
                              HVNITVRFeatTavrin* feature) override {
        if (!feature) return E_FAIL;
        // The link is made by the part that owns the body, so a body without a part is passed
        // over.
        for (cadBody* body : bodies)
            if (body && body->GetPart()) feature->SetPartBody(body->GetPart()->LinkTo(body), 0);
        // The tests run from left to right, so nothing is followed before it is known to be there.
        // A face is linked by its body and the face's own index, not by the item's running number.
        for (const auto& item : faces)
            if (item && item->flag1 == 1 && item->face && item->bodyFeature && item->bodyFeature->GetPart())
                feature->SetFace(
                    item->bodyFeature->GetPart()->LinkToFace(item->bodyFeature.get(), item->face->index), 0);
        // Features are linked by name within their body. The build reads the same name back from
        // the link with cadPart::FeatureName.
        for (const auto& item : features)
            if (item && item->flag1 == 1 && item->shapeFeature && item->bodyFeature &&
                item->bodyFeature->GetPart())
                feature->SetFeature(item->bodyFeature->GetPart()->LinkToFeature(item->bodyFeature.get(),
                                                                                item->shapeFeature->name),
                                    0);
        feature->SetGeomFileName(geomFile);
        feature->SetSelectPartBodyFlag(selection);
        feature->SetAccuracyControlFlag(accuracyControl);
        feature->SetResolution(resolution);
        feature->SetSagValue(sag);
        feature->SetStepValue(step);
        return S_OK;
    }

    // Finds the root in the same way as CreateFeatTavrin and takes the feature off its list of
    // children. Without a root interface there is no list to change and the call fails.
    HRESULT RemoveFromRoot(cadSpecObject* feature) override {
        cadSpecObject_var root = HVNTVRGeneralUtils::GetRootOf(cadSpecContainer_var(this).get());
        HVNITVRRoot_var r(root.get());
        if (!r) return E_FAIL;
        return r->RemoveChild(feature);
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRFeatTavrinFactory)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
// Bound to the type of the container, which is why querying this for cadSpecContainer works in the
// methods above.
CAD_IMPLEMENT_CLASS(HVNETVRFeatTavrinFactory, cadClassKind::DataExtension, nullptr, "HVNTVRContainer")
[[maybe_unused]] static const bool s_bound =
    cadBindExtension<HVNETVRFeatTavrinFactory, HVNITVRFeatTavrinFactory>();
