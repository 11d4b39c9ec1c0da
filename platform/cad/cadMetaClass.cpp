/*
 * Fills class descriptions and walks their parent chain; the dictionary makes and finds them.
 */
#include "cadMetaClass.h"

#include "cadDictionary.h"

// The identifier is copied; a null one leaves it all zero with HasIID false.
cadMetaClass::cadMetaClass(std::string name, cadClassKind kind, const cadMetaClass* parent,
                           std::string lateType, std::string framework, const cadIID* iid)
    : m_name(std::move(name)), m_kind(kind), m_parent(parent), m_lateType(std::move(lateType)),
      m_framework(std::move(framework)), m_hasIID(iid != nullptr), m_iid(iid ? *iid : cadIID{}) {}

bool cadMetaClass::IsA(const cadMetaClass* other) const {
    // Classes are compared by address, so two descriptions with equal names are still different
    // classes.
    for (const cadMetaClass* m = this; m; m = m->m_parent)
        if (m == other) return true;
    return false;
}

const cadMetaClass* cadRetrieveMetaObject(const char* name, cadClassKind kind, const cadMetaClass* parent,
                                          const char* lateType, const char* framework) {
    return cadDictionary::Get().RetrieveClass(name, kind, parent, lateType, framework);
}
