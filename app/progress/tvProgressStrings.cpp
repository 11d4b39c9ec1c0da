/*
 * Looks up a progress text by id, registering this table on the first call only.
 */
#include "tvProgressStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kProgressStrings[] = {
    {kTvStrSplashFont, "Arial"},
};
} // namespace

std::string tvLoadProgressString(int id) {
    static const bool registered = uiRegisterStrings(kProgressStrings);
    (void)registered;
    return uiLoadString(id);
}
