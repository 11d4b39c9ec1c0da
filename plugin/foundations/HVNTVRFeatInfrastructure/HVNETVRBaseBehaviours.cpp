// What every analysis feature shares: its alias is its name, it has no descendants of its own, and its
// removal by the user keeps the root.
#include "HVNTVRTavrinCatalog.h"
#include "cadBind.h"
#include "cadMsgCatalog.h"
#include "cadSession.h"
#include "cadSpecInterfaces.h"
#include "cadSpecObject.h"

// Stores nothing itself: both methods go to the feature's name, so a change of alias renames the
// feature and there is no second string to keep in step. Neither checks the conversion of this
// object, which must therefore be a feature.
class HVNETVRBaseAlias : public cadIAlias {
    CAD_DECLARE_CLASS()
public:
    std::string GetAlias() override { return cadSpecObject_var(this)->GetName(); }
    void SetAlias(const std::string& alias) override { cadSpecObject_var(this)->SetName(alias); }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIAlias)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRBaseAlias, cadClassKind::DataExtension, nullptr, "HVNTVRTavrinBase")

class HVNETVRBaseDescendants : public cadIDescendants {
    CAD_DECLARE_CLASS()
public:
    // Appending and adding are ignored without an error; a caller learns nothing from the call and
    // finds the count still 0.
    void Append(cadSpecObject*) override {}
    void AddChild(cadSpecObject*) override {}
    void AddChild(cadSpecObject*, int) override {}
    void RemoveChild(cadSpecObject*) override {}
    // 0 for any argument, so the answer does not tell whether the object is a child.
    int GetPosition(cadSpecObject*) override { return 0; }
    void SetPosition(cadSpecObject*, int) override {}
    // Null for every position, in keeping with the count of 0.
    cadSpecObject* GetChildAtPosition(int) override { return nullptr; }
    int GetNumberOfChildren() override { return 0; }
    // The list is left as it was passed, not cleared, so entries the caller put there stay.
    void GetDirectChildren(const std::string&, cadObjectList&) override {}
    void GetAllChildren(const std::string&, cadObjectList&) override {}

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIDescendants)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRBaseDescendants, cadClassKind::DataExtension, nullptr, "HVNTVRTavrinBase")

class HVNETVRBaseLifeCycle : public cadILifeCycleObject {
    CAD_DECLARE_CLASS()
public:
    // flag is non-zero when the platform removes the feature on its own (closing the document).
    void remove(int flag) override {
        // Holds a reference of its own, so the feature lasts to the end of the method while
        // StandardRemove takes it out.
        cadSpecObject_var self(this);
        // The user's removal of the root stops here; with a non-zero flag the root goes on to
        // StandardRemove like any other feature, so closing a document is not held up.
        if (flag == 0 && self->GetType() == HVNTVRCatalog::kRootType) {
            cadSession& session = cadSession::Get();
            // The message needs a main window. Without one the removal is refused silently, since
            // the return below applies in both cases.
            if (session.HasMainWindow())
                session.Notify(cadMsgCatalog::BuildMessage("HVNTVRBaseCCPNLS", "ErrorMessage.Title", ""),
                               cadMsgCatalog::BuildMessage("HVNTVRBaseCCPNLS",
                                                           "ErrorMessage.HVNTVRBaseDeleteMessage", ""));
            return;
        }
        if (flag == 0) {
            // Both events go out before the removal, while the feature can still be passed to the
            // listeners; a removal by the platform sends neither from here.
            self->Dispatch(cadSpecEvent::Redraw, self.get());
            self->Dispatch(cadSpecEvent::Delete, self.get());
        }
        self->StandardRemove(flag);
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadILifeCycleObject)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRBaseLifeCycle, cadClassKind::DataExtension, nullptr, "HVNTVRTavrinBase")

class HVNETVRBaseCCP : public cadICCPable {
    CAD_DECLARE_CLASS()
public:
    int GetAnchorPoint(const std::string&, int& result, std::string&) override {
        // Any input gets the same answer, and the text argument is left unwritten.
        result = 1;
        return 0;
    }
    int GetExtractionPolicy(const std::string&, cadBaseUnknown*& result, std::string& text) override {
        // No object is handed out; the caller gets a message from the catalogue instead, and the
        // return value stays 0.
        result = nullptr;
        text = cadMsgCatalog::BuildMessage("HVNTVRBaseCCPNLS", "HVNTVRBaseCCPMessage", "");
        return 0;
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadICCPable)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRBaseCCP, cadClassKind::DataExtension, nullptr, "HVNTVRTavrinBase")

// Publishes no parameters.
class HVNETVRBaseParmPublisher : public cadIParmPublisher {
    CAD_DECLARE_CLASS()
public:
    // Neither list is touched, so a caller that collects over several objects keeps what it has.
    void GetDirectChildren(const std::string&, cadObjectList&) override {}
    void GetAllChildren(const std::string&, cadObjectList&) override {}
    void AppendChild(cadBaseUnknown*) override {}
    void RemoveChild(cadBaseUnknown*) override {}
    bool AllowUserAppend() override {
        cadSession::Get().DebugLine("HVNETVRBaseParmPublisher::AllowUserAppend");
        return true;
    }
    // Not referenced for the caller.
    cadBaseUnknown* GetContainer() override {
        cadSession::Get().DebugLine("HVNETVRBaseParmPublisher::GetContainer");
        // The conversion can give null, and so can the result; callers must check it.
        cadSpecObject_var self(this);
        return self ? self->GetContainer() : nullptr;
    }
    void VisitChildren(cadBaseUnknown*, int) override {}

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIParmPublisher)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRBaseParmPublisher, cadClassKind::DataExtension, nullptr, "HVNTVRTavrinBase")

[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRBaseAlias, cadIAlias>() &&
                                             cadBindExtension<HVNETVRBaseDescendants, cadIDescendants>() &&
                                             cadBindExtension<HVNETVRBaseLifeCycle, cadILifeCycleObject>() &&
                                             cadBindExtension<HVNETVRBaseCCP, cadICCPable>() &&
                                             cadBindExtension<HVNETVRBaseParmPublisher, cadIParmPublisher>();
