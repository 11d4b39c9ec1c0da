#pragma once
// The inputs of the critical-region panel without its widgets: the range kind, the cut-off, size and
// offset-step texts and the multiple-planes flag, their checks, the Apply enabling rule and the range
// description that the report shows.

#include <string>

enum class tvRangeKind { LessThan = 0, GreaterThan = 1, Between = 2, Outside = 3 };

class tvCriticalInputs {
public:
    // The second cut-off takes part for Between and Outside only.
    bool HasSecond() const { return kind == tvRangeKind::Between || kind == tvRangeKind::Outside; }
    // Checks the cut-offs and the size and rewrites them with the current decimal places; 0 when they
    // are valid, else the id of the message to show (texts untouched then, except those already checked).
    int Validate();
    // Checks the offset step; 0 and step := the rounded value, else the message id.
    int CheckOffsetStep(float& step);
    // Apply is enabled when every text that takes part holds something.
    bool ApplyEnabled() const;
    // "Less Than 1.00", "Between 1.00 & 3.00"...
    std::string RangeDescription() const;

    tvRangeKind kind = tvRangeKind::LessThan;
    std::string first;
    std::string second;
    std::string size = "0";
    std::string offsetStep;
    bool multiplePlanes = false;
};

// The range kind of a list index (0 to 3); anything else is Less Than.
tvRangeKind tvRangeKindOf(int index);
