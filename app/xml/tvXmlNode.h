#pragma once
// One element of a tvXmlDocument, or an empty node (a child that is no element). A node observes its
// document's tree: it must not outlive the document, nor be used after the document loads another file.

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

class tvXmlNodeList;

class tvXmlNode {
public:
    tvXmlNode() = default;
    // Holds node when it is an element; otherwise the new node is empty.
    explicit tvXmlNode(pugi::xml_node node);

    bool IsEmpty() const { return !m_node; }

    // Moves child's element (with everything below it) to the end of this element's children; a null or
    // empty child is ignored. Raises tvXmlError on an empty node or when child holds this element.
    void AppendChild(tvXmlNode* child);
    // False for a null or empty child; raises tvXmlError when child is no child of this element.
    bool RemoveChild(tvXmlNode* child);
    // The first child element called name (the whole name, compared exactly); null when there is none.
    std::unique_ptr<tvXmlNode> FindChild(const std::string& name) const;
    // One node per child in document order, an empty node for a child that is no element.
    tvXmlNodeList GetChildElements() const;

    // The local name (without a prefix); empty for an empty node.
    std::string GetName() const;
    // The text of all descendants; empty for an empty node.
    std::string GetText() const;
    // Replaces the element's content by the text; raises tvXmlError on an empty node.
    void SetText(const std::string& text);
    // Raises tvXmlError on an empty node or an empty name.
    bool SetAttribute(const std::string& name, const std::string& value);

    // Read the text as a leading decimal number ("%d", "%lf"): false only when the text holds
    // something but no number starts it (an int out of range counts as no number); an empty or blank
    // text gives true. The target changes only when a number was read.
    bool GetInt(int* value) const;
    bool GetDouble(double* value) const;

    pugi::xml_node Handle() const { return m_node; }

private:
    void Require(const char* operation) const;

    pugi::xml_node m_node;
};

// The nodes of GetChildElements; owns them.
class tvXmlNodeList {
public:
    int GetCount() const { return static_cast<int>(m_nodes.size()); }
    tvXmlNode* Get(int i) const;
    void Append(std::unique_ptr<tvXmlNode> node) { m_nodes.push_back(std::move(node)); }
    void DeleteAll() { m_nodes.clear(); }

private:
    std::vector<std::unique_ptr<tvXmlNode>> m_nodes;
};
