/*
 * Holds the texts of the shared controls by string id and adds them to the string table.
 */
#include "tvControlStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kControlStrings[] = {
    {tvStrNameAlreadyExists, "already exists. Please enter different name."},
    {tvStrEnterValidName, "Please enter valid name"},
    {tvStrOpenUsingDefaultXsl, "Open using default XSL"},
    {tvStrSelect, "Select"},
    {tvStrCancel, "Cancel"},
};
} // namespace

void tvRegisterControlStrings() {
    // A static local is initialised once, so every dialog or list constructor may call this and
    // the table is filled a single time.
    static const bool registered = uiRegisterStrings(kControlStrings);
    (void)registered;
}
