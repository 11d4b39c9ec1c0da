/*
 * Wraps one pugixml element, or nothing, and gives it checked tree changes and scanf-like number
 * reading. Operations that change the tree raise tvXmlError on an empty wrapper, while lookups and
 * reads return an empty result. GetInt and GetDouble both start from GetText, so they see the
 * joined text of all descendants.
 */
#include "tvXmlNode.h"

#include "tvNumberText.h"
#include "tvXmlError.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace {
void CollectText(pugi::xml_node node, std::string* out) {
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            *out += c.value();
        else if (c.type() == pugi::node_element)
            CollectText(c, out);
    }
}

bool IsBlank(const std::string& s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

bool IsAncestorOrSelf(pugi::xml_node a, pugi::xml_node b) {
    for (pugi::xml_node n = b; n; n = n.parent())
        if (n == a) return true;
    return false;
}
} // namespace

// Anything but an element becomes an empty wrapper, which is why text appears as an empty entry in
// GetChildElements.
tvXmlNode::tvXmlNode(pugi::xml_node node)
    : m_node(node.type() == pugi::node_element ? node : pugi::xml_node()) {}

void tvXmlNode::Require(const char* operation) const {
    if (!m_node) throw tvXmlError(std::string(operation) + " on an empty XML node");
}

void tvXmlNode::AppendChild(tvXmlNode* child) {
    if (!child || child->IsEmpty()) return;
    Require("AppendChild");
    // Walks up from this node to the top; meeting the child on the way means the move would make a
    // loop.
    if (IsAncestorOrSelf(child->m_node, m_node))
        throw tvXmlError("AppendChild: an element cannot hold itself");
    if (!m_node.append_move(child->m_node)) throw tvXmlError("AppendChild failed");
}

bool tvXmlNode::RemoveChild(tvXmlNode* child) {
    if (!child || child->IsEmpty()) return false;
    Require("RemoveChild");
    if (child->m_node.parent() != m_node)
        throw tvXmlError("RemoveChild: the node is no child of this element");
    if (!m_node.remove_child(child->m_node)) throw tvXmlError("RemoveChild failed");
    // The removed node no longer exists, so the wrapper is emptied. Other wrappers of the same
    // element are not, and must not be used.
    child->m_node = pugi::xml_node();
    return true;
}

std::unique_ptr<tvXmlNode> tvXmlNode::FindChild(const std::string& name) const {
    if (!m_node) return nullptr;
    // Compares the name as written in the file, prefix included, unlike GetName, which drops the
    // prefix.
    pugi::xml_node c = m_node.child(name.c_str());
    return c ? std::make_unique<tvXmlNode>(c) : nullptr;
}

tvXmlNodeList tvXmlNode::GetChildElements() const {
    tvXmlNodeList list;
    for (pugi::xml_node c : m_node.children())
        list.Append(std::make_unique<tvXmlNode>(c));
    return list;
}

std::string tvXmlNode::GetName() const {
    if (!m_node) return {};
    const char* name = m_node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

std::string tvXmlNode::GetText() const {
    std::string text;
    if (m_node) CollectText(m_node, &text);
    return text;
}

void tvXmlNode::SetText(const std::string& text) {
    Require("SetText");
    m_node.remove_children();
    if (!text.empty() && !m_node.append_child(pugi::node_pcdata).set_value(text.c_str()))
        throw tvXmlError("SetText failed");
}

bool tvXmlNode::SetAttribute(const std::string& name, const std::string& value) {
    Require("SetAttribute");
    if (name.empty()) throw tvXmlError("SetAttribute: empty attribute name");
    pugi::xml_attribute a = m_node.attribute(name.c_str());
    if (!a) a = m_node.append_attribute(name.c_str());
    return a && a.set_value(value.c_str());
}

// Blank text returns true and leaves value alone, so the caller should set a default first. A
// false return leaves it alone too.
bool tvXmlNode::GetInt(int* value) const {
    std::string text = GetText();
    if (IsBlank(text)) return true;
    size_t i = 0;
    // Ends within the text, because the blank check has ensured a character that is not a space.
    while (std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    // from_chars would accept a minus itself, so without this check "+-4" would be read as -4.
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
    (void)end;
    if (negative) v = -v;
    // 99999999999 fits long long but not int and fails on the range; a number too long even for
    // long long fails through ec.
    if (ec != std::errc() || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    *value = static_cast<int>(v);
    return true;
}

bool tvXmlNode::GetDouble(double* value) const {
    std::string text = GetText();
    if (IsBlank(text)) return true;
    double v = 0.0;
    // A result of 0 is taken to mean that no number was found, and value is then not written.
    if (tvReadLeadingNumber(text, &v) == 0) return false;
    *value = v;
    return true;
}

tvXmlNode* tvXmlNodeList::Get(int i) const {
    return i >= 0 && i < GetCount() ? m_nodes[static_cast<size_t>(i)].get() : nullptr;
}
