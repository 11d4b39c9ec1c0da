/*
 * Holds the decimal places together with the scale and tolerance derived from them, so readers
 * need not compute powers of ten.
 */
#include "tvDisplayPrecision.h"

#include <cmath>
#include <utility>

namespace {
struct Precision {
    int places = 2;
    double scale = 0.0;
    double halfUnit = 0.0;
    std::function<void(int)> changed;
};

Precision& State() {
    static Precision state;
    return state;
}
} // namespace

int tvGetDecimalPlaces() {
    return State().places;
}

double tvGetHalfUnitTolerance() {
    return State().halfUnit;
}

double tvGetDecimalScale() {
    return State().scale;
}

void tvSetDecimalPlaces(int n) {
    Precision& s = State();
    // Done even when n is unchanged, because `places` starts at 2 while the scale starts at 0.
    s.scale = n >= 0 ? std::pow(10.0, n) : 1.0 / std::pow(10.0, -n);
    s.halfUnit = 0.5 / s.scale;
    if (n != s.places) {
        s.places = n;
        // Runs last, so the hook already reads the new values.
        if (s.changed) s.changed(n);
    }
}

void tvSetDecimalPlacesChangedHook(std::function<void(int)> hook) {
    State().changed = std::move(hook);
}
