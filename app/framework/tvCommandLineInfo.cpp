/*
 * Reads the command line in two ways and runs the batch job. tvMarkArguments first sorts the raw
 * arguments into options and values, and either reader takes that marked list through Parse. The
 * gap reader stores the texts for lookup by name. The batch reader is a small state machine: an
 * option sets m_pending, and the values after it are stored according to that state. RunBatch
 * comes after parsing and stops at the first stage that fails, returning that stage's status.
 */
#include "tvCommandLineInfo.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvExportResults.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvNumberText.h"
#include "tvPanelInterfaces.h"
#include "tvPathParts.h"
#include "tvSelectMethodDlg.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The table decides whether an argument starting with '/' is an option. A name after '-' is taken
// as an option even if it is not listed here. Entries must be lower case, because only the name
// being looked up is lowered.
const char* const kKnownOptions[] = {
    "tool",      "res",           "input",          "sag",           "step",       "batch",
    "xyplane",   "yzplane",       "xzplane",        "faceselection", "threepoint", "uniform",
    "export",    "edgethickness", "gapcmd",         "ref",           "com",        "nomenubar",
    "notoolbar", "nostatusbar",   "nomodaldialogs", "nohotkeys",     "title",
};
// The count of characters read must equal the whole length, so "-12.5" passes but "-2dray" does
// not.
bool IsWholeNumber(const std::string& text) {
    double v = 0.0;
    return tvReadLeadingNumber(text, &v) == text.size();
}

// The command the option "uniform" sends to the extra panel.
constexpr int kCmdUniform = 32814;
} // namespace

bool tvIsKnownOption(const std::string& name) {
    const std::string lower = Lower(name);
    return std::any_of(std::begin(kKnownOptions), std::end(kKnownOptions),
                       [&](const char* known) { return lower == known; });
}

// "-res" becomes the option "res", "/batch" becomes "batch", while "/home/a.stl" and "-12.5" stay
// values with their first character kept. A lone "-" or "/" is also a value, since an option needs
// at least one character after the mark.
std::vector<tvCommandArg> tvMarkArguments(const std::vector<std::string>& args) {
    std::vector<tvCommandArg> marked;
    for (const std::string& a : args) {
        if (a.size() > 1 && a[0] == '-' && !IsWholeNumber(a))
            marked.push_back({a.substr(1), true});
        else if (a.size() > 1 && a[0] == '/' && tvIsKnownOption(a.substr(1)))
            marked.push_back({a.substr(1), true});
        else
            marked.push_back({a, false});
    }
    return marked;
}

// The stored texts no longer tell options from values, so a value spelled like the name matches as
// well.
bool tvGapCommandLineData::HasFlag(const std::string& name) const {
    const std::string lower = Lower(name);
    return std::any_of(m_texts.begin(), m_texts.end(),
                       [&](const std::string& t) { return Lower(t) == lower; });
}

std::string tvGapCommandLineData::GetValue(const std::string& name) const {
    const std::string lower = Lower(name);
    // Writing i + 1 < size() rather than i < size() - 1 matters for an empty list, where the
    // unsigned subtraction would wrap round. The last argument is never matched, as nothing
    // follows it.
    for (size_t i = 0; i + 1 < m_texts.size(); ++i)
        if (Lower(m_texts[i]) == lower) return m_texts[i + 1];
    return {};
}

bool tvGapCommandLineData::GetTitle(std::string& out) const {
    if (!HasFlag("title")) return false;
    out = GetValue("title");
    return true;
}

// The first value becomes the file name even when it follows an option: "-ref a.stl b.stl" gives
// a.stl.
void tvGapCommandLineInfo::ParseParam(const std::string& text, bool isOption, bool) {
    m_texts.push_back(text);
    if (!isOption && m_fileName.empty()) m_fileName = text;
}

void tvGapCommandLineInfo::Parse(const std::vector<tvCommandArg>& args) {
    for (size_t i = 0; i < args.size(); ++i)
        ParseParam(args[i].text, args[i].isOption, i + 1 == args.size());
}

std::unique_ptr<tvGapCommandLineData> tvGapCommandLineInfo::GetData() const {
    return std::make_unique<tvGapCommandLineData>(m_texts);
}

void tvCommandLineInfo::ParseParam(const std::string& text, bool isOption, bool) {
    if (isOption)
        ParseFlag(text);
    else
        ParseValue(text);
}

void tvCommandLineInfo::Parse(const std::vector<tvCommandArg>& args) {
    for (size_t i = 0; i < args.size(); ++i)
        ParseParam(args[i].text, args[i].isOption, i + 1 == args.size());
}

// Options that take a value set m_pending; "batch" and "uniform" take none and leave it as it was.
// An unrecognised name resets it, so a value after that name is reported as an error.
void tvCommandLineInfo::ParseFlag(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "tool")
        m_pending = Pending::Tool;
    else if (n == "res")
        m_pending = Pending::Resolution;
    else if (n == "input")
        m_pending = Pending::Input;
    else if (n == "sag")
        m_pending = Pending::Sag;
    else if (n == "step")
        m_pending = Pending::Step;
    else if (n == "batch")
        m_settings->batch = true;
    else if (n == "xyplane")
        m_planeKind = 1, m_pending = Pending::PlanePoint;
    else if (n == "yzplane")
        m_planeKind = 2, m_pending = Pending::PlanePoint;
    else if (n == "xzplane")
        m_planeKind = 3, m_pending = Pending::PlanePoint;
    else if (n == "faceselection")
        m_planeKind = 4, m_pending = Pending::PlanePoint;
    else if (n == "threepoint")
        m_planeKind = 6, m_pending = Pending::PlanePoint;
    else if (n == "uniform")
        m_uniform = true;
    else if (n == "export")
        m_pending = Pending::Export;
    else if (n == "edgethickness")
        m_pending = Pending::EdgeThickness;
    else
        m_pending = Pending::None;
}

// m_pending is not cleared after a value, which lets "threepoint" collect three points in a row.
// For single-value options a further value replaces the earlier one: "-res 0.5 0.7" ends with 0.7.
void tvCommandLineInfo::ParseValue(const std::string& value) {
    switch (m_pending) {
    case Pending::None:
        // The message alone is enough to stop the job, since RunBatch refuses to start with any
        // error text.
        m_errorText += "bad arg option\n";
        break;
    case Pending::Tool: {
        m_settings->toolName = value;
        static const char* const kTools[] = {"tcray", "tcsphere", "2dray", "2dsphere", "3d"};
        const std::string lower = Lower(value);
        bool known = false;
        for (int i = 0; i < 5; ++i)
            if (lower == kTools[i]) m_toolCode = i + 1, known = true;
        if (!known) m_errorText += "bad tool name\n";
        break;
    }
    case Pending::Resolution:
        m_resolution = tvTextToDouble(value);
        break;
    case Pending::PlanePoint: {
        // Kinds 1 to 4 take one point, three points fill the first free one of three.
        const int slots = m_planeKind == 6 ? 3 : 1;
        // Each value fills one free slot and then leaves the loop; once the slots are full,
        // further points are ignored.
        for (int i = 0; i < slots; ++i) {
            if (m_settings->pointSet[i]) continue;
            float p[3];
            // The first character is dropped, so "(1,2,3)" is parsed from "1,2,3)". The test for
            // empty is needed because substr(1) throws on an empty string.
            ParsePoint(value.empty() ? value : value.substr(1), p);
            m_settings->points[i] = hvpexVec3(p[0], p[1], p[2]);
            m_settings->pointSet[i] = true;
            break;
        }
        break;
    }
    case Pending::Input:
        m_inputFile = value;
        break;
    case Pending::Sag:
        m_sag = tvTextToDouble(value);
        break;
    case Pending::Step:
        m_step = tvTextToDouble(value);
        break;
    case Pending::Export:
        m_exportFile = value;
        m_settings->exportPath = value;
        break;
    case Pending::EdgeThickness:
        m_edgeText = value;
        m_edgeFlag = 1;
        break;
    }
}

// Goes through the text field by field. For "1,2" the second field finds no comma and sets start
// to 4, past the length of 3, so the third field is skipped and z stays 0.
void tvCommandLineInfo::ParsePoint(const std::string& text, float out[3]) {
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        double v = 0.0;
        // start equal to the length is still allowed: it is the empty field after a trailing
        // comma.
        if (start <= text.size()) {
            const size_t comma = text.find(',', start);
            const size_t end = comma == std::string::npos ? text.size() : comma;
            tvReadLeadingNumber(text.substr(start, end - start), &v);
            start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        }
        out[i] = static_cast<float>(v);
    }
}

// No check returns early, so the user sees all the messages in one run. The tool code starts at 1,
// so a plane option without "tool" fails the first check.
bool tvCommandLineInfo::Validate() {
    bool ok = true;
    if ((m_toolCode == 1 || m_toolCode == 2) && m_planeKind != 0) {
        m_errorText += "Plane definition should be used with either 2dray or 2dsphere or 3d tool";
        ok = false;
    }
    if (m_uniform && m_toolCode != 1 && m_toolCode != 2) {
        m_errorText += "Uniform option should be used with tcray or tcsphere only\n";
        ok = false;
    }
    const std::string ext = tvGetFileExtension(m_inputFile);
    if (ext != "tv" && ext != "stl") {
        m_errorText += "bad input file type\n";
        ok = false;
    }
    if (!m_exportFile.empty() && tvGetFileExtension(m_exportFile) != "tvx") {
        m_errorText += "bad export file type\n";
        ok = false;
    }
    return ok;
}

int tvCommandLineInfo::RunBatch(CNativeTVApp& app) {
    // Validate does not look at errors left by parsing, so the error text is tested as well.
    if (!Validate() || !m_errorText.empty()) {
        std::cout << m_errorText << std::flush;
        return tvBatchBadCommandLine;
    }
    if (!app.OpenDocumentFile(m_inputFile)) return tvBatchCannotOpen;

    if (m_toolCode == 1 || m_toolCode == 2) {
        qmMetaTool* tool = app.FindTool("Thickness Checker");
        if (tool) {
            qmMetaDoc* doc = tool->GetActiveDoc();
            // The method has to be in the dialog before the run command below is executed. Edge
            // settings are passed on for the sphere method only.
            if (tvSelectMethodDlg* dialog = doc ? doc->GetMethodDialog() : nullptr) {
                if (m_toolCode == 1) {
                    dialog->m_method = static_cast<int>(tvMethod::Ray);
                } else {
                    dialog->m_method = static_cast<int>(tvMethod::Sphere);
                    dialog->m_ignoreEdges = m_edgeFlag;
                    dialog->m_thresholdText = m_edgeText;
                }
            }
            app.GetCommands().Execute(tvCmdThicknessCheckerRun);
            // The uniform command is sent after the run command, and only if the document has an
            // extra panel.
            if (m_uniform && doc)
                if (tvICommandTarget* extra = doc->GetExtraPanel()) extra->OnCommand(kCmdUniform);
        }
    } else {
        if (m_toolCode == 3 || m_toolCode == 4) {
            qmMetaTool* tool = app.FindTool("Section 2D");
            qmMetaDoc* doc = tool ? tool->GetActiveDoc() : nullptr;
            if (tvSelectMethodDlg* dialog = doc ? doc->GetMethodDialog() : nullptr)
                dialog->m_method = static_cast<int>(m_toolCode == 3 ? tvMethod::Ray : tvMethod::Sphere);
            app.GetCommands().Execute(tvCmdSection2D);
        } else {
            app.GetCommands().Execute(tvCmdSection3DMenu);
        }
        // The current tool is asked for after the section command, because the plane panel wanted
        // here belongs to the tool that is current by then.
        qmMetaTool* current = app.GetCurrentTool();
        qmMetaDoc* doc = current ? current->GetActiveDoc() : nullptr;
        if (tvIPanelDlgSectionPlane* panel = doc ? doc->GetSectionPlanePanel() : nullptr) {
            // Indexed by m_planeKind: "xzplane" is 3 and picks tvCmdPlaneXZ, "threepoint" is 6 and
            // picks the last entry. Kind 0 means no plane option was given; ParseFlag never sets
            // 5, so that entry only fills the gap.
            static const int kPlaneCommands[] = {
                0, tvCmdPlaneXY, tvCmdPlaneYZ, tvCmdPlaneXZ, tvCmdPlaneFace, 0, tvCmdPlaneThreePoints};
            panel->SelectPlaneKind(kPlaneCommands[m_planeKind]);
            panel->Calculate();
        }
    }

    qmMetaTool* current = app.GetCurrentTool();
    qmMetaDoc* doc = current ? current->GetActiveDoc() : nullptr;
    // A missing tool, document or result ends here, which also covers the null cases passed over
    // in the branches above.
    if (!doc || !doc->HasResults()) return tvBatchAnalysisFailed;
    double min = 0.0, max = 0.0;
    doc->GetRange(min, max);
    // The tool documents answer their computation time in whole seconds as their result count.
    std::cout << current->Name() << ": thickness " << tvFixedText(min, 4) << " to " << tvFixedText(max, 4)
              << ", average " << tvFixedText(doc->GetAverage(), 4) << ", time " << doc->GetResultCount()
              << " s\n"
              << std::flush;
    if (m_exportFile.empty()) return tvBatchOk;
    m_settings->exportPath = m_exportFile;
    if (!tvExportResults(app, m_exportFile)) return tvBatchExportFailed;
    std::cout << "Results exported to " << m_exportFile << "\n" << std::flush;
    return tvBatchOk;
}
