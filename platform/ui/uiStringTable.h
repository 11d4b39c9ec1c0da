#pragma once
// Stands in for the program's resource string table: user texts by numeric id, compiled in. Each area
// registers its own texts once; a lookup of an id without text gives an empty string.

#include <map>
#include <mutex>
#include <span>
#include <string>

struct uiStringEntry {
    int id;
    const char* text;
};

class uiStringTable {
public:
    static uiStringTable& Instance();

    // Adds the entries; registering the same id with the same text again is harmless. Returns false when
    // an id already holds a different text (that entry keeps the first text).
    bool Register(std::span<const uiStringEntry> entries);
    std::string Load(int id) const;
    bool Has(int id) const;

private:
    mutable std::mutex m_mutex;
    std::map<int, std::string> m_texts;
};

bool uiRegisterStrings(std::span<const uiStringEntry> entries);
std::string uiLoadString(int id);
