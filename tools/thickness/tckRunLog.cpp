/*
 * Builds one run's text block in a file opened for appending, so blocks of earlier runs stay in
 * place. The constructor takes the start time and writes the head, and Close turns that time into
 * the session length. A null m_file is the state shared by the writing methods: they return at
 * once whether the open failed or Close has already run.
 */
#include "tckRunLog.h"

#include <cstdarg>

namespace {
constexpr const char* kVersion = "2.4 SP4";
constexpr const char* kBuild = "4527";
constexpr const char* kRule = "\n--------------------\n";
} // namespace

tckRunLog::tckRunLog(const std::string& documentPath) {
    m_file = std::fopen(PathFor(documentPath).c_str(), "a");
    m_start = std::time(nullptr);
    if (!m_file) return;
    std::fputs(kRule, m_file);
    std::tm local{};
    // When the time cannot be converted, the date is written as zeros and the time as -1.
    // Otherwise tm_mon 4 and tm_year 124 give month 5 and year 2024.
    const bool known = localtime_r(&m_start, &local) != nullptr;
    const int month = known ? local.tm_mon + 1 : 0;
    const int day = known ? local.tm_mday : 0;
    const int year = known ? local.tm_year + 1900 : 0;
    std::fprintf(m_file, "Date (mm/dd/yyyy): %d / %d / %d \n", month, day, year);
    std::fprintf(m_file, "Time: %d : %d : %d \n", known ? local.tm_hour : -1, known ? local.tm_min : -1,
                 known ? local.tm_sec : -1);
    std::fprintf(m_file, "Tavrin Version: %s\n", kVersion);
    std::fprintf(m_file, "Build Number: %s\n", kBuild);
    std::fputs("\n", m_file);
    std::fprintf(m_file, "Part Name: %s \n", documentPath.c_str());
}

tckRunLog::~tckRunLog() {
    if (m_file) std::fclose(m_file);
}

void tckRunLog::WriteMethod(int operationCode) {
    switch (operationCode) {
    case 0:
        Printf("Method : Ray-Method\n");
        break;
    case 1:
        Printf("Method : Multi-Ray\n");
        break;
    case 2:
        Printf("Method: Sphere-Method\n");
        break;
    default:
        break;
    }
}

void tckRunLog::Printf(const char* format, ...) {
    if (!m_file) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(m_file, format, args);
    va_end(args);
}

void tckRunLog::Close(const tckRunSummary& s) {
    if (!m_file) return;
    Printf("Session Time (secs): %d\n", static_cast<int>(std::time(nullptr) - m_start));
    // The star takes its precision from s.decimals, so 1.5 with 2 decimals is written as 1.50.
    Printf("Minimum thickness = %0.*f %s\n", s.decimals, s.min, s.unit.c_str());
    Printf("Maximum thickness = %0.*f %s\n", s.decimals, s.max, s.unit.c_str());
    Printf("Average thickness = %0.*f %s\n", s.decimals, s.average, s.unit.c_str());
    std::fputs(kRule, m_file);
    std::fclose(m_file);
    // Cleared so that the destructor does not close the file a second time.
    m_file = nullptr;
}
