/*
 * Keeps a pugixml tree with one extra holder element after the document element. CreateElement
 * makes new elements under the holder, and SetRoot or a node's AppendChild moves them to their
 * place. Load and the constructor each make a holder, and Save leaves it out of the file.
 */
#include "tvXmlDocument.h"

#include "tvXmlError.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include <fstream>
#include <sstream>

namespace {
const char* const kHolderName = "tv-unattached";

const uiStringEntry kXmlStrings[] = {
    {tvXmlDocument::kCannotReadSettingsId, "Could not read the settings file."}};

void RegisterStrings() {
    static const bool registered = uiRegisterStrings(kXmlStrings);
    (void)registered;
}
} // namespace

tvXmlDocument::tvXmlDocument() {
    RegisterStrings();
    MakeHolder();
}

void tvXmlDocument::MakeHolder() {
    m_holder = m_doc.append_child(kHolderName);
    if (!m_holder) throw tvXmlError("cannot make an XML element");
}

tvXmlNode* tvXmlDocument::Load(const std::string& path, bool showError) {
    // Parsed into a separate document, so a failed load leaves the current content and root as
    // they were.
    pugi::xml_document loaded;
    pugi::xml_parse_result r = loaded.load_file(path.c_str());
    if (!r || !loaded.document_element()) {
        if (showError) uiShowMessage(kCannotReadSettingsId);
        return nullptr;
    }
    m_root.reset();
    m_doc.reset(loaded);
    // The reset discarded the old holder. The new one is appended after the loaded root, so
    // document_element, which takes the first element, still finds the root.
    MakeHolder();
    m_root = std::make_unique<tvXmlNode>(m_doc.document_element());
    return m_root.get();
}

bool tvXmlDocument::Save(const std::string& path) const {
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    for (pugi::xml_node c : m_doc.children())
        if (c != m_holder) c.print(text, "\t", pugi::format_default, pugi::encoding_utf8);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw tvXmlError("cannot write the XML file " + path);
    const std::string s = text.str();
    f.write(s.data(), static_cast<std::streamsize>(s.size()));
    f.close();
    // Checked again after closing, since buffered data may reach the disk only then.
    if (!f) throw tvXmlError("cannot write the XML file " + path);
    return true;
}

std::unique_ptr<tvXmlNode> tvXmlDocument::CreateElement(const std::string& name) {
    if (name.empty()) throw tvXmlError("CreateElement: empty element name");
    pugi::xml_node e = m_holder.append_child(name.c_str());
    if (!e) throw tvXmlError("CreateElement failed");
    return std::make_unique<tvXmlNode>(e);
}

tvXmlNode* tvXmlDocument::SetRoot(std::unique_ptr<tvXmlNode> node) {
    if (!node || node->IsEmpty()) return m_root.get();
    for (pugi::xml_node c : m_doc.children())
        if (c.type() == pugi::node_element && c != m_holder)
            throw tvXmlError("SetRoot: the document already has a document element");
    // Placed before the holder, which therefore stays behind the document element.
    if (!m_doc.insert_move_before(node->Handle(), m_holder)) throw tvXmlError("SetRoot failed");
    m_root = std::move(node);
    return m_root.get();
}
