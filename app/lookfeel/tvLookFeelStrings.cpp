/*
 * Adds the axis labels once: the static's initialiser runs on the first call and later calls skip
 * it.
 */
#include "tvLookFeelStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kLookFeelStrings[] = {
    {tvStrAxisX, "X"},
    {tvStrAxisY, "Y"},
    {tvStrAxisZ, "Z"},
};
} // namespace

void tvRegisterLookFeelStrings() {
    static const bool registered = uiRegisterStrings(kLookFeelStrings);
    (void)registered;
}
