/*
 * Turns result records into datum points and text annotations, in record order, stopping at the
 * first annotation that fails.
 */
#include "HVNTVRAnnotations.h"

#include "HVNTVRGeneralUtils.h"

unsigned char HVNTVRAnnotations::CreateAnnotations(const std::vector<HVNTVRStructXml>& records) {
    cadPart* part = HVNTVRGeneralUtils::GetPrtPart();
    if (!part || records.empty()) return 0;
    for (const HVNTVRStructXml& r : records) {
        // Thickness "0.85", unit "mm" and an empty comment with title "Rib" give "0.85mm-Rib".
        const std::string text =
            r.GetThickness() + r.GetUnits() + "-" + (r.GetComment().empty() ? r.GetTitle() : r.GetComment());
        const double point[3] = {r.GetCoordX(), r.GetCoordY(), r.GetCoordZ()};
        const double normal[3] = {r.GetNormX(), r.GetNormY(), r.GetNormZ()};
        if (!cadSucceeded(part->AddAnnotation(part->AddDatumPoint(point), text, normal, r.GetTitle())))
            return 0;
    }
    return 1;
}
