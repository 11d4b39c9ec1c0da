#pragma once
// Today's date in the form of the report's language.

#include <string>

// The local date of the shell's clock (tvNow) in the form of the language name (any letter case):
// "Chinese", "Korean" MM/DD/YYYY; "Chinese-Simplified" YYYY/MM/DD; "Russian", "Spanish", "French"
// DD/MM/YY; "German" DD.MM.YY; "Japanese" the year of the era, MM, DD as EE/MM/DD; others MM/DD/YYYY.
std::string tvFormatCurrentDate(const std::string& language);
// The same for a given date (month 1-12).
std::string tvFormatDate(const std::string& language, int year, int month, int day);
// The year of the Japanese era on that date: Reiwa from 1 May 2019, Heisei from 8 January 1989, Showa
// before.
int tvJapaneseEraYear(int year, int month, int day);
