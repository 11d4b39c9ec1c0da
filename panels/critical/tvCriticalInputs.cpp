/*
 * Checks and normalizes the panel's texts without touching widgets. Cut-offs and size are checked
 * together on copies, the offset step separately, and a text is rewritten only once its check has
 * passed.
 */
#include "tvCriticalInputs.h"

#include "tvCriticalStrings.h"

#include "tvDisplayPrecision.h"
#include "tvNumberText.h"
#include "uiStringTable.h"

namespace {
constexpr double kMaxOffsetStep = 1000.0;

// A number of at least 0 rewritten with the current decimal places; an empty text stands for 0.
bool Normalize(std::string& text) {
    if (text.empty()) text.push_back('0');
    return tvNormalizeNumberText(&text);
}
} // namespace

tvRangeKind tvRangeKindOf(int index) {
    return index >= 0 && index <= 3 ? static_cast<tvRangeKind>(index) : tvRangeKind::LessThan;
}

int tvCriticalInputs::Validate() {
    tvRegisterCriticalStrings();
    std::string a = first, b = second, s = size;
    if (!Normalize(a)) return tvStrInvalidCutOff;
    if (HasSecond()) {
        if (!Normalize(b)) return tvStrInvalidCutOff;
        // Written as a negated "greater", so equal values are refused too: 2 and 2.00 fail, 1 and
        // 3 pass.
        if (!(tvTextToDouble(b) > tvTextToDouble(a))) return tvStrCutOffOrder;
    }
    if (!Normalize(s)) return tvStrInvalidSize;
    first = a;
    if (HasSecond()) second = b;
    size = s;
    return 0;
}

int tvCriticalInputs::CheckOffsetStep(float& step) {
    double value = 0.0;
    // The number must reach the end of the text; "2x" stops after one character of two.
    if (offsetStep.empty() || tvReadLeadingNumber(offsetStep, &value) != offsetStep.size())
        return tvStrStepNotNumeric;
    // Rounding comes first, so the limits apply to the value that is shown and used.
    value = tvRoundToDecimalPlaces(value);
    if (!(value > 0.0)) return tvStrStepNotPositive;
    if (value > kMaxOffsetStep) return tvStrStepTooLarge;
    step = static_cast<float>(value);
    offsetStep = tvFixedText(value, tvGetDecimalPlaces());
    return 0;
}

bool tvCriticalInputs::ApplyEnabled() const {
    return !first.empty() && (!HasSecond() || !second.empty()) && (!multiplePlanes || !offsetStep.empty());
}

std::string tvCriticalInputs::RangeDescription() const {
    tvRegisterCriticalStrings();
    // Indexed by the enum value, so the order must follow tvRangeKind.
    static constexpr int kNames[] = {tvStrLessThan, tvStrGreaterThan, tvStrBetween, tvStrOutside};
    std::string text = uiLoadString(kNames[static_cast<int>(kind)]);
    text.append(" ").append(first);
    if (HasSecond()) text.append(" & ").append(second);
    return text;
}
