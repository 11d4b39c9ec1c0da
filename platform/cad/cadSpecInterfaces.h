#pragma once

#include <string>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadPtr.h"

class cadCommand;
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

// Editing an object (a double click in the tree or the viewer) on the path element picked: the command
// that reopens it, started; E_FAIL and no command when the object cannot be edited now.
class cadIEdit : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIEdit)
    virtual HRESULT Activate(cadBaseUnknown* pathElement, cadRef<cadCommand>& command) = 0;
};

// Extra children of an object of a document in the feature tree (registered with the document).
class cadINavigateProvider : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadINavigateProvider)
    virtual HRESULT GetChildren(cadBaseUnknown* object, cadObjectList& children) = 0;
};

// A node of the feature tree: the texts naming it (empty: the feature's name) and its children.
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

// Updates the features a container adds to a document when the document is updated.
class cadIUpdateProvider : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIUpdateProvider)
    virtual int Update(cadBaseUnknown* object, cadBaseUnknown* domain) = 0;
    virtual bool IsUpToDate(cadBaseUnknown* object, cadBaseUnknown* domain) = 0;
    virtual void SetUpToDate(cadBaseUnknown* object, bool upToDate) = 0;
    virtual int IsInactive(cadBaseUnknown* object) = 0;
};

// Parameters a container adds to a document.
class cadIParmProvider : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIParmProvider)
    virtual HRESULT GetDirectChildren(const std::string& interfaceName, cadObjectList& list,
                                      cadBaseUnknown* object) = 0;
};

// Whether and how an object may be cut, copied and pasted.
class cadICCPable : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadICCPable)
    virtual int GetAnchorPoint(const std::string& format, int& result, std::string& text) = 0;
    virtual int GetExtractionPolicy(const std::string& format, cadBaseUnknown*& result,
                                    std::string& text) = 0;
};

// The parameters an object publishes.
class cadIParmPublisher : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIParmPublisher)
    virtual void GetDirectChildren(const std::string& interfaceName, cadObjectList& list) = 0;
    virtual void GetAllChildren(const std::string& interfaceName, cadObjectList& list) = 0;
    virtual void AppendChild(cadBaseUnknown* child) = 0;
    virtual void RemoveChild(cadBaseUnknown* child) = 0;
    virtual bool AllowUserAppend() = 0;
    virtual cadBaseUnknown* GetContainer() = 0;
    virtual void VisitChildren(cadBaseUnknown* visitor, int recursive) = 0;
};
