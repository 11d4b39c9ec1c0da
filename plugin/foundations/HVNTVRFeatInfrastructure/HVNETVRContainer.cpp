// Root access of the container: the root is looked up among the client's members once, then kept.
#include "HVNITVRContainer.h"
#include "HVNITVRRootFactory.h"
#include "HVNTVRTavrinCatalog.h"
#include "cadBind.h"
#include "cadSpecContainer.h"

class HVNETVRContainer : public HVNITVRContainer {
    CAD_DECLARE_CLASS()
public:
    HRESULT GetRoot(cadBaseUnknown*& root) override {
        root = nullptr;
        // A root stored in the document is searched for before one is made; otherwise a loaded
        // container would get a second root.
        if (!m_root) {
            cadSpecContainer_var self(this);
            if (self)
                for (cadSpecObject* member : self->ListMembers(HVNTVRCatalog::kClient))
                    if (HVNITVRRoot_var r(member); r) {
                        // The first member that answers the root interface is taken, and the rest
                        // are not looked at.
                        m_root = r;
                        break;
                    }
        }
        if (!m_root) {
            cadPtr<HVNITVRRootFactory> factory(this);
            if (!factory) return E_NOINTERFACE;
            HVNITVRRoot* made = nullptr;
            factory->CreateRoot(made);
            // Adopt takes the reference that comes with the made root; a null from CreateRoot
            // leaves m_root empty and the next call tries again.
            m_root = HVNITVRRoot_var::Adopt(made);
        }
        if (m_root) {
            // This reference is the caller's to release.
            m_root->AddRef();
            root = m_root.get();
        }
        // Also returned with a null root, so callers have to test the pointer as well.
        return S_OK;
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRContainer)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }

private:
    HVNITVRRoot_var m_root;
};
CAD_IMPLEMENT_CLASS(HVNETVRContainer, cadClassKind::DataExtension, nullptr, "HVNTVRContainer")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRContainer, HVNITVRContainer>();
