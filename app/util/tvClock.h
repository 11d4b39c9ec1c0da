#pragma once
// The wall clock of the shell's date texts and log stamps, replaceable so that tests fix the time.

#include <ctime>
#include <functional>

// Seconds of the system clock.
std::time_t tvNow();
// The broken-down local time of t.
std::tm tvLocalTime(std::time_t t);
// Installs a clock; an empty function restores the system clock.
void tvSetClock(std::function<std::time_t()> clock);
