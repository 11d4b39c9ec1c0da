// The texts of the catalog "HVNTVRGeneralUtils"; a HVNTVRGeneralUtils.CATNls on CAD_MSG_PATH overrides them.
#include "cadMsgCatalog.h"

namespace {
// Registration is a side effect of initialising this constant, so it runs once at load and needs
// no caller. Nothing refers to the constant: if this file goes into a static library, the linker
// may leave it out and the texts would be missing. The language fixes no order between the statics
// of different source files, so a message should not be looked up while those are still being
// initialised.
const bool s_registered = [] {
    // Each pair is a key and its default text, and a lookup has to spell the key with its prefix.
    // The two memory texts end in a colon and a space, so a detail can be joined directly behind
    // them; new wording should keep that ending.
    cadMsgCatalog::Register(
        "HVNTVRGeneralUtils",
        {
            {"ErrorMessage.Title", "Tavrin"},
            {"ErrorMessage.CouldNotCreateThicknessChecker2", "The thickness checker could not be created."},
            {"ErrorMessage.InvalidMinMax", "The minimum must be smaller than the maximum."},
            {"ErrorMessage.InvalidMin1", "The minimum is not valid."},
            {"ErrorMessage.InvalidMin2", "The minimum is outside the valid range."},
            {"ErrorMessage.InvalidMax1", "The maximum is not valid."},
            {"ErrorMessage.InvalidMax2", "The maximum is outside the valid range."},
            {"ErrorMessage.InvalidBooleanBody", "The body is an operand of a boolean operation."},
            {"ErrorMessage.InvalidFace", "The selected face is not valid."},
            {"ErrorMessage.EnvPexCatiaNotFound", "The variable ENV_PEX_CATIA is not set."},
            {"ErrorMessage.FailedTavrinProcess", "Tavrin could not be started."},
            {"ErrorMessage.InvalidToolResults", "The file holds no results of this tool."},
            {"ErrorMessage.InvalidFileExtension", "The file extension is not valid."},
            {"ErrorMessage.IncorrectVersion", "The file version is not supported."},
            {"ErrorMessage.FileCorrupted", "The file is corrupted."},
            {"ErrorMessage.FileInaccessible", "The file cannot be accessed."},
            {"ErrorMessage.CouldNotCreateAnnotations", "The annotations could not be created."},
            {"ErrorMessage.InvalidXmlFile", "The XML file is not valid."},
            {"ErrorMessage.NoAnalysisFeature", "The analysis feature cannot be handed to Tavrin."},
            {"ErrorMessage.InputBodiesDeleted", "The bodies of the analysis no longer exist."},
            {"ErrorMessage.InputFacesDeleted", "The faces of the analysis no longer exist."},
            {"ErrorMessage.MemoryConstraint.InsideCatia",
             "There is not enough memory to load the geometry in this session: "},
            {"ErrorMessage.MemoryConstraint.OutsideCatia",
             "There is not enough memory to load the geometry in Tavrin: "},
        });
    return true;
}();
} // namespace
