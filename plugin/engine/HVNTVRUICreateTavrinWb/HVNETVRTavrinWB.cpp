// The workbench of the Part workshop with the analysis commands, its factory, and the add-in of the
// workshop that only looks for the analysis features' containers.
#include "HVNITVRDocument.h"
#include "HVNITVRTavrinWBFactory.h"
#include "cadBind.h"
#include "cadSession.h"
#include "cadWorkbench.h"

namespace {

constexpr const char* kLibrary = "HVNTVRUICommands";
constexpr const char* kHeaderClass = "HVNTVRTavrinAdnHeader";

// Asks every open document for its container of analysis features without making one, so that the
// containers of documents opened before the workbench are read in.
void TouchContainers() {
    // A window without a document, or one whose document does not answer the interface, leaves doc
    // null and is passed over.
    for (const auto& window : cadSession::Get().GetWindows()) {
        HVNITVRDocument_var doc(window->document.get());
        cadBaseUnknown* container = nullptr;
        // Only the side effect of the call is wanted, so the reference that comes with the
        // container is given back at once. A failure is ignored, and the remaining windows are
        // still asked.
        if (doc && cadSucceeded(doc->GetContainer(container, 0)) && container) container->Release();
    }
}

// The id is the link to the buttons: a starter made in CreateWorkbench names its header by this
// same text, so the two spellings must agree.
void Header(const char* id, const char* commandClass) {
    cadCommandHeader::Make({id, kLibrary, commandClass, kHeaderClass, 1});
}

} // namespace

// CreateCommands declares the headers and CreateWorkbench builds the tree of toolbars whose
// starters refer to them by name. A new button needs a line in both.
class HVNETVRTavrinWB : public cadIPrtWksConfiguration {
    CAD_DECLARE_CLASS()
public:
    void CreateCommands() override {
        TouchContainers();
        Header("TavrinHdr", "HVNTVRTavrinCmd");
        Header("ImportResultsHdr", "HVNTVRImportResultsCmd");
        Header("ImportCriticalRegionsHdr", "HVNTVRImportCriticalRegionsCmd");
        Header("ThicknessCheckerHdr", "HVNTVRThicknessCheckerCmd");
        Header("AboutHdr", "HVNTVRAboutCmd");
        Header("HelpHdr", "HVNTVRHelpCmd");
        Header("TutorialHdr", "HVNTVRTutorialCmd");
    }
    cadCmdAccess* CreateWorkbench() override {
        using K = cadCmdAccess::Kind;
        // The local reference ends with this method. The extra AddRef before the return keeps the
        // tree alive, and the caller has to release it.
        cadRef<cadCmdAccess> wb = cadMake<cadCmdAccess>(K::Workbench, "HVNETVRTavrinWB");
        cadCmdAccess* tavrin = wb->Add(K::Toolbar, "Tavrin");
        tavrin->Add(K::Starter, "TavrinStr", "TavrinHdr");
        tavrin->Add(K::Starter, "ImportResultsStr", "ImportResultsHdr");
        tavrin->Add(K::Starter, "ImportCriticalRegionsStr", "ImportCriticalRegionsHdr");
        cadCmdAccess* analyze = wb->Add(K::Toolbar, "Analyze");
        // The starter's own name does not follow its header's; the third argument alone ties it to
        // the thickness checker.
        analyze->Add(K::Starter, "CAAAfrTSolidEltCuboidStr", "ThicknessCheckerHdr");
        cadCmdAccess* help = wb->Add(K::Toolbar, "Help");
        help->Add(K::Starter, "AboutStr", "AboutHdr");
        // Help and Tutorial sit one level deeper, in a container inside the Help toolbar.
        cadCmdAccess* nested = help->Add(K::Container, "HelpCnt");
        nested->Add(K::Starter, "HelpStr", "HelpHdr");
        nested->Add(K::Starter, "TutorialStr", "TutorialHdr");
        // The three toolbars are given a view; the nested container is not a toolbar and is left
        // out.
        for (cadCmdAccess* bar : {tavrin, analyze, help})
            bar->AddView(1);
        wb->AddRef(); // the caller's
        return wb.get();
    }
    // Spelt as the workbench has always named it; no add-in answers it.
    std::string GetAddinInterface() override { return "HVNITVRTavrinWBAddin"; }
    // The caller's list is left as it came: the workbench adds no interfaces of its own.
    void GetCustomInterfaces(std::vector<std::string>&) override {}

protected:
    // The class's own interface is tried first, and any other id is left to the base class.
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIPrtWksConfiguration)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRTavrinWB, cadClassKind::Component, nullptr, "HVNETVRTavrinWB")

// Makes the workbench by its name; the caller holds the only reference.
class HVNETVRTavrinWBFactory : public HVNITVRTavrinWBFactory {
    CAD_DECLARE_CLASS()
public:
    // The text is a literal, so it outlives the call and must not be freed. It has to match the
    // name under which the workbench class is implemented above.
    HRESULT GetType(const char** lateType) override {
        if (!lateType) return E_FAIL;
        *lateType = "HVNETVRTavrinWB";
        return S_OK;
    }
    HRESULT Create(cadBaseUnknown** out) override {
        if (!out) return E_FAIL;
        cadRef<HVNETVRTavrinWB> wb = cadMake<HVNETVRTavrinWB>();
        void* itf = nullptr;
        // The reference gained here is the one handed to the caller; the local one goes on return.
        // On failure the caller's pointer is not written.
        if (!cadSucceeded(wb->QueryInterface(cadIPrtWksConfiguration::ClassId(), &itf))) return E_FAIL;
        *out = static_cast<cadIPrtWksConfiguration*>(itf);
        return S_OK;
    }

protected:
    // The factory answers to its own interface and to the generic one, so that code knowing only
    // cadIGenericFactory can use it too.
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRTavrinWBFactory)) return true;
        if (CAD_QUERY_OWN(cadIGenericFactory)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
// The factory is an extension of CATApplicationFrame rather than a component, which is why it is
// bound by cadBindExtension below, while the add-in is registered as an implementation.
CAD_IMPLEMENT_CLASS(HVNETVRTavrinWBFactory, cadClassKind::CodeExtension, nullptr, "CATApplicationFrame")

class HVNETVRTVAppContAddIn : public cadIPrtWksAddin {
    CAD_DECLARE_CLASS()
public:
    // No headers are declared here; the call serves as the moment to read the containers in.
    void CreateCommands() override { TouchContainers(); }
    // Null because the add-in brings no toolbars.
    cadBaseUnknown* CreateToolbars() override { return nullptr; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIPrtWksAddin)) return true;
        if (CAD_QUERY_OWN(cadIWorkbenchAddin)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRTVAppContAddIn, cadClassKind::Component, nullptr, "HVNETVRTVAppContAddIn")

[[maybe_unused]] static const bool s_bound =
    cadBindExtension<HVNETVRTavrinWBFactory, HVNITVRTavrinWBFactory>() &&
    cadAddImplementation<HVNETVRTVAppContAddIn, cadIPrtWksAddin>();
