#pragma once

// Result codes of the toolkit; it never throws.
enum hvpexErrorCode_e {
    hvpexOK = 0,
    hvpexCancelled = 1,
    hvpexNoOwningBody = -1,
    hvpexPlaneMissesBody = 1005,
    hvpexNoValidGrid = 3001,
};

// Special per-facet values.
constexpr double hvpexValueNotMeasured = -1.0;
constexpr double hvpexValueNoOpposite = -2.0;
constexpr double hvpexValueSliver = -3.0;
