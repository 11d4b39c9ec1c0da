/*
 * Chooses a fixed printf layout by language name, and names that match nothing reach the last
 * return. The current-date variant only splits the clock's time and passes it on.
 */
#include "tvDateText.h"

#include "tvClock.h"

#include <cstdio>
#include <strings.h>

namespace {
bool Is(const std::string& language, const char* name) {
    return strcasecmp(language.c_str(), name) == 0;
}

std::string Three(const char* format, int a, int b, int c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}
} // namespace

int tvJapaneseEraYear(int year, int month, int day) {
    // Packs the date into one number that sorts like the calendar: 30 April 2019 becomes 20190430,
    // below 20190501, and so gives year 31.
    const int ymd = year * 10000 + month * 100 + day;
    if (ymd >= 20190501) return year - 2018;
    if (ymd >= 19890108) return year - 1988;
    return year - 1925;
}

std::string tvFormatDate(const std::string& language, int year, int month, int day) {
    if (Is(language, "Chinese") || Is(language, "Korean")) return Three("%.2d/%.2d/%.4d", month, day, year);
    // Names are compared whole, so "Chinese" above does not catch this one.
    if (Is(language, "Chinese-Simplified")) return Three("%.4d/%.2d/%.2d", year, month, day);
    if (Is(language, "Russian") || Is(language, "Spanish") || Is(language, "French"))
        return Three("%.2d/%.2d/%.2d", day, month, year % 100);
    if (Is(language, "German")) return Three("%.2d.%.2d.%.2d", day, month, year % 100);
    if (Is(language, "Japanese"))
        return Three("%.2d/%.2d/%.2d", tvJapaneseEraYear(year, month, day), month, day);
    return Three("%.2d/%.2d/%.4d", month, day, year);
}

std::string tvFormatCurrentDate(const std::string& language) {
    std::tm tm = tvLocalTime(tvNow());
    // std::tm counts years from 1900 and months from 0.
    return tvFormatDate(language, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}
