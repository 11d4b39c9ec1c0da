#pragma once

#include <string>

#include "cadGUID.h"

// What a meta-class describes.
enum class cadClassKind { Component = 1, DataExtension = 2, CodeExtension = 3, Interface = 8 };

// Run-time description of an implementation class or an interface: name, kind, parent, the late type it
// serves (extensions), the identifier (interfaces) and, for automation interfaces, the alias and rights.
class cadMetaClass {
public:
    cadMetaClass(std::string name, cadClassKind kind, const cadMetaClass* parent, std::string lateType,
                 std::string framework, const cadIID* iid);
    cadMetaClass(const cadMetaClass&) = delete;
    cadMetaClass& operator=(const cadMetaClass&) = delete;

    const std::string& GetName() const { return m_name; }
    cadClassKind GetKind() const { return m_kind; }
    const cadMetaClass* GetParent() const { return m_parent; }
    const std::string& GetLateType() const { return m_lateType; }
    const std::string& GetFramework() const { return m_framework; }
    bool HasIID() const { return m_hasIID; }
    const cadIID& GetIID() const { return m_iid; }
    // True when this class is other or derives from it.
    bool IsA(const cadMetaClass* other) const;

    void SetAlias(std::string alias) { m_alias = std::move(alias); }
    const std::string& GetAlias() const { return m_alias; }
    void SetAuth(int rights) { m_auth = rights; }
    int GetAuth() const { return m_auth; }

private:
    std::string m_name;
    cadClassKind m_kind;
    const cadMetaClass* m_parent;
    std::string m_lateType;
    std::string m_framework;
    bool m_hasIID;
    cadIID m_iid;
    std::string m_alias;
    int m_auth = -1;
};

// The meta-class of an implementation class, made on first request and kept for the process; later
// requests of the same name return the first one.
const cadMetaClass* cadRetrieveMetaObject(const char* name, cadClassKind kind, const cadMetaClass* parent,
                                          const char* lateType, const char* framework = "External");
