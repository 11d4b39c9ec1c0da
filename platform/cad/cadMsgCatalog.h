#pragma once

#include <map>
#include <string>

// Message catalogs: key -> text, per catalog name. Libraries register their texts when they load; a file
// "<catalog>.CATNls" in a folder of CAD_MSG_PATH (':'-separated) overrides them key by key. File lines:
//   Key = "Text";      (// starts a comment line; \n and \" inside the quotes)
class cadMsgCatalog {
public:
    // The text of the key; the default when neither the registered texts nor a file hold it.
    static std::string BuildMessage(const std::string& catalog, const std::string& key,
                                    const std::string& defaultText);
    static void Register(const std::string& catalog, const std::map<std::string, std::string>& texts);
    // Parses one catalog file into texts; false when it cannot be read.
    static bool ReadFile(const std::string& path, std::map<std::string, std::string>& texts);
    // Forgets the files read so far (after CAD_MSG_PATH changed).
    static void Reload();
};
