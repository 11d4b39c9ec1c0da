// Makes colour-band features in the container of the analysis features.
#include "HVNITVRFeatColorBandFactory.h"
#include "HVNTVRTavrinCatalog.h"
#include "cadBind.h"
#include "cadSpecContainer.h"

// Sits on the container itself, so that both the catalogue access and the new feature use the
// container it is called on.
class HVNETVRFeatColorBandFactory : public HVNITVRFeatColorBandFactory {
    CAD_DECLARE_CLASS()
public:
    HRESULT CreateColorBand(cadSpecObject*& feature) override {
        cadSpecContainer_var container(this);
        if (!container) return E_FAIL;
        const cadFeatureCatalog* catalog = nullptr;
        if (!cadSucceeded(
                cadAccessCatalog("HVNTVRTavrinCatalog.CATfct", "HOLVANE", container.get(), catalog)))
            return E_FAIL;
        cadSpecObject* made = container->Instantiate(*catalog, HVNTVRCatalog::kColorBandType, "");
        if (!made) return E_FAIL;
        made->AddRef(); // the caller's
        // Set before the interface check below, so on that E_FAIL the caller already holds a
        // counted feature; the earlier failures leave the argument unchanged.
        feature = made;
        return HVNITVRFeatColorBand_var(made) ? S_OK : E_FAIL;
    }
    HRESULT SetColorBandData(const unsigned char& continuous, const unsigned char& outsideRange,
                             const double& minValue, const double& maxValue, const int& intervals,
                             HVNITVRFeatColorBand*& band) override {
        if (!band) return E_FAIL;
        // The setters' results are dropped, so each value is judged on its own. With 0, 0, 0.0,
        // 5.0 and 0, the continuous flag becomes 0 and the maximum 5.0, while the outside flag,
        // the minimum and the intervals keep their old values.
        band->SetContinuousFlag(continuous);
        band->SetOutsideRangeFlag(outsideRange);
        band->SetMinValue(minValue);
        band->SetMaxValue(maxValue);
        band->SetIntervals(intervals);
        return S_OK;
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRFeatColorBandFactory)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRFeatColorBandFactory, cadClassKind::DataExtension, nullptr, "HVNTVRContainer")
[[maybe_unused]] static const bool s_bound =
    cadBindExtension<HVNETVRFeatColorBandFactory, HVNITVRFeatColorBandFactory>();
