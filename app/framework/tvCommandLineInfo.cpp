#include "tvCommandLineInfo.h"

#include "tvNumberText.h"

#include <algorithm>
#include <cctype>

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const char* const kKnownOptions[] = {
    "tool",      "res",           "input",          "sag",           "step",       "batch",
    "xyplane",   "yzplane",       "xzplane",        "faceselection", "threepoint", "uniform",
    "export",    "edgethickness", "gapcmd",         "ref",           "com",        "nomenubar",
    "notoolbar", "nostatusbar",   "nomodaldialogs", "nohotkeys",     "title",
};
} // namespace

bool tvIsKnownOption(const std::string& name) {
    const std::string lower = Lower(name);
    return std::any_of(std::begin(kKnownOptions), std::end(kKnownOptions),
                       [&](const char* known) { return lower == known; });
}

std::vector<tvCommandArg> tvMarkArguments(const std::vector<std::string>& args) {
    std::vector<tvCommandArg> marked;
    for (const std::string& a : args) {
        if (a.size() > 1 && a[0] == '-')
            marked.push_back({a.substr(1), true});
        else if (a.size() > 1 && a[0] == '/' && tvIsKnownOption(a.substr(1)))
            marked.push_back({a.substr(1), true});
        else
            marked.push_back({a, false});
    }
    return marked;
}

bool tvGapCommandLineData::HasFlag(const std::string& name) const {
    const std::string lower = Lower(name);
    return std::any_of(m_texts.begin(), m_texts.end(),
                       [&](const std::string& t) { return Lower(t) == lower; });
}

std::string tvGapCommandLineData::GetValue(const std::string& name) const {
    const std::string lower = Lower(name);
    for (size_t i = 0; i + 1 < m_texts.size(); ++i)
        if (Lower(m_texts[i]) == lower) return m_texts[i + 1];
    return {};
}

bool tvGapCommandLineData::GetTitle(std::string& out) const {
    if (!HasFlag("title")) return false;
    out = GetValue("title");
    return true;
}

void tvGapCommandLineInfo::ParseParam(const std::string& text, bool isOption, bool) {
    // Arguments beyond the kept ones are still looked at for the file to open.
    if (static_cast<int>(m_texts.size()) < kMaxArgs) m_texts.push_back(text);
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

void tvCommandLineInfo::ParseValue(const std::string& value) {
    switch (m_pending) {
    case Pending::None:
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
    case Pending::PlanePoint:
        // The plane points belong to the batch job's section run, which is not part of this program yet.
        break;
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
