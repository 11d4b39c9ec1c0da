#pragma once

#include <string>
#include <vector>

// The command line of tvbatch: what to analyse, how to tessellate it, which tool the standalone program
// runs and where it exports. Parse prints every message to the console, as the program shows them.
class HVNTVRBatchJob {
public:
    // Reads the arguments after the program name; false (after its messages) when the run must not start.
    // Every argument is examined, and an option that lacks its value is an error.
    bool Parse(const std::vector<std::string>& args);
    // The option text handed to the standalone program; the quoted geometry file follows it.
    std::string BuildOptions() const;
    static void PrintHelp();

    std::vector<std::string> bodyNames;
    std::string partPath;
    std::string tool;
    std::string planeOption; // as typed, without the "-"
    std::string exportPath;
    std::string points[3];
    unsigned char resolutionMode = 1;
    double resolution = 50.0;
    double step = 0.0;
    double sag = 0.0;

private:
    bool ParseOption(const std::vector<std::string>& args, size_t& i);
    bool CheckJob();
};

// A number that uses the whole text, read independently of the locale.
bool HVNTVRReadBatchNumber(const std::string& text, double& out);
// Three numbers separated by commas (empty fields skipped), each using its whole field.
bool HVNTVRIsBatchPoint(const std::string& text);
