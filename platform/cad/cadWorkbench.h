#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadPlatformInterfaces.h"
#include "cadPtr.h"

// A command header: the command class of a command library that the platform makes when the header is
// first started. Headers live in one process-wide table by identifier.
struct cadCommandHeader {
    std::string id;
    std::string library;
    std::string commandClass;
    std::string headerClass; // names the header's resource file
    int state = 1;

    // Enters a header; a second header of an identifier already entered is ignored.
    static void Make(cadCommandHeader header);
    static const cadCommandHeader* Find(const std::string& id);
    static const std::vector<cadCommandHeader>& All();
};

// Command-access objects: a workbench, tool bar or nested container holding starters and containers in
// order; a starter names the header it starts.
class cadCmdAccess : public virtual cadBaseUnknown {
    CAD_DECLARE_CLASS()
public:
    enum class Kind { Workbench, Toolbar, Container, Starter };
    cadCmdAccess(Kind kind, std::string name, std::string header = {})
        : m_kind(kind), m_name(std::move(name)), m_header(std::move(header)) {}

    // The new child, owned by this container.
    cadCmdAccess* Add(Kind kind, const std::string& name, const std::string& header = {});
    void AddView(int view) { m_view = view; }
    Kind GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetHeader() const { return m_header; }
    int GetView() const { return m_view; }
    const std::vector<cadRef<cadCmdAccess>>& GetChildren() const { return m_children; }

private:
    Kind m_kind;
    std::string m_name;
    std::string m_header;
    int m_view = 0;
    std::vector<cadRef<cadCmdAccess>> m_children;
};

// The layout as text, one object a line, indented two blanks per level; starters show their header's
// library and command class.
std::string cadDumpCmdAccess(const cadCmdAccess* access);

// A workbench of the Part workshop.
class cadIPrtWksConfiguration : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIPrtWksConfiguration)
    virtual void CreateCommands() = 0;
    // The workbench layout; the caller holds the one reference.
    virtual cadCmdAccess* CreateWorkbench() = 0;
    virtual std::string GetAddinInterface() = 0;
    virtual void GetCustomInterfaces(std::vector<std::string>& names) = 0;
};

// Add-ins of the Part workshop and of the Part Design workbench (their tool bars: one reference for the
// caller, or null).
class cadIPrtWksAddin : public cadIWorkbenchAddin {
    CAD_DECLARE_INTERFACE(cadIPrtWksAddin)
};
class cadIPrtCfgAddin : public cadIWorkbenchAddin {
    CAD_DECLARE_INTERFACE(cadIPrtCfgAddin)
};

// The application frame, which workbench factories extend.
class cadApplicationFrame : public virtual cadBaseUnknown {
    CAD_DECLARE_CLASS()
};
