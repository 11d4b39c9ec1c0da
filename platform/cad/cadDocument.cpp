/*
 * Holds a part document in memory and turns it into XML and back. Save writes bodies, datum
 * points, annotations and containers; Load reads the same elements into a new part and a separate
 * container list, and puts them in place only after the last check has passed. WriteValue and
 * ReadValue are the shared pair for attribute values, links and coordinates, so a change to one
 * needs its match in the other. After the swap, Load initialises the containers, which can by then
 * find one another through the document.
 */
#include "cadDocument.h"

#include <charconv>
#include <cstring>

#include <pugixml.hpp>

CAD_IMPLEMENT_CLASS(cadDocument, cadClassKind::Component, nullptr, "CATPart")

namespace {

// These words are part of the file format, so changing one makes saved files unreadable. List has
// no word because a list is saved as the kind of its elements plus a separate list flag.
const char* KindName(cadSpecAttrKind kind) {
    switch (kind) {
    case cadSpecAttrKind::String:
        return "string";
    case cadSpecAttrKind::Integer:
        return "integer";
    case cadSpecAttrKind::Boolean:
        return "boolean";
    case cadSpecAttrKind::Double:
        return "double";
    case cadSpecAttrKind::Spec:
        return "spec";
    case cadSpecAttrKind::External:
        return "external";
    case cadSpecAttrKind::List:
        break;
    }
    return "";
}

// Searches by comparing with KindName, which keeps reading and writing on the same words. A new
// kind must also be entered in the array, or files that use it will not load. On failure the kind
// passed in is left as it was.
bool KindOf(const char* name, cadSpecAttrKind& kind) {
    static const cadSpecAttrKind kinds[] = {cadSpecAttrKind::String,  cadSpecAttrKind::Integer,
                                            cadSpecAttrKind::Boolean, cadSpecAttrKind::Double,
                                            cadSpecAttrKind::Spec,    cadSpecAttrKind::External};
    for (cadSpecAttrKind k : kinds)
        if (std::strcmp(name, KindName(k)) == 0) {
            kind = k;
            return true;
        }
    return false;
}

// Numbers go through to_chars/from_chars so that the file does not depend on the user's locale.
void WriteValue(pugi::xml_node v, const cadSpecValue& value) {
    // The type held by the value picks the attribute. Integers and booleans both use "int", so a
    // reader needs the kind saved beside them to tell them apart.
    if (const std::string* s = std::get_if<std::string>(&value)) {
        v.append_attribute("text") = s->c_str();
    } else if (const int* i = std::get_if<int>(&value)) {
        v.append_attribute("int") = *i;
    } else if (const unsigned char* b = std::get_if<unsigned char>(&value)) {
        v.append_attribute("int") = static_cast<int>(*b);
    } else if (const double* d = std::get_if<double>(&value)) {
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, at most 24 characters, so 32 are enough. It adds no terminating zero, hence the
        // string built from the range.
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, *d);
        v.append_attribute("double") = std::string(buf, r.ptr).c_str();
    } else if (const cadSpecLink* l = std::get_if<cadSpecLink>(&value)) {
        v.append_attribute("container") = l->container.c_str();
        v.append_attribute("id") = l->id;
        // Left out when empty; ReadValue gets the same empty text from a missing attribute.
        if (!l->sub.empty()) v.append_attribute("sub") = l->sub.c_str();
    }
}

// The whole text must be one number in the range of int: "12" passes, while "", " 12", "+12" and
// "12x" fail. A failed call may still have changed the result, as "12x" leaves 12 in it.
bool ReadInt(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end && r.ptr != text;
}

bool ReadValue(pugi::xml_node v, cadSpecAttrKind kind, cadSpecValue& out) {
    int i = 0;
    switch (kind) {
    case cadSpecAttrKind::String:
        out = std::string(v.attribute("text").as_string());
        return true;
    case cadSpecAttrKind::Integer:
        if (!ReadInt(v.attribute("int").as_string(), i)) return false;
        out = i;
        return true;
    case cadSpecAttrKind::Boolean:
        // The range is checked before the cast, which would otherwise wrap: 256 would be read as
        // 0.
        if (!ReadInt(v.attribute("int").as_string(), i) || i < 0 || i > 255) return false;
        out = static_cast<unsigned char>(i);
        return true;
    case cadSpecAttrKind::Double: {
        const char* text = v.attribute("double").as_string();
        const char* end = text + std::strlen(text);
        double d = 0;
        auto r = std::from_chars(text, end, d);
        if (r.ec != std::errc() || r.ptr != end || r.ptr == text) return false;
        out = d;
        return true;
    }
    case cadSpecAttrKind::Spec:
    case cadSpecAttrKind::External:
        // A missing id counts as 0 and gives a link with that id, but an id that is present and
        // not a number fails.
        if (!ReadInt(v.attribute("id").as_string("0"), i)) return false;
        out = cadSpecLink{v.attribute("container").as_string(), i, v.attribute("sub").as_string()};
        return true;
    case cadSpecAttrKind::List:
        break;
    }
    return false;
}

void WriteContainer(pugi::xml_node root, const cadSpecContainer& c) {
    pugi::xml_node cn = root.append_child("Container");
    cn.append_attribute("identifier") = c.GetIdentifier().c_str();
    cn.append_attribute("type") = c.GetType().c_str();
    cn.append_attribute("appId") = c.GetApplicativeId().c_str();
    for (const cadSpecContainer::Member& m : c.GetMembers()) {
        const cadSpecObject& f = *m.feature;
        pugi::xml_node fn = cn.append_child("Spec");
        fn.append_attribute("id") = f.GetId();
        fn.append_attribute("type") = f.GetType().c_str();
        fn.append_attribute("name") = f.GetName().c_str();
        fn.append_attribute("client") = m.client.c_str();
        fn.append_attribute("upToDate") = f.IsUpToDate() ? 1 : 0;
        if (!f.GetUpdateError().empty()) fn.append_attribute("updateError") = f.GetUpdateError().c_str();
        // Only a positive id is a father worth saving. Without the element, ReadContainer does not
        // call RestoreFather at all.
        if (f.GetFatherLink().id > 0) WriteValue(fn.append_child("Father"), f.GetFatherLink());
        for (const cadSpecObject::Attribute& a : f.GetAttributes()) {
            pugi::xml_node an = fn.append_child("Attr");
            an.append_attribute("key") = a.def.key.c_str();
            an.append_attribute("kind") = KindName(a.def.kind);
            // The flag keeps a list that happens to hold one value apart from a single value; both
            // have one V element.
            if (a.def.list) an.append_attribute("list") = 1;
            for (const cadSpecValue& v : a.values)
                WriteValue(an.append_child("V"), v);
        }
    }
}

// Stops at the first bad element and leaves the container partly filled, so a caller must throw
// the container away when this returns false.
bool ReadContainer(pugi::xml_node cn, cadSpecContainer& c) {
    for (pugi::xml_node fn : cn.children("Spec")) {
        int id = 0;
        if (!ReadInt(fn.attribute("id").as_string(), id)) return false;
        cadSpecObject* f = c.Restore(id, fn.attribute("type").as_string(), fn.attribute("name").as_string(),
                                     fn.attribute("client").as_string());
        if (!f) return false;
        for (pugi::xml_node an : fn.children("Attr")) {
            // The kind given here is only a placeholder until KindOf puts in the one from the
            // file.
            cadSpecAttrDef def{an.attribute("key").as_string(), cadSpecAttrKind::String,
                               an.attribute("list").as_int() != 0};
            if (def.key.empty() || !KindOf(an.attribute("kind").as_string(), def.kind)) return false;
            std::vector<cadSpecValue> values;
            for (pugi::xml_node v : an.children("V")) {
                cadSpecValue value;
                if (!ReadValue(v, def.kind, value)) return false;
                values.push_back(std::move(value));
            }
            // A single-valued attribute needs exactly one value; a list may have none.
            if (!def.list && values.size() != 1) return false;
            f->RestoreAttribute(def, std::move(values));
        }
        if (pugi::xml_node father = fn.child("Father")) {
            cadSpecValue link;
            if (!ReadValue(father, cadSpecAttrKind::Spec, link)) return false;
            f->RestoreFather(std::get<cadSpecLink>(link));
        }
        // Set after the attributes and the father, so that the saved state stands whatever the
        // restoring calls did to it.
        f->SetUpToDate(fn.attribute("upToDate").as_int() != 0);
        f->SetUpdateError(fn.attribute("updateError").as_string());
    }
    return true;
}

} // namespace

cadDocument::cadDocument() : m_part(cadMake<cadPart>(this)) {}

cadDocument::~cadDocument() = default;

HRESULT cadDocument::GetDocId(std::string& id) const {
    // The caller's id is left untouched on failure.
    if (m_storageName.empty()) return E_FAIL;
    id = m_storageName;
    return S_OK;
}

cadSpecContainer* cadDocument::FindApplicativeContainer(const std::string& identifier) const {
    for (const cadRef<cadSpecContainer>& c : m_containers)
        if (c->GetIdentifier() == identifier) return c.get();
    return nullptr;
}

cadSpecContainer* cadDocument::CreateApplicativeContainer(const std::string& identifier,
                                                          const std::string& type, const std::string& appId) {
    // Identifiers are unique and not empty, because FindApplicativeContainer returns the first
    // match and would hide a second one.
    if (identifier.empty() || FindApplicativeContainer(identifier)) return nullptr;
    // The document keeps the reference and the caller gets a plain pointer. Growth of the vector
    // moves the references, not the containers, so earlier pointers stay good.
    m_containers.push_back(cadMake<cadSpecContainer>(this, identifier, type, appId));
    return m_containers.back().get();
}

std::vector<cadSpecContainer*> cadDocument::GetApplicativeContainers() const {
    std::vector<cadSpecContainer*> out;
    for (const cadRef<cadSpecContainer>& c : m_containers)
        out.push_back(c.get());
    return out;
}

void cadDocument::AddProvider(const cadIID& iid, cadBaseUnknown* provider) {
    // Null is ignored, but a provider added twice for an interface is also returned twice.
    if (provider) m_providers.emplace_back(iid, provider);
}

std::vector<cadBaseUnknown*> cadDocument::GetProviders(const cadIID& iid) const {
    std::vector<cadBaseUnknown*> out;
    for (const auto& [id, p] : m_providers)
        if (id == iid) out.push_back(p);
    return out;
}

int cadDocument::Save(const std::string& path) {
    pugi::xml_document xml;
    pugi::xml_node root = xml.append_child("PartDocument");
    root.append_attribute("version") = 1;
    root.append_attribute("source") = m_source.c_str();
    for (int i = 0; i < m_part->GetBodyCount(); ++i) {
        const cadBody* body = m_part->GetBody(i);
        pugi::xml_node b = root.append_child("Body");
        b.append_attribute("alias") = body->GetAlias().c_str();
        b.append_attribute("operand") = body->IsBooleanOperand() ? 1 : 0;
        if (!body->GetConsumer().empty()) b.append_attribute("consumer") = body->GetConsumer().c_str();
        for (const cadShapeFeature& f : body->GetFeatures()) {
            pugi::xml_node n = b.append_child("Feature");
            n.append_attribute("name") = f.name.c_str();
            n.append_attribute("type") = f.type.c_str();
        }
    }
    for (const cadDatumPoint& p : m_part->GetDatumPoints()) {
        pugi::xml_node n = root.append_child("DatumPoint");
        n.append_attribute("name") = p.name.c_str();
        // Coordinates go through WriteValue rather than straight into attributes, so they come
        // back as exactly the same doubles.
        for (int i = 0; i < 3; ++i)
            WriteValue(n.append_child("V"), p.xyz[i]);
    }
    for (const cadTextAnnotation& a : m_part->GetAnnotations()) {
        pugi::xml_node n = root.append_child("Annotation");
        n.append_attribute("name") = a.name.c_str();
        n.append_attribute("text") = a.text.c_str();
        n.append_attribute("datum") = a.datum;
        for (int i = 0; i < 3; ++i)
            WriteValue(n.append_child("V"), a.normal[i]);
    }
    for (const cadRef<cadSpecContainer>& c : m_containers)
        WriteContainer(root, *c);
    // When writing fails, the storage name, and with it the document's identifier, stays as it
    // was.
    if (!xml.save_file(path.c_str(), "  ")) return 0;
    m_storageName = path;
    return 1;
}

int cadDocument::Load(const std::string& path) {
    pugi::xml_document xml;
    if (!xml.load_file(path.c_str())) return 0;
    pugi::xml_node root = xml.child("PartDocument");
    if (!root) return 0;
    // Everything is built in this new part; an early return drops it and m_part is not touched.
    cadRef<cadPart> part = cadMake<cadPart>(this);
    for (pugi::xml_node b : root.children("Body")) {
        cadBody* body = part->AddBody(b.attribute("alias").as_string());
        body->SetBooleanOperand(b.attribute("operand").as_int() != 0);
        body->SetConsumer(b.attribute("consumer").as_string());
        for (pugi::xml_node f : b.children("Feature"))
            body->AddFeature({f.attribute("name").as_string(), f.attribute("type").as_string()});
    }
    // Three numbers of a point or normal; false when they are not all there.
    auto readXyz = [](pugi::xml_node n, double out[3]) {
        int i = 0;
        for (pugi::xml_node v : n.children("V")) {
            cadSpecValue d;
            // The count is tested before the store, so a fourth V fails instead of writing past
            // the array. Two values end with i at 2 and fail as well.
            if (i == 3 || !ReadValue(v, cadSpecAttrKind::Double, d)) return false;
            out[i++] = std::get<double>(d);
        }
        return i == 3;
    };
    // The points must be read before the annotations, whose datum number is checked against how
    // many points the part has.
    for (pugi::xml_node n : root.children("DatumPoint")) {
        cadDatumPoint p;
        p.name = n.attribute("name").as_string();
        if (!readXyz(n, p.xyz)) return 0;
        part->RestoreDatumPoint(std::move(p));
    }
    for (pugi::xml_node n : root.children("Annotation")) {
        cadTextAnnotation a;
        a.name = n.attribute("name").as_string();
        a.text = n.attribute("text").as_string();
        // The datum number counts from 1: with two points, 1 and 2 are accepted, while 0 and 3
        // make the load fail.
        if (!ReadInt(n.attribute("datum").as_string(), a.datum) || a.datum < 1 ||
            a.datum > static_cast<int>(part->GetDatumPoints().size()) || !readXyz(n, a.normal))
            return 0;
        part->RestoreAnnotation(std::move(a));
    }
    // Read aside first, so that a corrupt file leaves this document as it was.
    std::vector<cadRef<cadSpecContainer>> containers;
    for (pugi::xml_node cn : root.children("Container")) {
        std::string identifier = cn.attribute("identifier").as_string();
        // A repeated identifier is refused, as CreateApplicativeContainer refuses it, since
        // lookups would reach only the first container.
        for (const cadRef<cadSpecContainer>& c : containers)
            if (c->GetIdentifier() == identifier) return 0;
        containers.push_back(cadMake<cadSpecContainer>(this, identifier, cn.attribute("type").as_string(),
                                                       cn.attribute("appId").as_string()));
        if (identifier.empty() || !ReadContainer(cn, *containers.back())) return 0;
    }
    // No step from here on returns 0, so the document changes as a whole or not at all. Any new
    // check belongs above this line.
    m_part = part;
    // The providers are plain pointers that rely on the old containers, so they must go before
    // those containers are released by the assignment below.
    m_providers.clear();
    m_containers = std::move(containers);
    m_source = root.attribute("source").as_string();
    m_storageName = path;
    // The loop runs over a copy of the list, so an Init that creates a container does not upset
    // it; such a container is not initialised here. Containers that do not answer cadIInit are
    // passed over.
    for (cadSpecContainer* c : GetApplicativeContainers())
        if (cadPtr<cadIInit> init(c); init) init->Init(false);
    return 1;
}
