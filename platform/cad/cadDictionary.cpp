/*
 * Keeps the process-wide tables through which a late type and a requested interface lead to the
 * code that serves them. Bind stores a creator under the pair of late type and identifier text,
 * Lookup finds it again by climbing the super types, and ExtensionOf turns the binding found into
 * one live object per component. A second route keeps creators by interface alone, for callers
 * that want all implementations. Methods that touch the tables hold the one recursive mutex.
 * Entries are added or overwritten in place but not erased here, so the pointers handed out stay
 * valid after the lock is released.
 */
#include "cadDictionary.h"

#include "cadBaseUnknown.h"
#include "cadFatal.h"

cadDictionary& cadDictionary::Get() {
    static cadDictionary dictionary;
    return dictionary;
}

const cadMetaClass* cadDictionary::RetrieveClass(const char* name, cadClassKind kind,
                                                 const cadMetaClass* parent, const char* lateType,
                                                 const char* framework) {
    std::lock_guard lock(m_mutex);
    // The first registration of a name wins: a later call gets the existing meta-class, and its
    // other arguments are ignored.
    auto& slot = m_classes[name];
    if (!slot)
        slot =
            std::make_unique<cadMetaClass>(name, kind, parent, lateType ? lateType : "", framework, nullptr);
    return slot.get();
}

const cadMetaClass* cadDictionary::AddInterface(const char* name, const cadMetaClass* parent,
                                                const cadIID& iid) {
    std::lock_guard lock(m_mutex);
    auto& slot = m_classes[name];
    if (!slot) {
        slot = std::make_unique<cadMetaClass>(name, cadClassKind::Interface, parent, "", "External", &iid);
        m_interfaces.push_back(slot.get());
    }
    return slot.get();
}

const cadMetaClass* cadDictionary::FindInterface(const cadIID& iid) const {
    std::lock_guard lock(m_mutex);
    for (const cadMetaClass* m : m_interfaces)
        if (m->GetIID() == iid) return m;
    return nullptr;
}

const cadMetaClass* cadDictionary::FindInterfaceByName(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    for (const cadMetaClass* m : m_interfaces)
        if (m->GetName() == name) return m;
    return nullptr;
}

const cadMetaClass* cadDictionary::FindInterfaceByAlias(const std::string& alias) const {
    std::lock_guard lock(m_mutex);
    // An empty alias matches nothing, not even an interface whose own alias is empty.
    for (const cadMetaClass* m : m_interfaces)
        if (!alias.empty() && m->GetAlias() == alias) return m;
    return nullptr;
}

void cadDictionary::SetAutomationAlias(const cadMetaClass* itf, const std::string& alias, int rights) {
    std::lock_guard lock(m_mutex);
    CAD_ASSERT(itf);
    // The caller holds a const pointer, so the change goes through the object owned by the table;
    // the assertion proves that both are the same one.
    auto it = m_classes.find(itf->GetName());
    CAD_ASSERT(it != m_classes.end() && it->second.get() == itf);
    it->second->SetAlias(alias);
    it->second->SetAuth(rights);
}

void cadDictionary::DeclareLateType(const std::string& type, const std::string& superType) {
    std::lock_guard lock(m_mutex);
    CAD_ASSERT(type != superType);
    m_superTypes[type] = superType;
}

std::string cadDictionary::GetSuperType(const std::string& type) const {
    std::lock_guard lock(m_mutex);
    auto it = m_superTypes.find(type);
    return it == m_superTypes.end() ? std::string() : it->second;
}

void cadDictionary::Bind(const cadMetaClass* extension, const cadMetaClass* itf, cadCreateFn create) {
    std::lock_guard lock(m_mutex);
    CAD_ASSERT(extension && itf && itf->HasIID() && create);
    // The late type comes from the extension's meta-class. Binding the same pair again replaces
    // the earlier creator.
    m_bindings[{extension->GetLateType(), itf->GetIID().ToString()}] = Binding{extension, create};
}

const cadDictionary::Binding* cadDictionary::Lookup(const std::string& lateType, const cadIID& iid) const {
    std::lock_guard lock(m_mutex);
    const std::string key = iid.ToString();
    // Bounded walk: a cycle of super types is a set-up fault, not a hang.
    std::string type = lateType;
    for (int depth = 0; depth < 64 && !type.empty(); ++depth) {
        auto it = m_bindings.find({type, key});
        if (it != m_bindings.end()) return &it->second;
        auto super = m_superTypes.find(type);
        if (super == m_superTypes.end()) break;
        type = super->second;
    }
    return nullptr;
}

void cadDictionary::AddImplementation(const cadMetaClass* itf, cadCreateFn create) {
    std::lock_guard lock(m_mutex);
    CAD_ASSERT(itf && itf->HasIID() && create);
    m_implementations.emplace_back(itf->GetIID().ToString(), create);
}

std::vector<cadCreateFn> cadDictionary::ListImplementations(const cadIID& iid) const {
    std::lock_guard lock(m_mutex);
    std::vector<cadCreateFn> out;
    for (const auto& [key, create] : m_implementations)
        if (key == iid.ToString()) out.push_back(create);
    return out;
}

cadBaseUnknown* cadDictionary::ExtensionOf(cadBaseUnknown* component, const Binding& binding) {
    std::lock_guard lock(Get().m_mutex);
    // Keyed by extension class, not by interface: two interfaces bound to the same class share one
    // object and its state.
    cadBaseUnknown*& ext = component->m_extensions[binding.extension];
    if (!ext) {
        // The creator runs under the lock; the mutex is recursive, so it may call the dictionary
        // on this thread. The owner is set only afterwards, so the extension's constructor cannot
        // use it yet.
        ext = binding.create();
        ext->m_owner = component;
    }
    return ext;
}
