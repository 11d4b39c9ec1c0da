// The thickness-checker feature's attributes with the setters' rules, and its tree node (no children).
#include "HVNITVRFeatThicknessChecker.h"
#include "HVNTVRTavrinCatalog.h"
#include "HVNTVRTavrinUtils.h"
#include "cadBind.h"
#include "cadSpecInterfaces.h"

namespace C = HVNTVRCatalog;
using U = HVNTVRTavrinUtils;

// The class holds no data of its own. Each value lives as an attribute of the feature, under a key
// from the catalogue, and the public methods are thin covers over SetLink, GetLink, SetText and
// Get, where the rules are kept.
class HVNETVRFeatThicknessChecker : public HVNITVRFeatThicknessChecker {
    CAD_DECLARE_CLASS()
public:
    HRESULT SetTavrin(cadSpecObject* feature, int index) override {
        return SetLink(C::kTavrinLink, feature, index);
    }
    // The reference that comes with the feature belongs to the caller; the checker's build drops
    // it through Take.
    HRESULT GetTavrin(cadSpecObject*& feature) override { return GetLink(C::kTavrinLink, feature); }
    // The text is stored as given, without a check that it names a method. The build turns it into
    // one later with MethodOfText.
    HRESULT SetAlgorithm(const std::string& text) override { return SetText(C::kAlgorithm, text); }
    HRESULT GetAlgorithm(std::string& text) override { return Get(C::kAlgorithm, text); }
    // Flag and value have no forbidden settings, unlike texts and links: what is given is passed
    // on, and the call fails only when the object does not answer as a feature.
    HRESULT SetIgnoreEdgeThicknessFlag(unsigned char flag) override {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        U::SetBoolean(self.get(), C::kIgnoreEdgeThicknessFlag, flag);
        return S_OK;
    }
    HRESULT GetIgnoreEdgeThicknessFlag(unsigned char& flag) override {
        return Get(C::kIgnoreEdgeThicknessFlag, flag);
    }
    HRESULT SetIgnoreEdgeThicknessValue(double value) override {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        U::SetDouble(self.get(), C::kIgnoreEdgeThicknessValue, value);
        return S_OK;
    }
    HRESULT GetIgnoreEdgeThicknessValue(double& value) override {
        return Get(C::kIgnoreEdgeThicknessValue, value);
    }
    HRESULT SetColorBand(cadSpecObject* band, int index) override {
        return SetLink(C::kColorBandLink, band, index);
    }
    HRESULT GetColorBand(cadSpecObject*& band) override { return GetLink(C::kColorBandLink, band); }
    // The path given here is a starting value, since each build that gets past its input and
    // memory checks deletes that file and stores a new name.
    HRESULT SetThickFileName(const std::string& path) override { return SetText(C::kThickFileName, path); }
    HRESULT GetThickFileName(std::string& path) override { return Get(C::kThickFileName, path); }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRFeatThicknessChecker)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }

private:
    // The two failures can be told apart: E_NOINTERFACE means this object is not a feature, E_FAIL
    // that the link given was null. A null link is refused before anything is written, so it
    // cannot be used to clear an existing link.
    HRESULT SetLink(const char* key, cadSpecObject* feature, int index) {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        if (!feature) return E_FAIL;
        return U::SetSpecObject(self.get(), key, feature, index);
    }
    HRESULT GetLink(const char* key, cadSpecObject*& feature) {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        return U::GetSpecObject(self.get(), key, feature);
    }
    // An empty text is refused before the attribute is touched, so the text stored earlier stays.
    // After a refused SetAlgorithm, GetAlgorithm still returns the old method.
    HRESULT SetText(const char* key, const std::string& text) {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        if (text.empty()) return E_FAIL;
        return U::SetString(self.get(), key, text);
    }
    // The type of the output variable picks the reader: a double goes to GetDouble, an unsigned
    // char to GetBoolean, a string to GetString. An attribute of another type needs its own
    // overload here, or Get does not compile for it.
    static HRESULT Read(cadSpecObject* f, const char* key, double& v) { return U::GetDouble(f, key, v); }
    static HRESULT Read(cadSpecObject* f, const char* key, unsigned char& v) {
        return U::GetBoolean(f, key, v);
    }
    static HRESULT Read(cadSpecObject* f, const char* key, std::string& v) { return U::GetString(f, key, v); }
    // T is deduced from the getter's output argument, so a getter declared with the wrong type
    // would read the attribute with the wrong reader.
    template <class T> HRESULT Get(const char* key, T& value) {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        return Read(self.get(), key, value);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRFeatThicknessChecker, cadClassKind::DataExtension, nullptr,
                    "HVNTVRThicknessChecker")

class HVNETVRFeatThicknessCheckerNavigObject : public cadINavigateObject {
    CAD_DECLARE_CLASS()
public:
    // The list has one entry in either case: the feature's name, or an empty string when the
    // object does not answer as a feature.
    std::vector<std::string> GetIdentators() override {
        cadSpecObject_var self(this);
        return {self ? self->GetName() : std::string()};
    }
    // The linked analysis feature and colour band are inputs and are not listed below the checker.
    cadObjectList GetChildren() override { return {}; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadINavigateObject)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
// Both classes extend the same type, each answering for its own interface. The && in s_bound means
// that the second binding is made only if the first one reports true.
CAD_IMPLEMENT_CLASS(HVNETVRFeatThicknessCheckerNavigObject, cadClassKind::DataExtension, nullptr,
                    "HVNTVRThicknessChecker")

[[maybe_unused]] static const bool s_bound =
    cadBindExtension<HVNETVRFeatThicknessChecker, HVNITVRFeatThicknessChecker>() &&
    cadBindExtension<HVNETVRFeatThicknessCheckerNavigObject, cadINavigateObject>();
