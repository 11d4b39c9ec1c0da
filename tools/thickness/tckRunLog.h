#pragma once
// The run record of the thickness checker: one block per run appended to "<document path>.tcklog",
// opened with the date, the version and the part, given the method line, and closed with the session
// time and the result's range and average. Without the file every line is dropped and the run goes on.

#include <cstdio>
#include <ctime>
#include <string>

struct tckRunSummary {
    double min = -1.0;
    double max = -1.0;
    double average = 0.0;
    int decimals = 2;
    std::string unit;
};

class tckRunLog {
public:
    // Appends to "<documentPath>.tcklog" and writes the block's head.
    explicit tckRunLog(const std::string& documentPath);
    // Closes without a summary when Close was not called.
    ~tckRunLog();
    tckRunLog(const tckRunLog&) = delete;
    tckRunLog& operator=(const tckRunLog&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    // By operation code: 0 one ray, 1 five rays, 2 inscribed sphere; nothing for others.
    void WriteMethod(int operationCode);
    // A printf format with its values, written as it is.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The session time and the summary, the closing dashes; the file is closed.
    void Close(const tckRunSummary& summary);

    static std::string PathFor(const std::string& documentPath) { return documentPath + ".tcklog"; }

private:
    std::FILE* m_file = nullptr;
    std::time_t m_start = 0;
};
