/*
 * Passes string values to and from the settings store through a uiSettings object made for each
 * call, and recognises a settings file by its root element.
 */
#include "tvSettingsRegistry.h"

#include "tvXmlDocument.h"
#include "uiSettings.h"

bool tvRegWriteString(const std::string& text, const std::string& subkey, const std::string& name) {
    uiSettings key;
    return key.WriteString(subkey, name, text);
}

bool tvRegReadString(const std::string& subkey, const std::string& name, std::string* value) {
    const uiSettings key;
    return key.ReadString(subkey, name, value);
}

bool tvRegDeleteTree(const std::string& subkey) {
    if (subkey.empty()) return false; // never the program's whole key
    uiSettings key;
    return key.RemoveGroup(subkey);
}

bool tvReadSettingsPath(std::string* path) {
    // The empty subkey addresses the program's key itself.
    return tvRegReadString({}, kSettingsPathValue, path);
}

bool tvIsSettingsFile(const std::string& path) {
    tvXmlDocument doc;
    const tvXmlNode* root = doc.Load(path, false);
    // The null test comes first, so a load that gave no root answers false.
    return root && root->GetName() == "TavrinSettings";
}
