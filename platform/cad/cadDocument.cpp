#include "cadDocument.h"

#include <pugixml.hpp>

CAD_IMPLEMENT_CLASS(cadDocument, cadClassKind::Component, nullptr, "CATPart")

cadDocument::cadDocument() : m_part(cadMake<cadPart>(this)) {}

cadDocument::~cadDocument() = default;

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
    if (!xml.save_file(path.c_str(), "  ")) return 0;
    m_storageName = path;
    return 1;
}

int cadDocument::Load(const std::string& path) {
    pugi::xml_document xml;
    if (!xml.load_file(path.c_str())) return 0;
    pugi::xml_node root = xml.child("PartDocument");
    if (!root) return 0;
    cadRef<cadPart> part = cadMake<cadPart>(this);
    for (pugi::xml_node b : root.children("Body")) {
        cadBody* body = part->AddBody(b.attribute("alias").as_string());
        body->SetBooleanOperand(b.attribute("operand").as_int() != 0);
        body->SetConsumer(b.attribute("consumer").as_string());
        for (pugi::xml_node f : b.children("Feature"))
            body->AddFeature({f.attribute("name").as_string(), f.attribute("type").as_string()});
    }
    m_part = part;
    m_source = root.attribute("source").as_string();
    m_storageName = path;
    return 1;
}
