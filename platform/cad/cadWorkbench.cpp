/*
 * Keeps the process-wide table of command headers and the tree of command-access objects, and
 * turns that tree into text. A starter holds only its header's identifier, so table and tree meet
 * when the dump looks the header up. Headers can therefore be entered before or after the layout
 * is built, but must be there by the time it is dumped.
 */
#include "cadWorkbench.h"

#include "cadDictionary.h"

namespace {
constexpr cadIID kIIDPrtWksConfiguration = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A20");
constexpr cadIID kIIDPrtWksAddin = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A21");
constexpr cadIID kIIDPrtCfgAddin = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A22");

// The table is made on the first call, so it is ready even for callers that run during static
// initialisation.
std::vector<cadCommandHeader>& Headers() {
    static std::vector<cadCommandHeader> headers;
    return headers;
}

const char* KindName(cadCmdAccess::Kind kind) {
    switch (kind) {
    case cadCmdAccess::Kind::Workbench:
        return "Workbench";
    case cadCmdAccess::Kind::Toolbar:
        return "Toolbar";
    case cadCmdAccess::Kind::Container:
        return "Container";
    case cadCmdAccess::Kind::Starter:
        return "Starter";
    }
    return "";
}

void Dump(const cadCmdAccess* a, int depth, std::string& out) {
    out += std::string(2 * depth, ' ') + KindName(a->GetKind()) + " " + a->GetName();
    if (a->GetKind() == cadCmdAccess::Kind::Starter) {
        out += " -> " + a->GetHeader();
        const cadCommandHeader* h = cadCommandHeader::Find(a->GetHeader());
        out += h ? " (" + h->library + " " + h->commandClass + ")" : " (no header)";
    }
    // A view of 0, the initial value, prints nothing.
    if (a->GetView()) out += " [view " + std::to_string(a->GetView()) + "]";
    out += '\n';
    for (const cadRef<cadCmdAccess>& child : a->GetChildren())
        Dump(child.get(), depth + 1, out);
}
} // namespace

CAD_IMPLEMENT_INTERFACE(cadIPrtWksConfiguration, cadBaseUnknown, kIIDPrtWksConfiguration)
CAD_IMPLEMENT_INTERFACE(cadIPrtWksAddin, cadIWorkbenchAddin, kIIDPrtWksAddin)
CAD_IMPLEMENT_INTERFACE(cadIPrtCfgAddin, cadIWorkbenchAddin, kIIDPrtCfgAddin)
CAD_IMPLEMENT_CLASS(cadCmdAccess, cadClassKind::Component, nullptr, "CATCmdAccess")
CAD_IMPLEMENT_CLASS(cadApplicationFrame, cadClassKind::Component, nullptr, "CATApplicationFrame")

void cadCommandHeader::Make(cadCommandHeader header) {
    // Growing the vector can move its elements, so a pointer from Find holds only until the next
    // header is entered.
    if (!Find(header.id)) Headers().push_back(std::move(header));
}

const cadCommandHeader* cadCommandHeader::Find(const std::string& id) {
    for (const cadCommandHeader& h : Headers())
        if (h.id == id) return &h;
    return nullptr;
}

const std::vector<cadCommandHeader>& cadCommandHeader::All() {
    return Headers();
}

cadCmdAccess* cadCmdAccess::Add(Kind kind, const std::string& name, const std::string& header) {
    m_children.push_back(cadMake<cadCmdAccess>(kind, name, header));
    // Points to the child itself, not to its slot in the vector, so it stays valid when more
    // children are added.
    return m_children.back().get();
}

std::string cadDumpCmdAccess(const cadCmdAccess* access) {
    std::string out;
    if (access) Dump(access, 0, out);
    return out;
}
