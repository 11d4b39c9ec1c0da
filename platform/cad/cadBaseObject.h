#pragma once

#include <string>

#include "cadIABase.h"

// Automation base object: a name, an optional parent, no application and no named items unless a
// subclass has them.
class cadBaseObject : public virtual cadIABase {
public:
    explicit cadBaseObject(std::string name = std::string(), cadIABase* parent = nullptr)
        : m_name(std::move(name)), m_parent(parent) {}

    HRESULT get_Application(cadIABase*& out) override;
    HRESULT get_Parent(cadIABase*& out) override;
    HRESULT get_Name(cadBSTR& out) override;
    HRESULT put_Name(const cadBSTR& name) override;
    HRESULT GetItem(const cadBSTR& name, cadIABase*& out) override;

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override;
    std::string m_name;

private:
    cadIABase* m_parent; // observed: the parent outlives its children
};
