#pragma once
// The small steps every page takes on its element of the settings file: a child element with a text
// appended, found or made, and a child's text read as text, integer or double. Errors of the XML layer
// (tvXmlError) pass through.

#include "tvXmlDocument.h"

#include <memory>
#include <string>

// Appends <name>text</name> to parent and returns the new child.
std::unique_ptr<tvXmlNode> tvAppendTextElement(tvXmlDocument& doc, tvXmlNode& parent, const std::string& name,
                                               const std::string& text);
// The first child called name, made and appended at the end when there is none.
std::unique_ptr<tvXmlNode> tvFindOrAppendElement(tvXmlDocument& doc, tvXmlNode& parent,
                                                 const std::string& name);
// The child found or made, then its text set.
void tvSetChildText(tvXmlDocument& doc, tvXmlNode& parent, const std::string& name, const std::string& text);

// Each leaves the value unchanged and returns false when the child is missing; the numbers are left
// unchanged as well when the text does not begin with one.
bool tvReadChildText(const tvXmlNode& parent, const std::string& name, std::string* text);
bool tvReadChildInt(const tvXmlNode& parent, const std::string& name, int* value);
bool tvReadChildDouble(const tvXmlNode& parent, const std::string& name, double* value);

// "%d" of a value.
std::string tvIntText(int value);
