#pragma once
// The rules of the section plane's step size: one number, rounded to the display precision, above 0 and
// at most 1000.

#include <string>

// 0 when the step text is accepted (the text rewritten as the rounded number, value set), else the id of
// the message that refuses it (value untouched).
int tvCheckStepText(std::string& text, double* value);
// The stored step as the panel takes it: read whole and checked by the rules; 10 when refused or absent.
double tvStoredStep(const std::string* stored);
constexpr double tvDefaultStep = 10.0;
constexpr double tvMaxStep = 1000.0;
