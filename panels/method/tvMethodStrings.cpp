/*
 * Holds the English texts behind the method ids and hands them to the shared string table, from
 * which tvLoadString fetches them.
 */
#include "tvMethodStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kStrings[] = {
    {tvStrSphereContact, "Sphere Method (Contact Distance)"},
    {tvStrSphereDiameter, "Sphere Method (Diameter)"},
    {tvStrThicknessCheckerCaption, "Thickness Checker"},
    {tvStrSection2DCaption, "2D Thickness at Section"},
    {tvStrRayMethod, "Ray Method"},
    {tvStrMultiRay, "Multi-Ray"},
    {tvStrMethodSection, "Method"},
    {tvStrPreferredThin, "Preferred for THIN Parts"},
    {tvStrPreferredThick, "Preferred for THICK Parts"},
    {tvStrChangeMethodTip, "Click here to change method"},
    {tvStrInvalidCutOff, "Please Enter the Valid Cut-off Thickness"},
    {tvStrRegistryWriteFailed, "Could not write the inputs to registry"},
};
} // namespace

void tvRegisterMethodStrings() {
    // The static initialiser runs the registration once, whatever it returns, so each function
    // that needs a text can call this first.
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
