// The colour band's five attributes with the setters' rules.
#include "HVNITVRFeatColorBand.h"
#include "HVNTVRTavrinCatalog.h"
#include "HVNTVRTavrinUtils.h"
#include "cadBind.h"

namespace C = HVNTVRCatalog;
using U = HVNTVRTavrinUtils;

// Each setter passes its key, its value and its own acceptance test to Set, and each getter goes
// through Get; the overloads of Write and Read then pick the attribute type from the C++ type of
// the value. A refused value leaves the stored attribute as it was.
class HVNETVRFeatColorBand : public HVNITVRFeatColorBand {
    CAD_DECLARE_CLASS()
public:
    HRESULT SetContinuousFlag(const unsigned char& flag) override {
        return Set(C::kContinuousFlag, flag, true);
    }
    HRESULT GetContinuousFlag(unsigned char& flag) override { return Get(C::kContinuousFlag, flag); }
    HRESULT SetOutsideRangeFlag(const unsigned char& flag) override {
        // Accepts 1 and nothing else: 0 or 2 gives E_FAIL, so a flag that is already 1 cannot be
        // put back to 0 through this setter.
        return Set(C::kOutsideRangeFlag, flag, flag == 1);
    }
    HRESULT GetOutsideRangeFlag(unsigned char& flag) override { return Get(C::kOutsideRangeFlag, flag); }
    // Compares exactly, without a tolerance: -0.5 and 1e-12 are stored, while 0.0 and -0.0, which
    // compare equal, are refused.
    HRESULT SetMinValue(const double& value) override { return Set(C::kMinValue, value, value != 0.0); }
    HRESULT GetMinValue(double& value) override { return Get(C::kMinValue, value); }
    HRESULT SetMaxValue(const double& value) override { return Set(C::kMaxValue, value, value != 0.0); }
    HRESULT GetMaxValue(double& value) override { return Get(C::kMaxValue, value); }
    HRESULT SetIntervals(const int& count) override { return Set(C::kIntervals, count, count >= 1); }
    HRESULT GetIntervals(int& count) override { return Get(C::kIntervals, count); }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRFeatColorBand)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }

private:
    // The key and the overload must agree: the type of v alone decides whether a boolean, a double
    // or an integer is written.
    static HRESULT Write(cadSpecObject* f, const char* key, unsigned char v) {
        return U::SetBoolean(f, key, v);
    }
    static HRESULT Write(cadSpecObject* f, const char* key, double v) { return U::SetDouble(f, key, v); }
    static HRESULT Write(cadSpecObject* f, const char* key, int v) { return U::SetInteger(f, key, v); }
    static HRESULT Read(cadSpecObject* f, const char* key, unsigned char& v) {
        return U::GetBoolean(f, key, v);
    }
    static HRESULT Read(cadSpecObject* f, const char* key, double& v) { return U::GetDouble(f, key, v); }
    static HRESULT Read(cadSpecObject* f, const char* key, int& v) { return U::GetInteger(f, key, v); }

    // The setter answers whether the feature was found; the write's own result is not passed on.
    template <class T> HRESULT Set(const char* key, T value, bool accepted) {
        cadSpecObject_var self(this);
        // The feature is looked for before the value is judged, so E_NOINTERFACE comes first even
        // when the value would be refused.
        if (!self) return E_NOINTERFACE;
        if (!accepted) return E_FAIL;
        Write(self.get(), key, value);
        return S_OK;
    }
    template <class T> HRESULT Get(const char* key, T& value) {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        // Unlike Set, hands on the result of the attribute access.
        return Read(self.get(), key, value);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRFeatColorBand, cadClassKind::DataExtension, nullptr, "HVNTVRColorBand")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRFeatColorBand, HVNITVRFeatColorBand>();
