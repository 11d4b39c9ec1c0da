/*
 * Owns the features of one applicative container and gives them their identifiers. Features enter
 * either new from a catalog type or restored with the identifier they were stored under, and both
 * paths share the counter that keeps identifiers unique. The member list holds a counted reference
 * to each feature, while the pointers handed out are borrowed.
 */
#include "cadSpecContainer.h"

#include <algorithm>

namespace {
constexpr cadIID kIIDContainer = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A11");
}

// m_meta is built from m_appId, not from the moved parameter, so m_appId must stay declared before
// m_meta.
cadSpecContainer::cadSpecContainer(cadDocument* document, std::string identifier, std::string type,
                                   std::string appId)
    : m_document(document), m_identifier(std::move(identifier)), m_type(std::move(type)),
      m_appId(std::move(appId)),
      m_meta(cadRetrieveMetaObject(("cadSpecContainer:" + m_appId).c_str(), cadClassKind::Component, nullptr,
                                   m_appId.c_str())) {}

cadSpecContainer::~cadSpecContainer() {
    // A feature may outlive the container through references held elsewhere, so each is detached
    // before the list lets go of it.
    for (Member& m : m_members)
        m.feature->Detach();
}

const cadIID& cadSpecContainer::ClassId() {
    return kIIDContainer;
}

bool cadSpecContainer::QueryOwnInterface(const cadIID& iid, void** out) {
    if (iid == ClassId()) {
        *out = this;
        return true;
    }
    return cadBaseUnknown::QueryOwnInterface(iid, out);
}

cadSpecObject* cadSpecContainer::Instantiate(const cadFeatureCatalog& catalog, const std::string& lateType,
                                             const std::string& name) {
    if (!catalog.FindType(lateType)) return nullptr;
    cadRef<cadSpecObject> f =
        cadMake<cadSpecObject>(this, m_nextId++, lateType, catalog.AllAttributes(lateType));
    // Without a name the feature is named as the platform names new features: its type's startup name and
    // its number among the features of that type.
    std::string given = name;
    if (given.empty()) {
        // The number is a count over the members of every client, unrelated to the identifier:
        // with two features of the type present, the third gets ".3".
        int count = 1;
        for (const Member& m : m_members)
            count += m.feature->GetType() == lateType;
        given = catalog.FindType(lateType)->startup + "." + std::to_string(count);
    }
    f->SetName(given);
    m_members.push_back({f, catalog.GetClient()});
    return f.get();
}

cadSpecObject* cadSpecContainer::Restore(int id, const std::string& lateType, const std::string& name,
                                         const std::string& client) {
    // Identifiers start at 1, and Resolve treats zero or less as no feature.
    if (id <= 0 || Find(id)) return nullptr;
    cadRef<cadSpecObject> f = cadMake<cadSpecObject>(this, id, lateType, std::vector<cadSpecAttrDef>{});
    f->SetName(name);
    m_members.push_back({f, client});
    // Keeps later identifiers clear of restored ones: restoring 7 moves the counter to 8, and
    // restoring 3 afterwards leaves it at 8.
    m_nextId = std::max(m_nextId, id + 1);
    return f.get();
}

std::vector<cadSpecObject*> cadSpecContainer::ListMembers(const std::string& client) const {
    std::vector<cadSpecObject*> out;
    for (const Member& m : m_members)
        if (m.client == client) out.push_back(m.feature.get());
    return out;
}

cadSpecObject* cadSpecContainer::Find(int id) const {
    for (const Member& m : m_members)
        if (m.feature->GetId() == id) return m.feature.get();
    return nullptr;
}

void cadSpecContainer::Remove(cadSpecObject* feature) {
    auto it = std::find_if(m_members.begin(), m_members.end(),
                           [&](const Member& m) { return m.feature.get() == feature; });
    if (it == m_members.end()) return;
    cadRef<cadSpecObject> keep = it->feature; // the caller may hold only this reference
    // From here on Find no longer returns the feature, so links to its identifier resolve to null.
    m_members.erase(it);
    keep->Detach();
}
