#pragma once
// The program's user texts by string id, and filling of their "%s" formats.

#include <initializer_list>
#include <string>

// The text of string id; empty when the id has none.
std::string tvLoadString(int id);

// Adds the shell utilities' own texts to the string table (done on first use as well).
void tvRegisterUtilStrings();

// The format with each "%s" replaced by the next text ("%%" gives "%"); missing texts count as empty.
// The texts are never read as formats, so a path holding '%' is copied as it is.
std::string tvFillFormat(const std::string& format, std::initializer_list<std::string> texts);

// String ids of the shell utilities' messages.
enum tvUtilStringId : int {
    tvStrInvalidFileExtension = 61546,
    tvStrCouldNotGenerateReport = 61574,
    tvStrVersion = 61594,
    tvStrSelectHelpFolder = 61672,
    tvStrSelectTutorialsFolder = 61673,
    tvStrPleaseSelectHelpFolder = 61675,
    tvStrPleaseSelectTutorialsFolder = 61676,
};
