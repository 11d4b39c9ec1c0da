#pragma once
// The part of a 3D view that holds its look-and-feel. The view alone owns the object; it replaces it
// when a model of another CAD system is opened in it and drops it when it is destroyed.

#include "tvCadViewBinding.h"

#include <memory>
#include <string>
#include <vector>

class tvICadSys;

class tvCadViewHost {
public:
    explicit tvCadViewHost(const tvCadViewBinding& binding = {});
    virtual ~tvCadViewHost();
    tvCadViewHost(const tvCadViewHost&) = delete;
    tvCadViewHost& operator=(const tvCadViewHost&) = delete;

    const tvCadViewBinding& GetBinding() const { return m_binding; }
    void SetBinding(const tvCadViewBinding& binding) { m_binding = binding; }

    // Null until the factory gave the view a look-and-feel.
    tvICadSys* GetCadSys() const { return m_cadSys.get(); }
    // The upper-cased CAD name the look-and-feel was made for.
    const std::string& GetCadName() const { return m_cadName; }
    // Takes the object; the previous one is deleted.
    void SetCadSys(std::unique_ptr<tvICadSys> cadSys, std::string cadName);
    void ResetCadSys();

    // Every view alive, in the order they were made (the exit routine resets them all).
    static const std::vector<tvCadViewHost*>& AllViews();

private:
    tvCadViewBinding m_binding;
    std::unique_ptr<tvICadSys> m_cadSys;
    std::string m_cadName;
};
