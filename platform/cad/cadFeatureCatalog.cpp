/*
 * Keeps a process-wide table of feature catalogs by file name, each with its feature types and
 * their attributes. Define finds or makes a catalog and AddType fills it, also passing super types
 * to cadDictionary so that binding lookups climb the same chain as AllAttributes. cadAccessCatalog
 * hands a catalog only to the client it was defined with.
 */
#include "cadFeatureCatalog.h"

#include <map>
#include <memory>

#include "cadDictionary.h"
#include "cadGraphNode.h"

namespace {
std::map<std::string, std::unique_ptr<cadFeatureCatalog>>& Catalogs() {
    static std::map<std::string, std::unique_ptr<cadFeatureCatalog>> catalogs;
    return catalogs;
}
} // namespace

cadFeatureCatalog& cadFeatureCatalog::Define(const std::string& fileName, const std::string& client) {
    // Defining a file name again returns the existing catalog and ignores the client given.
    std::unique_ptr<cadFeatureCatalog>& c = Catalogs()[fileName];
    if (!c) {
        c = std::make_unique<cadFeatureCatalog>();
        c->m_fileName = fileName;
        c->m_client = client;
    }
    return *c;
}

const cadFeatureType* cadFeatureCatalog::FindAnyType(const std::string& lateType) {
    for (const auto& [name, catalog] : Catalogs())
        if (const cadFeatureType* t = catalog->FindType(lateType)) return t;
    return nullptr;
}

void cadFeatureCatalog::AddType(cadFeatureType type) {
    if (!type.superType.empty()) {
        cadDictionary::Get().DeclareLateType(type.lateType, type.superType);
        // The node type gets the same parent link, so bindings made for a super type's nodes are
        // found too.
        cadDictionary::Get().DeclareLateType(cadNodeType(type.lateType), cadNodeType(type.superType));
    }
    for (cadFeatureType& t : m_types)
        if (t.lateType == type.lateType) {
            // A type added again replaces the earlier one in its old place.
            t = std::move(type);
            return;
        }
    m_types.push_back(std::move(type));
}

const cadFeatureType* cadFeatureCatalog::FindType(const std::string& lateType) const {
    for (const cadFeatureType& t : m_types)
        if (t.lateType == lateType) return &t;
    return nullptr;
}

std::vector<cadSpecAttrDef> cadFeatureCatalog::AllAttributes(const std::string& lateType) const {
    const cadFeatureType* t = FindType(lateType);
    if (!t) return {};
    // A catalog that names itself as a super type would recurse for ever.
    std::vector<cadSpecAttrDef> all = t->superType.empty() || t->superType == lateType
                                          ? std::vector<cadSpecAttrDef>{}
                                          : AllAttributes(t->superType);
    // Inherited attributes come first: a super type with A and a type with B give A, B. The super
    // type is sought in this catalog only.
    all.insert(all.end(), t->attributes.begin(), t->attributes.end());
    return all;
}

HRESULT cadAccessCatalog(const std::string& fileName, const std::string& client, cadSpecContainer* container,
                         const cadFeatureCatalog*& out) {
    // Cleared first, so a failed call leaves null.
    out = nullptr;
    auto it = Catalogs().find(fileName);
    if (!container || it == Catalogs().end() || it->second->GetClient() != client) return E_FAIL;
    out = it->second.get();
    return S_OK;
}
