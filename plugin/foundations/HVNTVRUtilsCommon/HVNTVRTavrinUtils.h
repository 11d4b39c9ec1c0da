#pragma once

#include <string>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadSpecObject.h"

// Typed reads and writes of feature attributes by key. Index 0 is a simple attribute's value or a list's
// end (writes append there); list elements count from 1, and an index is valid from 0 to the list's size.
// A null feature, a missing key, a list operation on a simple attribute or an index out of range gives
// E_FAIL and changes nothing, out arguments included. Never instantiated.
class HVNTVRTavrinUtils : public virtual cadBaseUnknown {
    CAD_DECLARE_CLASS()
public:
    static cadBaseUnknown* Create() { return nullptr; }

    static HRESULT GetString(cadSpecObject* f, const std::string& key, std::string& out, int index = 0);
    static HRESULT GetInteger(cadSpecObject* f, const std::string& key, int& out, int index = 0);
    static HRESULT GetBoolean(cadSpecObject* f, const std::string& key, unsigned char& out, int index = 0);
    static HRESULT GetDouble(cadSpecObject* f, const std::string& key, double& out, int index = 0);
    // The linked feature, with one reference for the caller (null for an empty link).
    static HRESULT GetSpecObject(cadSpecObject* f, const std::string& key, cadSpecObject*& out,
                                 int index = 0);
    static HRESULT GetExternalObject(cadSpecObject* f, const std::string& key, cadSpecObject*& out,
                                     int index = 0);

    static HRESULT SetString(cadSpecObject* f, const std::string& key, const std::string& value,
                             int index = 0);
    static HRESULT SetInteger(cadSpecObject* f, const std::string& key, const int& value, int index = 0);
    static HRESULT SetBoolean(cadSpecObject* f, const std::string& key, const unsigned char& value,
                              int index = 0);
    static HRESULT SetDouble(cadSpecObject* f, const std::string& key, const double& value, int index = 0);
    // A null value clears the link.
    static HRESULT SetSpecObject(cadSpecObject* f, const std::string& key, cadSpecObject* value,
                                 int index = 0);
    static HRESULT SetExternalObject(cadSpecObject* f, const std::string& key, cadSpecObject* value,
                                     int index = 0);

    static HRESULT GetListAttrCount(cadSpecObject* f, const std::string& key, int& count);
    // count := the list's size (-1 while unknown); valid := 0 <= index <= count. Returns the count's result.
    static HRESULT CheckListIndex(cadSpecObject* f, const std::string& key, int index, unsigned char& valid,
                                  int& count);
    static HRESULT GetSpecObjectIndex(cadSpecObject* f, const std::string& key, cadSpecObject* element,
                                      int& index);
    static HRESULT RemoveSpecObject(cadSpecObject* f, const std::string& key, cadSpecObject* element);
    // E_FAIL for an index of 0 or less; past the end (or on an empty list) nothing is removed and it
    // succeeds.
    static HRESULT RemoveFromList(cadSpecObject* f, const std::string& key, int index);
    static HRESULT RemoveAllSpecObj(cadSpecObject* f, const std::string& key);
    static HRESULT SetListOfIntegers(cadSpecObject* f, const std::string& key,
                                     const std::vector<int>& values);
    static HRESULT SetListOfDoubles(cadSpecObject* f, const std::string& key,
                                    const std::vector<double>& values);
    // Empty the caller's list, then append every element that reads (non-null features only). The feature
    // variant returns the last element's result; the others 0 once the list is found.
    static HRESULT GetListOfSpecObjects(cadSpecObject* f, const std::string& key,
                                        std::vector<cadSpecObject_var>& out);
    static HRESULT GetListOfInteger(cadSpecObject* f, const std::string& key, std::vector<int>& out);
    static HRESULT GetListOfDoubles(cadSpecObject* f, const std::string& key, std::vector<double>& out);
};
