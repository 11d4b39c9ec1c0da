/*
 * Implements features as lists of typed attributes, some of which link to other features and so
 * form a graph of inputs. Changing a value runs Touch, which marks the feature out of date, tells
 * listeners and connected features, and carries the mark on to the features that link to it.
 * Update walks the other way: it brings the inputs up to date first and then calls the feature's
 * own cadIBuild. Links hold a container identifier and a number instead of a pointer, and are
 * looked up through Resolve at each use.
 */
#include "cadSpecObject.h"

#include <algorithm>

#include "cadDocument.h"
#include "cadSpecContainer.h"
#include "cadSpecInterfaces.h"

namespace {
// Each identifier must differ from the others and from the one in cadSpecContainer.cpp: cadPtr
// casts the returned void pointer to the type the identifier stands for, so a shared value would
// give a wrong cast.
constexpr cadIID kIIDSpecObject = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A10");
constexpr cadIID kIIDBuild = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A12");
constexpr cadIID kIIDLifeCycle = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A13");
constexpr cadIID kIIDInit = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A14");
constexpr cadIID kIIDDescendants = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A15");
constexpr cadIID kIIDNavigateProvider = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A16");
constexpr cadIID kIIDNavigateObject = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A17");
constexpr cadIID kIIDEdit = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A30");
constexpr cadIID kIIDAlias = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A18");
constexpr cadIID kIIDUpdateProvider = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A19");
constexpr cadIID kIIDParmProvider = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A1A");
constexpr cadIID kIIDCCPable = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A1B");
constexpr cadIID kIIDParmPublisher = cadMakeGUID("5E3F2A10-7C41-4D2B-9A7E-0C1D2E3F4A1C");

// Events travel along connections, which may form a ring (a child connected to its root and back).
constexpr int kMaxEventDepth = 64;

// Checks the exact alternative without converting: an int offered to a Double attribute is
// refused. For a list attribute the callers pass the kind of its elements, so List itself matches
// nothing.
bool KindHolds(cadSpecAttrKind kind, const cadSpecValue& v) {
    switch (kind) {
    case cadSpecAttrKind::String:
        return std::holds_alternative<std::string>(v);
    case cadSpecAttrKind::Integer:
        return std::holds_alternative<int>(v);
    case cadSpecAttrKind::Boolean:
        return std::holds_alternative<unsigned char>(v);
    case cadSpecAttrKind::Double:
        return std::holds_alternative<double>(v);
    case cadSpecAttrKind::Spec:
    case cadSpecAttrKind::External:
        return std::holds_alternative<cadSpecLink>(v);
    case cadSpecAttrKind::List:
        return false;
    }
    return false;
}

cadSpecValue DefaultOf(cadSpecAttrKind kind) {
    switch (kind) {
    case cadSpecAttrKind::String:
        return std::string();
    case cadSpecAttrKind::Integer:
        return 0;
    case cadSpecAttrKind::Boolean:
        return static_cast<unsigned char>(0);
    case cadSpecAttrKind::Double:
        return 0.0;
    case cadSpecAttrKind::Spec:
    case cadSpecAttrKind::External:
        return cadSpecLink{};
    case cadSpecAttrKind::List:
        break;
    }
    return {};
}

bool OnPath(const std::vector<const cadSpecObject*>& path, const cadSpecObject* f) {
    return std::find(path.begin(), path.end(), f) != path.end();
}
} // namespace

CAD_IMPLEMENT_INTERFACE(cadIBuild, cadBaseUnknown, kIIDBuild)
CAD_IMPLEMENT_INTERFACE(cadILifeCycleObject, cadBaseUnknown, kIIDLifeCycle)
CAD_IMPLEMENT_INTERFACE(cadIInit, cadBaseUnknown, kIIDInit)
CAD_IMPLEMENT_INTERFACE(cadIDescendants, cadBaseUnknown, kIIDDescendants)
CAD_IMPLEMENT_INTERFACE(cadINavigateProvider, cadBaseUnknown, kIIDNavigateProvider)
CAD_IMPLEMENT_INTERFACE(cadINavigateObject, cadBaseUnknown, kIIDNavigateObject)
CAD_IMPLEMENT_INTERFACE(cadIAlias, cadBaseUnknown, kIIDAlias)
CAD_IMPLEMENT_INTERFACE(cadIEdit, cadBaseUnknown, kIIDEdit)
CAD_IMPLEMENT_INTERFACE(cadIUpdateProvider, cadBaseUnknown, kIIDUpdateProvider)
CAD_IMPLEMENT_INTERFACE(cadIParmProvider, cadBaseUnknown, kIIDParmProvider)
CAD_IMPLEMENT_INTERFACE(cadICCPable, cadBaseUnknown, kIIDCCPable)
CAD_IMPLEMENT_INTERFACE(cadIParmPublisher, cadBaseUnknown, kIIDParmPublisher)

cadSpecObject::cadSpecObject(cadSpecContainer* container, int id, const std::string& lateType,
                             const std::vector<cadSpecAttrDef>& attributes)
    : m_meta(cadRetrieveMetaObject(("cadSpecObject:" + lateType).c_str(), cadClassKind::Component, nullptr,
                                   lateType.c_str())),
      m_container(container), m_id(id) {
    // A list starts empty, while a single attribute starts with exactly one default value.
    // GetValue and SetValue rely on that when they use front() unchecked.
    for (const cadSpecAttrDef& def : attributes)
        m_attributes.push_back(
            {def, def.list ? std::vector<cadSpecValue>{} : std::vector{DefaultOf(def.kind)}});
}

cadSpecObject::~cadSpecObject() = default;

const cadIID& cadSpecObject::ClassId() {
    return kIIDSpecObject;
}

bool cadSpecObject::QueryOwnInterface(const cadIID& iid, void** out) {
    if (iid == ClassId()) {
        *out = this;
        return true;
    }
    return cadBaseUnknown::QueryOwnInterface(iid, out);
}

void cadSpecObject::SetName(std::string name) {
    m_name = std::move(name);
}

// The father is kept as a link, so a child holds no counted reference to it and the two cannot
// keep each other alive.
void cadSpecObject::SetFather(cadSpecObject* father) {
    m_father = father ? father->GetLink() : cadSpecLink{};
}

cadSpecLink cadSpecObject::GetLink() const {
    return {m_container ? m_container->GetIdentifier() : std::string(), m_id, {}};
}

cadSpecObject::Attribute* cadSpecObject::Find(const std::string& key) {
    for (Attribute& a : m_attributes)
        if (a.def.key == key) return &a;
    return nullptr;
}

const cadSpecObject::Attribute* cadSpecObject::Find(const std::string& key) const {
    // The cast only reuses the lookup above, which changes nothing; the result is const again for
    // the caller.
    return const_cast<cadSpecObject*>(this)->Find(key);
}

HRESULT cadSpecObject::GetAttrKind(const std::string& key, cadSpecAttrKind& kind) const {
    const Attribute* a = Find(key);
    if (!a) return E_FAIL;
    // A list attribute reports List here, not the kind of its elements.
    kind = a->def.list ? cadSpecAttrKind::List : a->def.kind;
    return S_OK;
}

HRESULT cadSpecObject::GetListSize(const std::string& key, int& size) const {
    const Attribute* a = Find(key);
    if (!a || !a->def.list) return E_FAIL;
    size = static_cast<int>(a->values.size());
    return S_OK;
}

// List positions count from 1, and a single attribute ignores the index. On failure value is left
// as it was.
HRESULT cadSpecObject::GetValue(const std::string& key, int index, cadSpecValue& value) const {
    const Attribute* a = Find(key);
    if (!a) return E_FAIL;
    if (!a->def.list) {
        value = a->values.front();
        return S_OK;
    }
    if (index < 1 || index > static_cast<int>(a->values.size())) return E_FAIL;
    value = a->values[index - 1];
    return S_OK;
}

// In a list, index 0 appends and 1 to the size replaces: with three values, 3 overwrites the last
// and 4 fails. Every successful call runs Touch, even when the new value equals the old one.
HRESULT cadSpecObject::SetValue(const std::string& key, int index, const cadSpecValue& value) {
    Attribute* a = Find(key);
    if (!a || !KindHolds(a->def.kind, value)) return E_FAIL;
    if (!a->def.list) {
        a->values.front() = value;
    } else if (index == 0) {
        a->values.push_back(value);
    } else if (index >= 1 && index <= static_cast<int>(a->values.size())) {
        a->values[index - 1] = value;
    } else {
        return E_FAIL;
    }
    Touch();
    return S_OK;
}

HRESULT cadSpecObject::RemoveAt(const std::string& key, int index) {
    Attribute* a = Find(key);
    if (!a || !a->def.list || index < 1 || index > static_cast<int>(a->values.size())) return E_FAIL;
    // Later values move down by one, so positions a caller kept beyond this index are no longer
    // valid.
    a->values.erase(a->values.begin() + (index - 1));
    Touch();
    return S_OK;
}

HRESULT cadSpecObject::RemoveAll(const std::string& key) {
    Attribute* a = Find(key);
    if (!a || !a->def.list) return E_FAIL;
    a->values.clear();
    Touch();
    return S_OK;
}

HRESULT cadSpecObject::ReplaceList(const std::string& key, const std::vector<cadSpecValue>& values) {
    Attribute* a = Find(key);
    if (!a || !a->def.list) return E_FAIL;
    // All values are checked before the list changes, so one of the wrong kind leaves the old
    // content whole. The replacement then causes a single Touch instead of one per value.
    for (const cadSpecValue& v : values)
        if (!KindHolds(a->def.kind, v)) return E_FAIL;
    a->values = values;
    Touch();
    return S_OK;
}

// Compares resolved features, not link fields, and gives the first match, counted from 1. A link
// that no longer resolves cannot match, because a null element is refused at the start.
HRESULT cadSpecObject::Locate(const std::string& key, const cadSpecObject* element, int& index) const {
    const Attribute* a = Find(key);
    if (!a || !a->def.list || !element) return E_FAIL;
    for (size_t i = 0; i < a->values.size(); ++i)
        if (const cadSpecLink* l = std::get_if<cadSpecLink>(&a->values[i]); l && Resolve(*l) == element) {
            index = static_cast<int>(i) + 1;
            return S_OK;
        }
    return E_FAIL;
}

// A link into the feature's own container needs no document; any other goes through the document
// by container identifier. The result is borrowed and is null when the container or the feature is
// not found.
cadSpecObject* cadSpecObject::Resolve(const cadSpecLink& link) const {
    if (!m_container || link.id <= 0) return nullptr;
    if (link.container == m_container->GetIdentifier()) return m_container->Find(link.id);
    cadDocument* doc = m_container->GetDocument();
    cadSpecContainer* other = doc ? doc->FindApplicativeContainer(link.container) : nullptr;
    return other ? other->Find(link.id) : nullptr;
}

// Used to fill in stored attributes, so it neither runs Touch nor checks the kinds of the values.
// A single attribute given no value or several falls back to its default, which keeps the
// one-value rule.
void cadSpecObject::RestoreAttribute(const cadSpecAttrDef& def, std::vector<cadSpecValue> values) {
    if (!def.list && values.size() != 1) values = {DefaultOf(def.kind)};
    if (Attribute* a = Find(def.key)) {
        a->def = def;
        a->values = std::move(values);
    } else {
        m_attributes.push_back({def, std::move(values)});
    }
}

void cadSpecObject::Touch() {
    // Cleared before the event goes out, so listeners that ask already see the feature as out of
    // date.
    m_upToDate = false;
    Dispatch(cadSpecEvent::Modify, this);
    // Features that take this one as an input are out of date with it.
    cadDocument* doc = m_container ? m_container->GetDocument() : nullptr;
    if (!doc) return;
    for (cadSpecContainer* c : doc->GetApplicativeContainers())
        for (const cadSpecContainer::Member& m : c->GetMembers()) {
            cadSpecObject* f = m.feature.get();
            // Features already out of date are skipped, which ends the recursion among buildable
            // features that link to each other. A feature without cadIBuild always counts as up to
            // date here, so the change passes through it to those that use it.
            if (f == this || !f->SelfUpToDate()) continue;
            for (const Attribute& a : f->m_attributes)
                for (const cadSpecValue& v : a.values)
                    if (const cadSpecLink* l = std::get_if<cadSpecLink>(&v); l && f->Resolve(*l) == this) {
                        f->Touch();
                        // Leaves all the attribute loops at once, so a feature with several links
                        // to this one is touched once by this pass.
                        goto next;
                    }
        next:;
        }
}

// Checks inputs depth first. The path holds only the chain from the start to the current feature,
// so with A linking to B and B back to A, A is skipped the second time and the walk ends. An input
// shared by two branches is checked in both.
bool cadSpecObject::InputsUpToDate(std::vector<const cadSpecObject*>& path) const {
    path.push_back(this);
    bool ok = true;
    for (const Attribute& a : m_attributes)
        for (const cadSpecValue& v : a.values) {
            const cadSpecLink* l = std::get_if<cadSpecLink>(&v);
            const cadSpecObject* input = l ? Resolve(*l) : nullptr;
            if (input && !OnPath(path, input) && (!input->SelfUpToDate() || !input->InputsUpToDate(path)))
                ok = false;
        }
    path.pop_back();
    return ok;
}

bool cadSpecObject::SelfUpToDate() const {
    // A feature that does not answer cadIBuild has nothing to build and so is never out of date by
    // itself.
    return m_upToDate || !cadPtr<cadIBuild>(const_cast<cadSpecObject*>(this));
}

bool cadSpecObject::IsUpToDate() const {
    std::vector<const cadSpecObject*> path;
    return SelfUpToDate() && InputsUpToDate(path);
}

HRESULT cadSpecObject::UpdateInputs(std::vector<const cadSpecObject*>& path) {
    for (const Attribute& a : m_attributes)
        for (const cadSpecValue& v : a.values) {
            const cadSpecLink* l = std::get_if<cadSpecLink>(&v);
            cadSpecObject* input = l ? Resolve(*l) : nullptr;
            if (!input || OnPath(path, input)) continue;
            // The input's build runs foreign code that may remove the input; this reference keeps
            // it alive until its error text has been read.
            cadRef<cadSpecObject> keep(input);
            if (!cadSucceeded(input->UpdateIn(path))) {
                // The text is copied at each level, so the feature the update began on shows the
                // message of the input that failed.
                m_updateError = input->m_updateError;
                return E_FAIL;
            }
        }
    return S_OK;
}

// Builds in dependency order: if C takes B and B takes A, updating C builds A, then B, then C,
// leaving out those still up to date. A failed input ends the walk, and the features depending on
// it are not built.
HRESULT cadSpecObject::UpdateIn(std::vector<const cadSpecObject*>& path) {
    path.push_back(this);
    HRESULT rc = UpdateInputs(path);
    // The flag is read only after the inputs were updated, because an input that sets its own
    // values while building runs Touch and so marks this feature out of date.
    if (cadSucceeded(rc) && !m_upToDate) {
        cadPtr<cadIBuild> build(this);
        // Emptied first, so that any text found after a failed build belongs to this run; it is
        // then kept in place of the general message below.
        m_updateError.clear();
        rc = build ? build->Build() : S_OK;
        if (cadSucceeded(rc)) {
            m_updateError.clear();
            // Must follow Build: a build that stores results through SetValue runs Touch on this
            // feature and clears the flag again.
            m_upToDate = true;
        } else if (m_updateError.empty()) {
            m_updateError = "The feature could not be built.";
        }
    }
    path.pop_back();
    return rc;
}

HRESULT cadSpecObject::Update() {
    std::vector<const cadSpecObject*> path;
    return UpdateIn(path);
}

// Tokens grow by one and are not reused, so an old token cannot remove a later listener.
int cadSpecObject::AddListener(cadSpecListener listener) {
    m_listeners.emplace_back(m_nextToken, std::move(listener));
    return m_nextToken++;
}

void cadSpecObject::RemoveListener(int token) {
    std::erase_if(m_listeners, [&](const auto& l) { return l.first == token; });
}

// Makes this feature's events reach the target, not the reverse. Repeated connections are dropped
// so that one event is not passed twice along the same link.
void cadSpecObject::ConnectTo(cadSpecObject* target) {
    if (!target || target == this) return;
    cadSpecLink link = target->GetLink();
    if (std::find(m_connections.begin(), m_connections.end(), link) == m_connections.end())
        m_connections.push_back(link);
}

// Calls the feature's own listeners first and then passes the event on with its original subject.
// The depth is shared by all features on the thread. In a ring of two with no other connections,
// an event started at depth 0 stops after 64 nested calls, so the listeners of each feature hear
// it 32 times and must bear repeats.
void cadSpecObject::Dispatch(cadSpecEvent event, cadSpecObject* subject) {
    static thread_local int depth = 0;
    if (depth >= kMaxEventDepth) return;
    ++depth;
    // A listener may remove this feature, and the loops below still use its members.
    cadRef<cadSpecObject> keep(this);
    auto listeners = m_listeners; // a listener may remove itself
    for (auto& [token, fn] : listeners)
        fn(event, subject);
    // Copied after the listeners ran, so connections they add are followed, while changes made by
    // the targets do not disturb the loop.
    for (const cadSpecLink& l : std::vector(m_connections))
        if (cadSpecObject* target = Resolve(l)) target->Dispatch(event, subject);
    --depth;
}

void cadSpecObject::Remove(int flag) {
    // The container may hold the last other reference, so without this one the object could be
    // destroyed in the middle of the call.
    cadRef<cadSpecObject> keep(this);
    // An extension answering cadILifeCycleObject takes over the removal entirely; the standard one
    // is then not called from here.
    if (cadPtr<cadILifeCycleObject> life(this); life)
        life->remove(flag);
    else
        StandardRemove(flag);
}

void cadSpecObject::StandardRemove(int) {
    // The flag has no effect here, and a feature without a container is left as it is.
    if (m_container) m_container->Remove(this);
}
