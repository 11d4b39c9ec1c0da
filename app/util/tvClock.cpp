/*
 * Keeps the replaceable clock behind a mutex, so one thread can install a clock while another
 * reads the time.
 */
#include "tvClock.h"

#include <mutex>

namespace {
std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}
std::function<std::time_t()>& Clock() {
    static std::function<std::time_t()> clock;
    return clock;
}
} // namespace

std::time_t tvNow() {
    std::lock_guard lock(ClockMutex());
    // An installed clock runs with the mutex held, so it must not call tvNow or tvSetClock itself.
    return Clock() ? Clock()() : std::time(nullptr);
}

std::tm tvLocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

void tvSetClock(std::function<std::time_t()> clock) {
    std::lock_guard lock(ClockMutex());
    Clock() = std::move(clock);
}
