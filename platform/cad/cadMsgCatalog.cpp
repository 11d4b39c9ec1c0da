/*
 * Looks up message texts in two stores, one filled by Register and one from catalog files.
 * BuildMessage asks the files first, then the registered texts, then falls back to the default. A
 * catalog's files are read on its first lookup and kept until Reload. One mutex guards both
 * stores.
 */
#include "cadMsgCatalog.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

namespace {

struct Catalogs {
    std::mutex mutex;
    std::map<std::string, std::map<std::string, std::string>> registered;
    std::map<std::string, std::map<std::string, std::string>> fromFiles; // read once per catalog
};

// Made on first call, so libraries can register texts while they load, whatever the order of
// static initialization.
Catalogs& Store() {
    static Catalogs c;
    return c;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The quoted text at s[at] (after the opening quote) with its escapes; false when unterminated.
bool Unquote(const std::string& s, size_t at, std::string& out) {
    out.clear();
    for (size_t i = at; i < s.size(); ++i) {
        if (s[i] == '"') return true;
        // A backslash keeps the next character from ending the text; one other than n or t stands
        // for itself.
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            out += s[i] == 'n' ? '\n' : s[i] == 't' ? '\t' : s[i];
        } else {
            out += s[i];
        }
    }
    return false;
}

const std::map<std::string, std::string>& FileTexts(Catalogs& c, const std::string& catalog) {
    auto it = c.fromFiles.find(catalog);
    if (it != c.fromFiles.end()) return it->second;
    // The entry is made before any file is read, so a catalog without files is also remembered and
    // not searched for again.
    std::map<std::string, std::string>& texts = c.fromFiles[catalog];
    const char* path = std::getenv("CAD_MSG_PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    // Folders are read in order into one map, so for a repeated key the last folder wins. "a::b"
    // reads a and b and skips the empty part.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) cadMsgCatalog::ReadFile(folder + "/" + catalog + ".CATNls", texts);
        start = end + 1;
    }
    return texts;
}

} // namespace

bool cadMsgCatalog::ReadFile(const std::string& path, std::map<std::string, std::string>& texts) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t.rfind("//", 0) == 0) continue;
        size_t eq = t.find('=');
        // Searching from the first '=' keeps a quote before it from being taken as the start of
        // the text.
        size_t quote = t.find('"', eq == std::string::npos ? 0 : eq);
        if (eq == std::string::npos || quote == std::string::npos) continue;
        std::string text;
        // What follows the closing quote, such as ";", is ignored; a line without a closing quote
        // is dropped.
        if (Unquote(t, quote + 1, text)) texts[Trim(t.substr(0, eq))] = text;
    }
    return true;
}

std::string cadMsgCatalog::BuildMessage(const std::string& catalog, const std::string& key,
                                        const std::string& defaultText) {
    Catalogs& c = Store();
    // Held while files are read too, since FileTexts changes the store and returns a reference
    // into it.
    std::lock_guard lock(c.mutex);
    const auto& files = FileTexts(c, catalog);
    if (auto it = files.find(key); it != files.end()) return it->second;
    if (auto cat = c.registered.find(catalog); cat != c.registered.end())
        if (auto it = cat->second.find(key); it != cat->second.end()) return it->second;
    return defaultText;
}

void cadMsgCatalog::Register(const std::string& catalog, const std::map<std::string, std::string>& texts) {
    Catalogs& c = Store();
    std::lock_guard lock(c.mutex);
    for (const auto& [key, text] : texts)
        c.registered[catalog][key] = text;
}

void cadMsgCatalog::Reload() {
    Catalogs& c = Store();
    std::lock_guard lock(c.mutex);
    // Registered texts stay, as libraries enter them only when they load.
    c.fromFiles.clear();
}
