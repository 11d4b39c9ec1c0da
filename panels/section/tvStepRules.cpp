/*
 * Checks step sizes: typed text is rounded before its range is tested, while a stored step is
 * tested and returned unrounded.
 */
#include "tvStepRules.h"

#include "tvSectionPanelStrings.h"

#include "tvDisplayPrecision.h"
#include "tvNumberText.h"

#include <cmath>

int tvCheckStepText(std::string& text, double* value) {
    double v = 0.0;
    if (text.empty() || tvReadLeadingNumber(text, &v) != text.size() || !std::isfinite(v))
        return tvStrStepNotNumeric;
    // The range is judged on the rounded value: with two decimals, 0.004 becomes 0.00 and is
    // refused as not positive.
    text = tvFixedText(v, tvGetDecimalPlaces());
    v = tvTextToDouble(text);
    if (v <= 0.0) return tvStrStepNotPositive;
    if (v > tvMaxStep) return tvStrStepTooLarge;
    *value = v;
    return 0;
}

double tvStoredStep(const std::string* stored) {
    if (!stored) return tvDefaultStep;
    double v = 0.0;
    if (stored->empty() || tvReadLeadingNumber(*stored, &v) != stored->size() || !std::isfinite(v) ||
        v <= 0.0 || v > tvMaxStep)
        return tvDefaultStep;
    return v;
}
