#pragma once
// The program's two readings of its command line: the gap-mode reading keeps every argument as text
// for later questions by name and names the file to open; the batch reading fills the batch settings.
// "-name" is always an option; "/name" only when name is a known option, so absolute paths stay values;
// an argument that reads whole as a number ("-12.5") is a value.

#include "hvpexVec3.h"

#include <memory>
#include <string>
#include <vector>

class CNativeTVApp;

// Exit statuses of the batch job.
enum tvBatchStatus : int {
    tvBatchOk = 0,
    tvBatchBadCommandLine = 1,
    tvBatchCannotOpen = 2,
    tvBatchAnalysisFailed = 3,
    tvBatchExportFailed = 4,
};

struct tvCommandArg {
    std::string text; // an option without its first character
    bool isOption = false;
};

bool tvIsKnownOption(const std::string& name);
std::vector<tvCommandArg> tvMarkArguments(const std::vector<std::string>& args);

// What the batch reading leaves for the rest of the program.
struct tvBatchSettings {
    std::string toolName = "tcray"; // as typed, also when it names no tool
    bool batch = false;
    std::string exportPath;
    hvpexVec3 points[3];
    bool pointSet[3] = {false, false, false};
};

// Every argument as text; options by name without regard to case.
class tvGapCommandLineData {
public:
    explicit tvGapCommandLineData(std::vector<std::string> texts) : m_texts(std::move(texts)) {}

    bool HasFlag(const std::string& name) const;
    // The text after the first one equal to name; empty when name is absent or only the last argument.
    std::string GetValue(const std::string& name) const;
    int Count() const { return static_cast<int>(m_texts.size()); }

    bool IsGapCommand() const { return HasFlag("gapcmd"); }
    std::string GetReferenceFile() const { return GetValue("ref"); }
    std::string GetCompareFile() const { return GetValue("com"); }
    bool IsNoMenuBar() const { return HasFlag("nomenubar"); }
    bool IsNoToolBar() const { return HasFlag("notoolbar"); }
    bool IsNoStatusBar() const { return HasFlag("nostatusbar"); }
    bool IsNoModalDialogs() const { return HasFlag("nomodaldialogs"); }
    bool IsNoHotKeys() const { return HasFlag("nohotkeys"); }
    // False (out untouched) without the option "title".
    bool GetTitle(std::string& out) const;

private:
    std::vector<std::string> m_texts;
};

class tvGapCommandLineInfo {
public:
    void ParseParam(const std::string& text, bool isOption, bool isLast);
    void Parse(const std::vector<tvCommandArg>& args);
    std::unique_ptr<tvGapCommandLineData> GetData() const;
    // The first argument that is not an option; empty when there is none.
    const std::string& FileName() const { return m_fileName; }

private:
    std::vector<std::string> m_texts;
    std::string m_fileName;
};

class tvCommandLineInfo {
public:
    explicit tvCommandLineInfo(tvBatchSettings* settings) : m_settings(settings) {}

    void ParseParam(const std::string& text, bool isOption, bool isLast);
    void Parse(const std::vector<tvCommandArg>& args);
    void ParseFlag(const std::string& name);
    void ParseValue(const std::string& value);
    // "x,y,z"; a number that is missing reads as 0.
    static void ParsePoint(const std::string& text, float out[3]);
    // All four checks, each failure appending its message; false when any failed.
    bool Validate();
    // The batch job: the checks, the opening, the analysis, the export. The program's exit status:
    // 0 all done, 1 bad command line, 2 the model could not be opened, 3 the analysis failed or gave no
    // results, 4 the export failed.
    int RunBatch(CNativeTVApp& app);

    int ToolCode() const { return m_toolCode; }
    const std::string& InputFile() const { return m_inputFile; }
    const std::string& ExportFile() const { return m_exportFile; }
    const std::string& ErrorText() const { return m_errorText; }
    bool IsUniform() const { return m_uniform; }
    int PlaneKind() const { return m_planeKind; }
    const std::string& EdgeText() const { return m_edgeText; }
    int EdgeFlag() const { return m_edgeFlag; }
    double Resolution() const { return m_resolution; }
    double Sag() const { return m_sag; }
    double Step() const { return m_step; }

private:
    enum class Pending { None, Tool, Resolution, PlanePoint, Input, Sag, Step, Export, EdgeThickness };

    tvBatchSettings* m_settings; // not owned
    int m_planeKind = 0;
    int m_toolCode = 1;
    Pending m_pending = Pending::None;
    std::string m_inputFile;
    std::string m_exportFile;
    std::string m_errorText;
    std::string m_edgeText;
    double m_resolution = 0.0;
    double m_sag = 0.1;
    double m_step = 0.0;
    int m_edgeFlag = 0;
    bool m_uniform = false;
};
