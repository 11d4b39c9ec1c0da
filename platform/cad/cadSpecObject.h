#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadFeatureCatalog.h"
#include "cadPtr.h"

class cadSpecContainer;
class cadSpecObject;

// A link to a feature: the identifier of its container in the document and its number there. Links are
// resolved on use, so a removed feature reads as null instead of dangling. The part's own geometry is
// linked through the container identifier cadPart::kGeometryContainer: id is the body's position from 1,
// sub names a face or shape feature of it (cadPart's link helpers).
struct cadSpecLink {
    std::string container;
    int id = 0;
    std::string sub;
    bool operator==(const cadSpecLink&) const = default;
};

using cadSpecValue = std::variant<std::monostate, std::string, int, unsigned char, double, cadSpecLink>;

// Model events of a feature, seen by its own listeners and by those of the objects it is connected to.
enum class cadSpecEvent { Create, Modify, Delete, Redraw };
using cadSpecListener = std::function<void(cadSpecEvent, cadSpecObject* subject)>;

// A feature: an instance of a catalog type in a container, with typed, list and link attributes by key,
// an up-to-date flag and the error of its last update. Its late type is its feature type, so extensions
// bound to the type or its super types answer for it.
class cadSpecObject : public virtual cadBaseUnknown {
public:
    cadSpecObject(cadSpecContainer* container, int id, const std::string& lateType,
                  const std::vector<cadSpecAttrDef>& attributes);
    ~cadSpecObject() override;

    static const cadIID& ClassId();
    static const char* ClassName() { return "CATISpecObject"; }
    const cadMetaClass* GetMetaObject() const override { return m_meta; }

    const std::string& GetType() const { return m_meta->GetLateType(); }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);
    int GetId() const { return m_id; }
    // Null once the feature has been removed from its container.
    cadSpecContainer* GetContainer() const { return m_container; }
    cadSpecLink GetLink() const;
    // The feature this one hangs under in the feature tree (kept with the document); null when none.
    void SetFather(cadSpecObject* father);
    cadSpecObject* GetFather() const { return Resolve(m_father); }
    const cadSpecLink& GetFatherLink() const { return m_father; }
    void RestoreFather(cadSpecLink father) { m_father = std::move(father); }

    // Attributes by key. Index 0 is the simple value or, on a list, the end (a write appends there);
    // list elements count from 1. A missing key, a wrong kind or an index outside 0..size gives E_FAIL and
    // changes nothing.
    HRESULT GetAttrKind(const std::string& key, cadSpecAttrKind& kind) const;
    HRESULT GetListSize(const std::string& key, int& size) const;
    HRESULT GetValue(const std::string& key, int index, cadSpecValue& value) const;
    HRESULT SetValue(const std::string& key, int index, const cadSpecValue& value);
    HRESULT RemoveAt(const std::string& key, int index);
    HRESULT RemoveAll(const std::string& key);
    // Replaces a list's elements; E_FAIL (and no change) when one of them is of the wrong kind.
    HRESULT ReplaceList(const std::string& key, const std::vector<cadSpecValue>& values);
    // The position (from 1) of the feature in a list of links; E_FAIL when not there.
    HRESULT Locate(const std::string& key, const cadSpecObject* element, int& index) const;
    // The feature a link value designates in this feature's document; null when it is gone.
    cadSpecObject* Resolve(const cadSpecLink& link) const;

    // Up to date when no attribute changed since the last update (a feature without a build has nothing to
    // rebuild) and every linked input is up to date.
    bool IsUpToDate() const;
    void SetUpToDate(bool upToDate) { m_upToDate = upToDate; }
    // Updates the linked inputs first, then builds this feature when it is not up to date (its cadIBuild).
    // A failed build keeps the feature out of date with its update error recorded.
    HRESULT Update();
    const std::string& GetUpdateError() const { return m_updateError; }
    void SetUpdateError(std::string diagnostic) { m_updateError = std::move(diagnostic); }

    // Listeners, and the objects whose listeners also hear this feature's events.
    int AddListener(cadSpecListener listener);
    void RemoveListener(int token);
    void ConnectTo(cadSpecObject* target);
    void Dispatch(cadSpecEvent event, cadSpecObject* subject);

    // Removal as the user or the platform asks it: through the feature's cadILifeCycleObject, which may
    // keep it; without one, the standard removal.
    void Remove(int flag);
    // Takes the feature out of its container.
    void StandardRemove(int flag);

    // Kept raw for the document's writer and reader.
    struct Attribute {
        cadSpecAttrDef def;
        std::vector<cadSpecValue> values; // one for a simple attribute
    };
    const std::vector<Attribute>& GetAttributes() const { return m_attributes; }
    void RestoreAttribute(const cadSpecAttrDef& def, std::vector<cadSpecValue> values);
    void Detach() { m_container = nullptr; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override;

private:
    Attribute* Find(const std::string& key);
    const Attribute* Find(const std::string& key) const;
    bool InputsUpToDate(std::vector<const cadSpecObject*>& path) const;
    HRESULT UpdateInputs(std::vector<const cadSpecObject*>& path);
    HRESULT UpdateIn(std::vector<const cadSpecObject*>& path);
    void Touch();
    bool SelfUpToDate() const;

    const cadMetaClass* m_meta;
    cadSpecContainer* m_container; // observed: the container owns its features
    int m_id;
    std::string m_name;
    std::vector<Attribute> m_attributes;
    bool m_upToDate = false;
    std::string m_updateError;
    std::vector<std::pair<int, cadSpecListener>> m_listeners;
    int m_nextToken = 1;
    std::vector<cadSpecLink> m_connections;
    cadSpecLink m_father;
};
using cadSpecObject_var = cadPtr<cadSpecObject>;

// Builds a feature on update; bound to feature types in the dictionary.
class cadIBuild : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIBuild)
    // A failure sets the diagnostic on the feature (cadSpecObject::SetUpdateError).
    virtual HRESULT Build() = 0;
};

// Removal of a feature; an implementation may refuse it by not calling the standard removal.
class cadILifeCycleObject : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadILifeCycleObject)
    virtual void remove(int flag) = 0;
};

// Initialisation of a container after it is made or read; bound to container types.
class cadIInit : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadIInit)
    virtual void Init(bool destroyExistingData) = 0;
};
