// Makes thickness-checker features under the root of the container of the analysis features.
#include "HVNITVRContainer.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "HVNITVRFeatThicknessCheckerFactory.h"
#include "HVNITVRRoot.h"
#include "HVNTVRGeneralUtils.h"
#include "HVNTVRTavrinCatalog.h"
#include "cadBind.h"
#include "cadSpecContainer.h"

namespace C = HVNTVRCatalog;

// An extension of the container, like the factory of the analysis features.
// CreateFeatThicknessChecker makes the feature under the root, and SetFeatThicknessCheckerData
// then fills it.
class HVNETVRFeatThicknessCheckerFactory : public HVNITVRFeatThicknessCheckerFactory {
    CAD_DECLARE_CLASS()
public:
    HRESULT SetFeatThicknessCheckerData(const std::string& tckFile, cadSpecObject* tavrin,
                                        const std::string& algorithm, unsigned char ignoreEdges,
                                        double ignoreEdgeValue, cadSpecObject* colorBand,
                                        HVNITVRFeatThicknessChecker* feature) override {
        // This is the one failure reported. The setters' own refusals are not passed on: with a
        // null colorBand the call still returns S_OK, the feature stays without a band, and the
        // build reports the input error later.
        if (!feature) return E_FAIL;
        feature->SetThickFileName(tckFile);
        feature->SetTavrin(tavrin, 0);
        feature->SetAlgorithm(algorithm);
        feature->SetIgnoreEdgeThicknessFlag(ignoreEdges);
        feature->SetIgnoreEdgeThicknessValue(ignoreEdgeValue);
        feature->SetColorBand(colorBand, 0);
        return S_OK;
    }

    // The caller owns one reference to the new feature and releases it after taking its own.
    HRESULT CreateFeatThicknessChecker(cadSpecObject*& feature, cadSpecObject_var& root) override {
        feature = nullptr;
        cadSpecContainer_var container(this);
        if (!container) return E_FAIL;
        const cadFeatureCatalog* catalog = nullptr;
        if (!cadSucceeded(cadAccessCatalog(C::kFileName, C::kClient, container.get(), catalog)))
            return E_FAIL;
        cadSpecObject* made = container->Instantiate(*catalog, C::kThicknessCheckerType, "");
        if (!made) return E_FAIL;
        made->AddRef(); // the caller's
        // From here on feature is set and carries the caller's reference, also when the interface
        // test below returns E_FAIL.
        feature = made;
        if (!HVNITVRFeatThicknessChecker_var(made)) return E_FAIL;
        root = HVNTVRGeneralUtils::GetRootOf(container.get());
        // A missing root is no failure; the feature is then returned without a father.
        if (root) {
            // Father and child are tied from both sides, so that the feature knows its root and
            // the root lists it.
            made->SetFather(root.get());
            if (HVNITVRRoot_var r(root.get()); r) r->AddChild(made);
        }
        return S_OK;
    }

    // Undoes the AddChild made at creation, on the root found in the same way; without a root
    // interface the call fails.
    HRESULT RemoveFromRoot(cadSpecObject* feature) override {
        cadSpecObject_var root = HVNTVRGeneralUtils::GetRootOf(cadSpecContainer_var(this).get());
        HVNITVRRoot_var r(root.get());
        if (!r) return E_FAIL;
        return r->RemoveChild(feature);
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRFeatThicknessCheckerFactory)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
// The binding to the container's type is what lets callers reach this factory by querying the
// container.
CAD_IMPLEMENT_CLASS(HVNETVRFeatThicknessCheckerFactory, cadClassKind::DataExtension, nullptr,
                    "HVNTVRContainer")
[[maybe_unused]] static const bool s_bound =
    cadBindExtension<HVNETVRFeatThicknessCheckerFactory, HVNITVRFeatThicknessCheckerFactory>();
