#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cadMetaClass.h"

class cadBaseUnknown;
using cadCreateFn = cadBaseUnknown* (*)();

// The process-wide dictionary: meta-classes by name, interfaces by identifier, name and alias, late types
// with their super types, and the bindings (late type, interface) -> extension class and its creator.
// Plug-in libraries fill it from static initialisers when they load.
class cadDictionary {
public:
    static cadDictionary& Get();

    const cadMetaClass* RetrieveClass(const char* name, cadClassKind kind, const cadMetaClass* parent,
                                      const char* lateType, const char* framework);
    const cadMetaClass* AddInterface(const char* name, const cadMetaClass* parent, const cadIID& iid);
    const cadMetaClass* FindInterface(const cadIID& iid) const;
    const cadMetaClass* FindInterfaceByName(const std::string& name) const;
    const cadMetaClass* FindInterfaceByAlias(const std::string& alias) const;
    // Makes an interface an automation interface: the alias its objects are looked up by, and the
    // access rights.
    void SetAutomationAlias(const cadMetaClass* itf, const std::string& alias, int rights);

    // A late type's super type: lookups that find no binding for a type go on with its super type.
    void DeclareLateType(const std::string& type, const std::string& superType);
    std::string GetSuperType(const std::string& type) const;

    // Binds the extension class (of its meta-class's late type) to the interface.
    void Bind(const cadMetaClass* extension, const cadMetaClass* itf, cadCreateFn create);
    struct Binding {
        const cadMetaClass* extension;
        cadCreateFn create;
    };
    // The binding for the late type or its nearest super type; null when none.
    const Binding* Lookup(const std::string& lateType, const cadIID& iid) const;

    // Implementations that answer an interface themselves (add-ins the platform makes when a workshop or
    // workbench loads), in the order their libraries entered them.
    void AddImplementation(const cadMetaClass* itf, cadCreateFn create);
    std::vector<cadCreateFn> ListImplementations(const cadIID& iid) const;

    // Hands out the extension of the component, made on first use (cadBaseUnknown::QueryInterface).
    static cadBaseUnknown* ExtensionOf(cadBaseUnknown* component, const Binding& binding);

private:
    cadDictionary() = default;
    mutable std::recursive_mutex m_mutex;
    std::map<std::string, std::unique_ptr<cadMetaClass>> m_classes;
    std::vector<const cadMetaClass*> m_interfaces;
    std::map<std::string, std::string> m_superTypes;
    std::map<std::pair<std::string, std::string>, Binding> m_bindings;  // (late type, IID text)
    std::vector<std::pair<std::string, cadCreateFn>> m_implementations; // (IID text, creator)
};
