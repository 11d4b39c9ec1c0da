// The analysis feature's attributes with the setters' rules.
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "HVNITVRRoot.h"
#include "HVNTVRTavrinCatalog.h"
#include "HVNTVRTavrinUtils.h"
#include "cadBind.h"

namespace C = HVNTVRCatalog;
using U = HVNTVRTavrinUtils;

namespace {

// The links of a list attribute in order; the list is emptied first.
HRESULT ReadLinks(cadSpecObject* f, const char* key, std::vector<cadSpecLink>& out) {
    // List entries count from 1. If the size cannot be read the loop does not run and that code is
    // returned; a failed entry ends the loop and keeps the links read before it. Entries holding
    // something other than a link are skipped, so the result can be shorter than the list.
    out.clear();
    int size = 0;
    HRESULT rc = f->GetListSize(key, size);
    for (int i = 1; cadSucceeded(rc) && i <= size; ++i) {
        cadSpecValue v;
        rc = f->GetValue(key, i, v);
        if (const cadSpecLink* l = std::get_if<cadSpecLink>(&v); cadSucceeded(rc) && l) out.push_back(*l);
    }
    return rc;
}

} // namespace

// Extends the feature type HVNTVRTavrin and holds no data itself: each call asks its own object
// for the spec object and reads or writes the attributes there, or answers E_NOINTERFACE if there
// is none. Setters check their value before writing, so a refused one leaves the attribute as it
// was. Apart from the file name, their S_OK says that the checks passed, not how the write went.
class HVNETVRFeatTavrin : public HVNITVRFeatTavrin {
    CAD_DECLARE_CLASS()
public:
    HRESULT SetPartBody(const cadSpecLink& body, int index) override {
        return SetLink(C::kPartBodies, body, index);
    }
    HRESULT GetPartBodies(std::vector<cadSpecLink>& bodies) override {
        return GetLinks(C::kPartBodies, bodies);
    }
    HRESULT SetFeature(const cadSpecLink& feature, int index) override {
        return SetLink(C::kFeatures, feature, index);
    }
    HRESULT GetFeatures(std::vector<cadSpecLink>& features) override {
        return GetLinks(C::kFeatures, features);
    }
    HRESULT SetFace(const cadSpecLink& face, int index) override { return SetLink(C::kFaces, face, index); }
    HRESULT SetFaceIds(const std::vector<int>& ids) override {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        if (ids.empty()) return E_FAIL;
        // The key holds links; the integer write is refused by it and leaves the faces as they were.
        U::SetListOfIntegers(self.get(), C::kFaces, ids);
        return S_OK;
    }
    HRESULT GetFaces(std::vector<cadSpecLink>& faces) override { return GetLinks(C::kFaces, faces); }
    HRESULT RemoveAll(int which) override {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        const char* keys[] = {C::kPartBodies, C::kFaces, C::kFeatures};
        // The numbers follow the key table: 0 empties the part bodies, 1 the faces, 2 the
        // features. Another number changes nothing and still gives S_OK.
        if (which >= 0 && which <= 2) U::RemoveAllSpecObj(self.get(), keys[which]);
        return S_OK;
    }
    HRESULT SetStepValue(double value) override { return SetNumber(C::kStepValue, value); }
    HRESULT GetStepValue(double& value) override { return Get(C::kStepValue, value); }
    HRESULT SetSagValue(double value) override { return SetNumber(C::kSagValue, value); }
    HRESULT GetSagValue(double& value) override { return Get(C::kSagValue, value); }
    HRESULT SetSelectPartBodyFlag(int flag) override {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        // The flag is stored as given, without a range check.
        U::SetInteger(self.get(), C::kSelectPartBodyFlag, flag);
        return S_OK;
    }
    HRESULT GetSelectPartBodyFlag(int& flag) override { return Get(C::kSelectPartBodyFlag, flag); }
    HRESULT SetAccuracyControlFlag(unsigned char flag) override {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        U::SetBoolean(self.get(), C::kAccuracyControlFlag, flag);
        return S_OK;
    }
    HRESULT GetAccuracyControlFlag(unsigned char& flag) override {
        return Get(C::kAccuracyControlFlag, flag);
    }
    HRESULT SetResolution(double value) override { return SetNumber(C::kResolution, value); }
    HRESULT GetResolution(double& value) override { return Get(C::kResolution, value); }
    HRESULT SetGeomFileName(const std::string& path) override {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        // An empty path is refused, so the stored name cannot be cleared through this setter.
        if (path.empty()) return E_FAIL;
        // Unlike the other setters, this one hands back the result of the write.
        return U::SetString(self.get(), C::kGeomFileName, path);
    }
    HRESULT GetGeomFileName(std::string& path) override { return Get(C::kGeomFileName, path); }

protected:
    // Answers for the interface implemented here and leaves other requests to the base class; a
    // further interface on this class would need its own line.
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRFeatTavrin)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }

private:
    HRESULT SetLink(const char* key, const cadSpecLink& link, int index) {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        // Link ids have to be positive; 0 or a negative id is refused before the list is touched.
        if (link.id <= 0) return E_FAIL;
        self->SetValue(key, index, link);
        return S_OK;
    }
    HRESULT GetLinks(const char* key, std::vector<cadSpecLink>& out) {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        return ReadLinks(self.get(), key, out);
    }
    HRESULT SetNumber(const char* key, double value) {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        // Written as a negated comparison so that NaN is refused as well, since each comparison
        // with NaN is false. Zero is accepted, -0.5 is not.
        if (!(value >= 0.0)) return E_FAIL;
        U::SetDouble(self.get(), key, value);
        return S_OK;
    }
    // Get chooses among these overloads by the type of the caller's variable: double, int,
    // unsigned char for booleans, or string. The variable is taken by non-const reference, so a
    // type without its own overload does not compile instead of being converted.
    static HRESULT Read(cadSpecObject* f, const char* key, double& v) { return U::GetDouble(f, key, v); }
    static HRESULT Read(cadSpecObject* f, const char* key, int& v) { return U::GetInteger(f, key, v); }
    static HRESULT Read(cadSpecObject* f, const char* key, unsigned char& v) {
        return U::GetBoolean(f, key, v);
    }
    static HRESULT Read(cadSpecObject* f, const char* key, std::string& v) { return U::GetString(f, key, v); }
    template <class T> HRESULT Get(const char* key, T& value) {
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        return Read(self.get(), key, value);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRFeatTavrin, cadClassKind::DataExtension, nullptr, "HVNTVRTavrin")

// The analysis feature in the tree: its name, with the thickness-checker features that analyse it below.
class HVNETVRFeatTavrinNavigObject : public cadINavigateObject {
    CAD_DECLARE_CLASS()
public:
    // The list has one entry in either case; without a spec object that entry is an empty string.
    std::vector<std::string> GetIdentators() override {
        cadSpecObject_var self(this);
        return {self ? self->GetName() : std::string()};
    }
    cadObjectList GetChildren() override;

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadINavigateObject)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRFeatTavrinNavigObject, cadClassKind::DataExtension, nullptr, "HVNTVRTavrin")

cadObjectList HVNETVRFeatTavrinNavigObject::GetChildren() {
    // The checkers are children of this feature's father and not of the feature itself. The method
    // therefore goes up to the father, lists the checkers there and keeps those that refer back to
    // this feature, in the order of the list.
    cadObjectList out;
    cadSpecObject_var self(this);
    // Without a spec object the root stays null and the method returns an empty list below, so
    // self is valid inside the loop.
    HVNITVRRoot_var root(self ? self->GetFather() : nullptr);
    std::unique_ptr<cadObjectList> checkers;
    if (!root || !cadSucceeded(root->ListChildren(HVNITVRFeatThicknessChecker::ClassId(), checkers)) ||
        !checkers)
        return out;
    for (const cadPtr<cadBaseUnknown>& c : *checkers) {
        HVNITVRFeatThicknessChecker_var checker(c.get());
        cadSpecObject* tavrin = nullptr;
        // A checker that cannot name its analysis is passed over and does not end the search.
        if (!checker || !cadSucceeded(checker->GetTavrin(tavrin))) continue;
        if (tavrin == self.get()) out.push_back(c);
        // GetTavrin hands out a counted reference, so it is released for a match and a mismatch
        // alike. The list holds the checker, not this pointer.
        if (tavrin) tavrin->Release();
    }
    return out;
}

// The initialiser runs when the module is loaded and makes both extensions known for their
// interfaces; the variable exists only for that. Because of the &&, the second binding is made
// only if the first reports success.
[[maybe_unused]] static const bool s_bound =
    cadBindExtension<HVNETVRFeatTavrin, HVNITVRFeatTavrin>() &&
    cadBindExtension<HVNETVRFeatTavrinNavigObject, cadINavigateObject>();
