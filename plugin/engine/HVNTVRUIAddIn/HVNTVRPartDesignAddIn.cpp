// The Part Design add-in: the main analysis command and the help commands on a tool bar of their own.
#include "cadBind.h"
#include "cadWorkbench.h"

// Describes the commands to the workbench in two steps: headers tie a name to a command class, and
// the tool bar's starters then refer to those names.
class HVNTVRPartDesignAddIn : public cadIPrtCfgAddin {
    CAD_DECLARE_CLASS()
public:
    void CreateCommands() override {
        const char* headers[][2] = {{"HVNTVRTavrin", "HVNTVRTavrinCmd"},
                                    {"HVNTVRAbout", "HVNTVRAboutCmd"},
                                    {"HVNTVRHelp", "HVNTVRHelpCmd"},
                                    {"HVNTVRTutorial", "HVNTVRTutorialCmd"}};
        // The first column must match the name a starter is given below: the starter on
        // "HVNTVRAbout" reaches "HVNTVRAboutCmd" through this header alone.
        for (const auto& h : headers)
            cadCommandHeader::Make({h[0], "HVNTVRUICommands", h[1], "HVNTVRPartDesignAddInCommandHeader", 1});
    }
    cadBaseUnknown* CreateToolbars() override {
        using K = cadCmdAccess::Kind;
        cadRef<cadCmdAccess> bar = cadMake<cadCmdAccess>(K::Toolbar, "TavrinTlb");
        bar->Add(K::Starter, "TavrinStr", "HVNTVRTavrin");
        bar->Add(K::Starter, "AboutStr", "HVNTVRAbout");
        // The two help starters go into this container, not onto the bar, so they form one group.
        cadCmdAccess* help = bar->Add(K::Container, "HelpCnt");
        help->Add(K::Starter, "Tavrin Guide", "HVNTVRHelp");
        help->Add(K::Starter, "Tavrin Tutorial", "HVNTVRTutorial");
        bar->AddView(1);
        // The local reference gives up its count on return; without this extra one the returned
        // pointer could dangle.
        bar->AddRef(); // the caller's
        return bar.get();
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIPrtCfgAddin)) return true;
        if (CAD_QUERY_OWN(cadIWorkbenchAddin)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNTVRPartDesignAddIn, cadClassKind::Component, nullptr, "HVNTVRPartDesignAddIn")
[[maybe_unused]] static const bool s_added = cadAddImplementation<HVNTVRPartDesignAddIn, cadIPrtCfgAddin>();
