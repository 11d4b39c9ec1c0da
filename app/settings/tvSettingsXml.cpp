/*
 * Wraps the find, create and append steps on XML nodes, with tvFindOrAppendElement as the base of
 * tvSetChildText. Because the readers touch the caller's variable only on success, a default can
 * be put there beforehand.
 */
#include "tvSettingsXml.h"

std::unique_ptr<tvXmlNode> tvAppendTextElement(tvXmlDocument& doc, tvXmlNode& parent, const std::string& name,
                                               const std::string& text) {
    std::unique_ptr<tvXmlNode> child = doc.CreateElement(name);
    child->SetText(text);
    // AppendChild gets a raw pointer, so the unique_ptr still owns the node object and passes it
    // to the caller.
    parent.AppendChild(child.get());
    return child;
}

std::unique_ptr<tvXmlNode> tvFindOrAppendElement(tvXmlDocument& doc, tvXmlNode& parent,
                                                 const std::string& name) {
    std::unique_ptr<tvXmlNode> child = parent.FindChild(name);
    if (child) return child;
    child = doc.CreateElement(name);
    parent.AppendChild(child.get());
    return child;
}

void tvSetChildText(tvXmlDocument& doc, tvXmlNode& parent, const std::string& name, const std::string& text) {
    // The returned unique_ptr is a temporary that lives until the end of the statement, long
    // enough for SetText.
    tvFindOrAppendElement(doc, parent, name)->SetText(text);
}

bool tvReadChildText(const tvXmlNode& parent, const std::string& name, std::string* text) {
    std::unique_ptr<tvXmlNode> child = parent.FindChild(name);
    if (!child) return false;
    *text = child->GetText();
    return true;
}

bool tvReadChildInt(const tvXmlNode& parent, const std::string& name, int* value) {
    std::unique_ptr<tvXmlNode> child = parent.FindChild(name);
    // The missing child is ruled out before GetInt is called through the pointer.
    return child && child->GetInt(value);
}

bool tvReadChildDouble(const tvXmlNode& parent, const std::string& name, double* value) {
    std::unique_ptr<tvXmlNode> child = parent.FindChild(name);
    return child && child->GetDouble(value);
}

std::string tvIntText(int value) {
    return std::to_string(value);
}
