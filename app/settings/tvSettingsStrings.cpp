/*
 * Pairs each id of tvSettingsStringId with its English text and hands the whole table to the
 * string table once per process, however often registration is requested.
 */
#include "tvSettingsStrings.h"

#include "uiStringTable.h"

namespace {
// Each row carries its own id, so rows need not follow id order: 61712 stands after 62026. Limits
// such as 99999 or 45 degrees are fixed wording, not filled in from a variable.
const uiStringEntry kSettingsStrings[] = {
    {tvStrActivatesAllWarnings, "Activates all warning messages"},
    {tvStrRangeNotNumeric, "Min-Max values in 'Color Band' tab should be numeric and positive."},
    {tvStrRangeTooLarge,
     "Min or Max value entered in 'Color Band' tab cannot be greater than 99999. Please modify to continue."},
    {tvStrRangeMissing,
     "Please enter the Min-Max values. If you do not wish pre-defined min-max, then uncheck "
     "the predefined checkbox."},
    {tvStrRangeMinNotBelowMax, "Min value should be less than the Max value."},
    {tvStrAngleOutOfRange, "The angle value should be between 0 and 45 degrees"},
    {tvStrSettingsReadWriteFailed, "Failed in either reading or writing the settings file."},
    {tvStrAngleNotNumeric, "View Angle should be numeric and positive."},
    {tvStrRestoreDefaultsQuestion, "Do you really want to restore the default options for this page?"},
    {tvStrLoadSettings, "Load Settings"},
    {tvStrSaveAs, "Save As"},
    {tvStrNotASettingsFile, "This is not a valid Tavrin settings file."},
    {tvStrCouldNotLoadSettings,
     "Could not load the settings file .Do you wish to continue with default settings?"},
    {tvStrCouldNotModifySettings, "Could not modify settings file"},
    {tvStrCheckPermissions, "Please check permissions of the file.\nYou may use command 'Save As...' to "
                            "create a new settings file."},
    {tvStrImportantResultsOnly, "Displays important and more relevant results only"},
    {tvStrOn, "ON"},
    {tvStrOff, "OFF"},
    {tvStrOptions, "Options"},
    {tvStrEnterInteger, "Please enter an integer."},
};
} // namespace

void tvRegisterSettingsStrings() {
    // A function-local static is initialised on the first call only, so later calls do not add the
    // table again. The variable exists just to trigger this, and the cast to void keeps it from
    // counting as unused.
    static const bool registered = uiRegisterStrings(kSettingsStrings);
    (void)registered;
}
