#pragma once

#include <string>
#include <vector>

#include "cadTypes.h"

class cadSpecContainer;

// Kinds of feature attributes; a list holds elements of one simple kind.
enum class cadSpecAttrKind {
    String = 1,
    Integer = 2,
    Boolean = 3,
    Double = 4,
    Spec = 5,
    External = 6,
    List = 25
};

struct cadSpecAttrDef {
    std::string key;
    cadSpecAttrKind kind; // of the value, or of each element of a list
    bool list = false;
};

// A feature type of a catalog: its startup name, late type, super late type and its own attributes
// (a subtype also has those of its super types).
struct cadFeatureType {
    std::string startup;
    std::string lateType;
    std::string superType;
    std::vector<cadSpecAttrDef> attributes;
};

// A feature catalog: named by its file name and opened for one client. Libraries define theirs when they
// load; the process keeps them.
class cadFeatureCatalog {
public:
    // The catalog of that file name, made empty on first use.
    static cadFeatureCatalog& Define(const std::string& fileName, const std::string& client);
    // Every type of every catalog by late type; null when no catalog defines it.
    static const cadFeatureType* FindAnyType(const std::string& lateType);

    // Adds a type (its late type's super type is entered in the dictionary); a second definition of a late
    // type replaces the first.
    void AddType(cadFeatureType type);
    const cadFeatureType* FindType(const std::string& lateType) const;
    // The type's attributes with those of its super types first.
    std::vector<cadSpecAttrDef> AllAttributes(const std::string& lateType) const;
    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetClient() const { return m_client; }

private:
    std::string m_fileName;
    std::string m_client;
    std::vector<cadFeatureType> m_types;
};

// Opens the catalog for the client in a container: E_FAIL when no such catalog, the client differs or
// there is no container.
HRESULT cadAccessCatalog(const std::string& fileName, const std::string& client, cadSpecContainer* container,
                         const cadFeatureCatalog*& out);
