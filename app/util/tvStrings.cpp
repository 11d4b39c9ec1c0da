/*
 * Looks up user texts in the shared string table and fills in their placeholders. tvLoadString
 * registers the texts below before each look-up, so callers need no set-up, and a static limits
 * the registration to one time.
 */
#include "tvStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kUtilStrings[] = {
    {tvStrInvalidFileExtension, "Error! \n Invalid file extension"},
    {tvStrCouldNotGenerateReport, "Could not generate report at :"},
    {tvStrVersion, "Version :  "},
    {tvStrSelectHelpFolder, "Select Help Folder"},
    {tvStrSelectTutorialsFolder, "Select Tutorials Folder"},
    {tvStrPleaseSelectHelpFolder, "Please select 'Help' folder."},
    {tvStrPleaseSelectTutorialsFolder, "Please select 'Tutorials' folder."},
};
} // namespace

void tvRegisterUtilStrings() {
    static const bool registered = uiRegisterStrings(kUtilStrings);
    (void)registered;
}

std::string tvLoadString(int id) {
    tvRegisterUtilStrings();
    return uiLoadString(id);
}

std::string tvFillFormat(const std::string& format, std::initializer_list<std::string> texts) {
    std::string out;
    auto next = texts.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // A '%' at the end or before another character is copied as it is. "100%% of %s" with
        // "a%s" gives "100% of a%s", because inserted text is not scanned again.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                if (next != texts.end()) out += *next++;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}
