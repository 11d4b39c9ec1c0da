#pragma once

#include <atomic>
#include <map>

#include "cadMetaClass.h"
#include "cadTypes.h"

// Root of every component, extension and interface: a reference count and lookup of interfaces by
// identifier. Interfaces derive from it virtually, so one class may implement several of them over one
// count. An extension belongs to its component: its count is the component's, and interfaces that it does
// not implement itself are asked of the component.
class cadBaseUnknown {
public:
    cadBaseUnknown() = default;
    virtual ~cadBaseUnknown();
    // Copies carry no count, owner or extensions of their own.
    cadBaseUnknown(const cadBaseUnknown&) {}
    cadBaseUnknown& operator=(const cadBaseUnknown&) { return *this; }

    unsigned long AddRef();
    unsigned long Release();

    // S_OK with *out holding one reference, E_NOINTERFACE (and *out null) when the component has no such
    // interface: its own, then those its late type (and its super types) bind in the dictionary.
    HRESULT QueryInterface(const cadIID& iid, void** out);

    // The implementation class's meta-class; its late type is the component's.
    virtual const cadMetaClass* GetMetaObject() const;
    // The component that implements the object (extensions answer their component).
    cadBaseUnknown* GetImpl();

    static const cadMetaClass* MetaObject();
    static const cadIID& ClassId();
    static const char* ClassName() { return "CATBaseUnknown"; }

protected:
    // The interfaces this class implements itself; see CAD_QUERY_OWN.
    virtual bool QueryOwnInterface(const cadIID& iid, void** out);

private:
    friend class cadDictionary;
    std::atomic<long> m_refs{1};
    cadBaseUnknown* m_owner = nullptr;
    std::map<const cadMetaClass*, cadBaseUnknown*> m_extensions;
};

// Answers one interface from QueryOwnInterface: if (CAD_QUERY_OWN(HVNITVRRoot)) return true;
#define CAD_QUERY_OWN(Interface)                                                                             \
    (iid == Interface::ClassId() ? (*out = static_cast<Interface*>(this), true) : false)

// Static members of an interface; the definition goes with CAD_IMPLEMENT_INTERFACE.
#define CAD_DECLARE_INTERFACE(Interface)                                                                     \
public:                                                                                                      \
    static const cadMetaClass* MetaObject();                                                                 \
    static const cadIID& ClassId();                                                                          \
    static const char* ClassName() {                                                                         \
        return #Interface;                                                                                   \
    }                                                                                                        \
    Interface() = default;                                                                                   \
    Interface(const Interface&) = default;                                                                   \
    Interface& operator=(const Interface&) = default;                                                        \
    ~Interface() override = default;

// Defines MetaObject and ClassId of an interface and enters it in the dictionary when the library loads.
#define CAD_IMPLEMENT_INTERFACE(Interface, Base, iidObject)                                                  \
    const cadMetaClass* Interface::MetaObject() {                                                            \
        static const cadMetaClass* meta =                                                                    \
            cadDictionary::Get().AddInterface(#Interface, Base::MetaObject(), iidObject);                    \
        return meta;                                                                                         \
    }                                                                                                        \
    const cadIID& Interface::ClassId() {                                                                     \
        return iidObject;                                                                                    \
    }                                                                                                        \
    [[maybe_unused]] static const cadMetaClass* const s_fill##Interface = Interface::MetaObject();

// Meta-class of an implementation class.
#define CAD_DECLARE_CLASS()                                                                                  \
public:                                                                                                      \
    static const cadMetaClass* MetaObject();                                                                 \
    const cadMetaClass* GetMetaObject() const override {                                                     \
        return MetaObject();                                                                                 \
    }

#define CAD_IMPLEMENT_CLASS(Class, kind, BaseMeta, lateType)                                                 \
    const cadMetaClass* Class::MetaObject() {                                                                \
        static const cadMetaClass* meta = cadRetrieveMetaObject(#Class, kind, BaseMeta, lateType);           \
        return meta;                                                                                         \
    }
