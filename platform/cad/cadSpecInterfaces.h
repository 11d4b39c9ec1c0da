#pragma once

#include <string>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadPtr.h"

class cadSpecObject;
using cadObjectList = std::vector<cadPtr<cadBaseUnknown>>;

// The children of a feature, as the platform's tree and update see them.
class cadIDescendants : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIDescendants)
    virtual void Append(cadSpecObject* child) = 0;
    virtual void AddChild(cadSpecObject* child) = 0;
    virtual void AddChild(cadSpecObject* child, int position) = 0;
    virtual void RemoveChild(cadSpecObject* child) = 0;
    virtual int GetPosition(cadSpecObject* child) = 0;
    virtual void SetPosition(cadSpecObject* child, int position) = 0;
    virtual cadSpecObject* GetChildAtPosition(int position) = 0;
    virtual int GetNumberOfChildren() = 0;
    virtual void GetDirectChildren(const std::string& interfaceName, cadObjectList& list) = 0;
    virtual void GetAllChildren(const std::string& interfaceName, cadObjectList& list) = 0;
};

// Extra children of an object of a document in the specification tree (registered with the document).
class cadINavigateProvider : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadINavigateProvider)
    virtual HRESULT GetChildren(cadBaseUnknown* object, cadObjectList& children) = 0;
};

// A node of the specification tree: the texts naming it (empty: the feature's name) and its children.
class cadINavigateObject : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadINavigateObject)
    virtual std::vector<std::string> GetIdentators() = 0;
    virtual cadObjectList GetChildren() = 0;
};

// The user's name of an object.
class cadIAlias : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIAlias)
    virtual std::string GetAlias() = 0;
    virtual void SetAlias(const std::string& alias) = 0;
};
