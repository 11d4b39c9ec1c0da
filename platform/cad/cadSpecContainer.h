#pragma once

#include <string>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadFeatureCatalog.h"
#include "cadPtr.h"
#include "cadSpecObject.h"

class cadDocument;

// An applicative container of a document: its features, each a member of the client whose catalog made
// it, numbered in order of creation. Its late type is its applicative identifier, so extensions bound to
// that name answer for it.
class cadSpecContainer : public virtual cadBaseUnknown {
public:
    cadSpecContainer(cadDocument* document, std::string identifier, std::string type, std::string appId);
    ~cadSpecContainer() override;

    static const cadIID& ClassId();
    static const char* ClassName() { return "CATIContainer"; }
    const cadMetaClass* GetMetaObject() const override { return m_meta; }

    const std::string& GetIdentifier() const { return m_identifier; }
    const std::string& GetType() const { return m_type; }
    const std::string& GetApplicativeId() const { return m_appId; }
    cadDocument* GetDocument() const { return m_document; }

    // A new feature of the catalog's type, a member of the catalog's client; null when the catalog has no
    // such type. An empty name becomes the type's startup name and its number, "ThicknessChecker.2".
    cadSpecObject* Instantiate(const cadFeatureCatalog& catalog, const std::string& lateType,
                               const std::string& name);
    // A feature as the document's reader found it (its attributes follow).
    cadSpecObject* Restore(int id, const std::string& lateType, const std::string& name,
                           const std::string& client);

    // The members of a client in order of creation.
    std::vector<cadSpecObject*> ListMembers(const std::string& client) const;
    cadSpecObject* Find(int id) const;
    // Takes the feature out (its links then read as null).
    void Remove(cadSpecObject* feature);

    struct Member {
        cadRef<cadSpecObject> feature;
        std::string client;
    };
    const std::vector<Member>& GetMembers() const { return m_members; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override;

private:
    cadDocument* m_document; // observed: the document owns its containers
    std::string m_identifier;
    std::string m_type;
    std::string m_appId;
    const cadMetaClass* m_meta;
    std::vector<Member> m_members;
    int m_nextId = 1;
};
using cadSpecContainer_var = cadPtr<cadSpecContainer>;
