/*
 * Moves feature attribute values in and out by key, with the checks gathered in a few local
 * helpers. The single-value getters and setters forward to Read and Write, which test the feature
 * and the list index before a value is moved; references pass through ReadLink, which resolves the
 * stored link and takes a reference for the caller. CheckListIndex holds the index rule, and the
 * list readers walk from 1 to the count using the single-element reads. No state is kept between
 * calls.
 */
#include "HVNTVRTavrinUtils.h"

CAD_IMPLEMENT_CLASS(HVNTVRTavrinUtils, cadClassKind::Component, cadBaseUnknown::MetaObject(), "CATNull")

namespace {

// A failed kind query counts as "not a list". A missing key therefore takes the simple path in
// Write, where SetValue's result decides, and is refused by Read for a non-zero index.
bool IsList(cadSpecObject* f, const std::string& key) {
    cadSpecAttrKind kind{};
    return cadSucceeded(f->GetAttrKind(key, kind)) && kind == cadSpecAttrKind::List;
}

// The out argument is assigned after the last check, so a failed read leaves the caller's variable
// as it was. std::get_if does not convert: T must be the exact type held, and a string attribute
// read as int gives E_FAIL.
template <class T> HRESULT Read(cadSpecObject* f, const std::string& key, T& out, int index) {
    if (!f) return E_FAIL;
    // Index 0 skips the list test because simple attributes are read with it. In a list of two,
    // index 2 passes this block, while 3 and -1 stop in it.
    if (index != 0) {
        unsigned char valid = 0;
        int count = -1;
        if (!IsList(f, key)) return E_FAIL;
        // The result can be dropped: when the count fails, count is -1 and valid comes back 0,
        // which the next test catches.
        HVNTVRTavrinUtils::CheckListIndex(f, key, index, valid, count);
        if (!valid) return E_FAIL;
    }
    cadSpecValue v;
    if (HRESULT rc = f->GetValue(key, index, v); !cadSucceeded(rc)) return rc;
    const T* value = std::get_if<T>(&v);
    if (!value) return E_FAIL;
    out = *value;
    return S_OK;
}

// Unlike Read, this checks index 0 on a list too. It passes even when the list is empty, since 0
// <= 0, and that lets the first element be appended. For a simple attribute the index goes on to
// SetValue unchecked.
HRESULT Write(cadSpecObject* f, const std::string& key, const cadSpecValue& value, int index) {
    if (!f) return E_FAIL;
    if (IsList(f, key)) {
        unsigned char valid = 0;
        int count = -1;
        HVNTVRTavrinUtils::CheckListIndex(f, key, index, valid, count);
        if (!valid) return E_FAIL;
    }
    return f->SetValue(key, index, value);
}

HRESULT ReadLink(cadSpecObject* f, const std::string& key, cadSpecObject*& out, int index) {
    cadSpecLink link;
    if (HRESULT rc = Read(f, key, link, index); !cadSucceeded(rc)) return rc;
    out = f->Resolve(link);
    // This is the reference the caller must release. A link that resolves to nothing still gives
    // S_OK with a null out, so callers have to test the pointer as well as the result.
    if (out) out->AddRef();
    return S_OK;
}

// Elements that fail to read are skipped, so the vector can be shorter than the list and its
// positions need not match list indices. It is emptied even when the count query then fails.
template <class T> HRESULT ReadList(cadSpecObject* f, const std::string& key, std::vector<T>& out) {
    out.clear();
    int count = 0;
    if (HRESULT rc = HVNTVRTavrinUtils::GetListAttrCount(f, key, count); !cadSucceeded(rc)) return rc;
    for (int i = 1; i <= count; ++i) {
        T value{};
        if (cadSucceeded(Read(f, key, value, i))) out.push_back(value);
    }
    return S_OK;
}

template <class T> HRESULT WriteList(cadSpecObject* f, const std::string& key, const std::vector<T>& values) {
    if (!f) return E_FAIL;
    // The range constructor wraps each number in a cadSpecValue, and the list is handed over in
    // one call. No index check is needed because the old elements are not addressed.
    return f->ReplaceList(key, std::vector<cadSpecValue>(values.begin(), values.end()));
}

} // namespace

HRESULT HVNTVRTavrinUtils::GetString(cadSpecObject* f, const std::string& key, std::string& out, int index) {
    return Read(f, key, out, index);
}
HRESULT HVNTVRTavrinUtils::GetInteger(cadSpecObject* f, const std::string& key, int& out, int index) {
    return Read(f, key, out, index);
}
HRESULT HVNTVRTavrinUtils::GetBoolean(cadSpecObject* f, const std::string& key, unsigned char& out,
                                      int index) {
    return Read(f, key, out, index);
}
HRESULT HVNTVRTavrinUtils::GetDouble(cadSpecObject* f, const std::string& key, double& out, int index) {
    return Read(f, key, out, index);
}
HRESULT HVNTVRTavrinUtils::GetSpecObject(cadSpecObject* f, const std::string& key, cadSpecObject*& out,
                                         int index) {
    return ReadLink(f, key, out, index);
}
HRESULT HVNTVRTavrinUtils::GetExternalObject(cadSpecObject* f, const std::string& key, cadSpecObject*& out,
                                             int index) {
    return ReadLink(f, key, out, index);
}

HRESULT HVNTVRTavrinUtils::SetString(cadSpecObject* f, const std::string& key, const std::string& value,
                                     int index) {
    return Write(f, key, value, index);
}
HRESULT HVNTVRTavrinUtils::SetInteger(cadSpecObject* f, const std::string& key, const int& value, int index) {
    return Write(f, key, value, index);
}
HRESULT HVNTVRTavrinUtils::SetBoolean(cadSpecObject* f, const std::string& key, const unsigned char& value,
                                      int index) {
    return Write(f, key, value, index);
}
HRESULT HVNTVRTavrinUtils::SetDouble(cadSpecObject* f, const std::string& key, const double& value,
                                     int index) {
    return Write(f, key, value, index);
}
HRESULT HVNTVRTavrinUtils::SetSpecObject(cadSpecObject* f, const std::string& key, cadSpecObject* value,
                                         int index) {
    return Write(f, key, value ? value->GetLink() : cadSpecLink{}, index);
}
// Unlike SetSpecObject, a null value is refused here, so this call cannot be used to clear a link.
HRESULT HVNTVRTavrinUtils::SetExternalObject(cadSpecObject* f, const std::string& key, cadSpecObject* value,
                                             int index) {
    // An external link needs an object that can be found again from the document.
    if (!value || !value->GetContainer()) return E_FAIL;
    return Write(f, key, value->GetLink(), index);
}

HRESULT HVNTVRTavrinUtils::GetListAttrCount(cadSpecObject* f, const std::string& key, int& count) {
    if (!f) return E_FAIL;
    return f->GetListSize(key, count);
}

HRESULT HVNTVRTavrinUtils::CheckListIndex(cadSpecObject* f, const std::string& key, int index,
                                          unsigned char& valid, int& count) {
    count = -1;
    HRESULT rc = GetListAttrCount(f, key, count);
    // Whatever GetListSize left in count, a failure must end as -1: then even index 0 is invalid,
    // because 0 <= -1 is false.
    if (!cadSucceeded(rc)) count = -1;
    valid = index >= 0 && index <= count ? 1 : 0;
    return rc;
}

HRESULT HVNTVRTavrinUtils::GetSpecObjectIndex(cadSpecObject* f, const std::string& key,
                                              cadSpecObject* element, int& index) {
    if (!f) return E_FAIL;
    return f->Locate(key, element, index);
}

// Locate turns the feature into the position that RemoveAt needs. One entry is removed per call,
// and a failed search returns Locate's own result.
HRESULT HVNTVRTavrinUtils::RemoveSpecObject(cadSpecObject* f, const std::string& key,
                                            cadSpecObject* element) {
    int index = 0;
    if (!f || !element) return E_FAIL;
    if (HRESULT rc = f->Locate(key, element, index); !cadSucceeded(rc)) return rc;
    return f->RemoveAt(key, index);
}

HRESULT HVNTVRTavrinUtils::RemoveFromList(cadSpecObject* f, const std::string& key, int index) {
    if (!f || index <= 0) return E_FAIL;
    int count = 0;
    if (HRESULT rc = GetListAttrCount(f, key, count); !cadSucceeded(rc)) return rc;
    if (index > count) return S_OK;
    return f->RemoveAt(key, index);
}

HRESULT HVNTVRTavrinUtils::RemoveAllSpecObj(cadSpecObject* f, const std::string& key) {
    if (!f) return E_FAIL;
    return f->RemoveAll(key);
}

HRESULT HVNTVRTavrinUtils::SetListOfIntegers(cadSpecObject* f, const std::string& key,
                                             const std::vector<int>& values) {
    return WriteList(f, key, values);
}
HRESULT HVNTVRTavrinUtils::SetListOfDoubles(cadSpecObject* f, const std::string& key,
                                            const std::vector<double>& values) {
    return WriteList(f, key, values);
}

HRESULT HVNTVRTavrinUtils::GetListOfSpecObjects(cadSpecObject* f, const std::string& key,
                                                std::vector<cadSpecObject_var>& out) {
    out.clear();
    int count = 0;
    HRESULT rc = GetListAttrCount(f, key, count);
    if (!cadSucceeded(rc)) return rc;
    for (int i = 1; i <= count; ++i) {
        // Reset on each pass, because a failed read leaves the pointer untouched and the previous
        // element would otherwise be added twice.
        cadSpecObject* element = nullptr;
        rc = GetSpecObject(f, key, element, i);
        // GetSpecObject has already taken a reference for us, so the pointer is handed over with
        // Adopt.
        if (element) out.push_back(cadSpecObject_var::Adopt(element));
    }
    return rc;
}
HRESULT HVNTVRTavrinUtils::GetListOfInteger(cadSpecObject* f, const std::string& key, std::vector<int>& out) {
    return ReadList(f, key, out);
}
HRESULT HVNTVRTavrinUtils::GetListOfDoubles(cadSpecObject* f, const std::string& key,
                                            std::vector<double>& out) {
    return ReadList(f, key, out);
}
