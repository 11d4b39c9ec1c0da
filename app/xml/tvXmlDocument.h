#pragma once
// One XML document: loaded from a file or built element by element, and saved. Stands in for the
// system's DOM document object; the settings file and the region export are built with it.

#include "tvXmlNode.h"

#include <pugixml.hpp>

#include <memory>
#include <string>

class tvXmlDocument {
public:
    tvXmlDocument();
    tvXmlDocument(const tvXmlDocument&) = delete;
    tvXmlDocument& operator=(const tvXmlDocument&) = delete;

    // Replaces the content by the file's. Success: the document element, owned by the document. Failure
    // (missing, unreadable, not XML): null, after "Could not read the settings file." when showError
    // is set. Nodes of the previous content are invalid afterwards.
    tvXmlNode* Load(const std::string& path, bool showError);
    // Writes the document (declaration, elements indented), replacing the file; true, or raises
    // tvXmlError when the file cannot be written.
    bool Save(const std::string& path) const;

    // A new element not yet in the tree (saving leaves it out until it is appended).
    std::unique_ptr<tvXmlNode> CreateElement(const std::string& name);
    // Makes node the document element and the document's root node, owned by the document; a null node
    // is ignored. Raises tvXmlError when the document already has a document element.
    tvXmlNode* SetRoot(std::unique_ptr<tvXmlNode> node);
    // The root node (null before a Load or SetRoot).
    tvXmlNode* GetRoot() const { return m_root.get(); }

    // The message id shown by Load.
    static constexpr int kCannotReadSettingsId = 173;

private:
    void MakeHolder();

    pugi::xml_document m_doc;
    // Elements made but not yet appended live under this element, kept after the document element, so
    // that appending only moves them within one tree; Save skips it.
    pugi::xml_node m_holder;
    std::unique_ptr<tvXmlNode> m_root;
};
