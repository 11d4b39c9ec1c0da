/*
 * Pairs the message ids of the model loader and the opening with their texts and hands them to the
 * shared string table on the first registration call.
 */
#include "tvModelStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kModelStrings[] = {
    {tvStrTvxCorrupt, "Failed to import tvx file. The file may be corrupt."},
    {tvStrTvxBelow20, "Can not import tvx files below version 2.0."},
    {tvStrTvxMissing, "The tvx file does not exist"},
    {tvStrTvxNoReadAccess, "The tvx file does not have read access"},
    {tvStrTvxNoSpace, "Failed to import tvx file. There is insufficient space on \"%1\" drive"},
    {tvStrTvxNewerVersion, "Can not import this tvx file.\n It was created using higher version of Tavrin."},
    {tvStrCouldNotLoadModel, "Error! \n Could not load Model in Tavrin"},
    {tvStrInvalidModelData, "Error! \n Invalid Model Data"},
    {tvStrIncorrectGeometry, "Error! \n Incorrect Geometry, Unable to Load Model"},
    {tvStrFailedToOpenFile, "Error! \n Failed to open file."},
    {tvStrFileMightBeCorrupted, "Error! \n Failed to open. File might be corrupted."},
};
} // namespace

void tvRegisterModelStrings() {
    // A local static is initialised once, even when threads make the first call together, so
    // callers may register before every use without adding the texts twice.
    static const bool registered = uiRegisterStrings(kModelStrings);
    (void)registered;
}
