/*
 * Turns the words of a command line into a checked job, and the job into the option text for the
 * standalone program. Parse walks the words, and ParseOption takes one option with its values,
 * moving the shared index past them. CheckJob judges the result once every word is read, because
 * the options may come in any order. The first bad word ends the walk, whereas CheckJob goes on to
 * report each rule that fails. Fields are not reset between calls, so one job object serves one
 * command line, and BuildOptions is meant for a job that Parse accepted.
 */
#include "HVNTVRBatchJob.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The text goes through "%s", so that a percent sign in a user's path is printed and not read as a
// format.
void Line(const std::string& text) {
    std::printf("%s\n", text.c_str());
}

// Names are padded to 16 columns; the longest, "-faceselection", has 14 characters and so keeps
// two blanks before its text.
void Option(const char* name, const char* text) {
    std::printf("%-16s%s\n", name, text);
}

// Works on a copy, so the caller keeps the spelling as typed. The cast to unsigned char is needed
// because tolower is undefined for negative values, which plain char can give for non-ASCII
// letters.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// These tools cut the part and so need a plane option; CheckJob relies on this. The name must
// already be in lower case.
bool IsSectionTool(const std::string& lowerTool) {
    return lowerTool == "2dray" || lowerTool == "2dsphere" || lowerTool == "3d";
}

// Longest point text the check looks at.
constexpr size_t kMaxPointText = 255;

} // namespace

bool HVNTVRReadBatchNumber(const std::string& text, double& out) {
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    double value = 0.0;
    auto r = std::from_chars(begin, end, value);
    // "6x" stops the reader at the x and fails the test against the end; "1e999" fails as out of
    // range; "inf" and "nan" are read but are not finite. On failure out keeps its old value.
    if (r.ec != std::errc() || r.ptr != end || text.empty() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool HVNTVRIsBatchPoint(const std::string& text) {
    const std::string copy = text.substr(0, kMaxPointText);
    int numbers = 0;
    size_t from = 0;
    // The bound is inclusive because a text that ends in a comma still has one last, empty field.
    // After the last field from is size + 1, which ends the loop.
    while (from <= copy.size()) {
        size_t comma = copy.find(',', from);
        if (comma == std::string::npos) comma = copy.size();
        const std::string field = copy.substr(from, comma - from);
        from = comma + 1;
        if (field.empty()) continue;
        double value = 0.0;
        if (!HVNTVRReadBatchNumber(field, value)) return false;
        ++numbers;
    }
    // "0,,1,0" counts 0, 1 and 0 and passes; "1,2" counts two and fails.
    return numbers == 3;
}

void HVNTVRBatchJob::PrintHelp() {
    Line("");
    Line("********************************************************");
    Line("********************** Help Menu ***********************");
    Line("********************************************************");
    Line("");
    Option("OPTION", "PARAMETERS");
    Line("");
    Option("-help", "<no parameter>");
    Option("-env", "Batch environment variable");
    Option("-part", "Full path of the Part File");
    Option("-res", "Resolution Value (between 1 and 100)");
    Option("-step", "Step Value");
    Option("-sag", "Sag Value (between 0.01 and 1)");
    Line("");
    Option("-tool", "Tool Name e.g. tcray/tcsphere/2dray/2dsphere/3d");
    Option("-export", "Full path of the tvx File to be created");
    Option("-xyplane", "<no parameter>");
    Option("-yzplane", "<no parameter>");
    Option("-xzplane", "<no parameter>");
    Option("-faceselection", "Point Coordinates x,y,z");
    Option("-threepoint", "Three Point Coordinates x1,y1,z1 x2,y2,z2 x3,y3,z3");
    Line("");
    Line(" Examples: \t");
    Line(" 1. tvbatch.exe -env EnvTavrin -part \"D:\\Parts\\Cube.CATPart\" -res 65 -tool tcsphere -export "
         "\"D:\\Export\\Cube.tvx\"");
    Line(" 2. tvbatch.exe -env EnvTavrin -part \"D:\\Parts\\Cylinder.CATPart\" -tool 2dray -xyplane -export "
         "\"D:\\Export\\Cylinder.tvx\"");
    Line("********************************************************");
}

bool HVNTVRBatchJob::Parse(const std::vector<std::string>& args) {
    if (args.empty()) {
        PrintHelp();
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        // Values are consumed by ParseOption, so a word met here must be an option.
        if (args[i].empty() || args[i][0] != '-') {
            Line("Error: Invalid arguements passed. Please refer the help below.");
            PrintHelp();
            return false;
        }
        // The index is passed by reference and comes back on the last word used. For "-res 65
        // -tool 2dray" it goes from 0 to 1, and the loop then steps to 2, the next option.
        if (!ParseOption(args, i)) return false;
    }
    return CheckJob();
}

bool HVNTVRBatchJob::ParseOption(const std::vector<std::string>& args, size_t& i) {
    // The typed spelling is kept for messages and for the plane option; the lower-case one is used
    // for comparing.
    const std::string typed = args[i].substr(1);
    const std::string name = Lower(typed);
    const bool hasValue = i + 1 < args.size();
    auto missing = [&] {
        Line("Error: Missing value of option : " + typed);
        return false;
    };
    if (name == "help") {
        // Asking for help also returns false, so no run starts.
        PrintHelp();
        return false;
    }
    if (name == "env" || name == "part" || name == "tool" || name == "export" || name == "res" ||
        name == "step" || name == "sag") {
        if (!hasValue) return missing();
        // The next word is taken whatever it looks like, so a negative number reaches the number
        // check instead of passing for an option.
        const std::string& value = args[++i];
        if (name == "part") partPath = value;
        if (name == "tool") {
            const std::string t = Lower(value);
            if (t != "tcray" && t != "tcsphere" && !IsSectionTool(t)) {
                Line("Error: Invalid Tavrin tool name : " + value);
                return false;
            }
            tool = value;
        }
        if (name == "export") {
            // Without a dot the whole value counts as the extension. The comparison is
            // case-sensitive, so "TVX" is refused. An extension under three characters, as in
            // "x.tv", stores nothing, and CheckJob then reports the export as not given.
            const size_t dot = value.rfind('.');
            const std::string ext = dot == std::string::npos ? value : value.substr(dot + 1);
            if (ext.size() >= 3) {
                if (ext != "tvx") {
                    Line("Error: Invalid Tavrin Export file name: " + value);
                    return false;
                }
                exportPath = value;
            }
        }
        double number = 0.0;
        if (name == "res" || name == "step" || name == "sag") {
            if (!HVNTVRReadBatchNumber(value, number)) {
                Line(std::string("Error: Invalid ") + (name == "res" ? "resolution" : name) +
                     " value: " + value);
                return false;
            }
            (name == "res" ? resolution : name == "step" ? step : sag) = number;
            // The last of the three options decides how the sag is found. After -step alone the
            // sag is still 0.0, which CheckJob refuses.
            resolutionMode = name == "res" ? 1 : 0;
        }
        return true;
    }
    if (name == "body" || name == "bodies") {
        // Names from several -body options add up, so the old count shows whether this one brought
        // any. An empty word counts as a name, and a word starting with "-" ends the list.
        size_t before = bodyNames.size();
        while (i + 1 < args.size() && (args[i + 1].empty() || args[i + 1][0] != '-'))
            bodyNames.push_back(args[++i]);
        return bodyNames.size() > before ? true : missing();
    }
    if (name == "xyplane" || name == "yzplane" || name == "xzplane" || name == "faceselection" ||
        name == "threepoint") {
        planeOption = typed;
        // A point may begin with "-" (a negative coordinate): the next arguments are taken as they come;
        // points still missing are reported by the checks after the parse.
        const size_t count = name == "faceselection" ? 1 : name == "threepoint" ? 3 : 0;
        // A standard plane takes no points. The loop also stops at the end of the line, so
        // "-threepoint 0,0,0 1,0,0" fills two points and leaves the third empty for CheckJob to
        // find.
        for (size_t k = 0; k < count && i + 1 < args.size(); ++k) {
            const std::string& point = args[++i];
            if (!HVNTVRIsBatchPoint(point)) {
                Line("Error: Invalid Point on Plane : " + point);
                return false;
            }
            points[k] = point;
        }
        return true;
    }
    Line("Error: Invalid option : " + typed);
    return false;
}

bool HVNTVRBatchJob::CheckJob() {
    // Failures are collected rather than returned at once, so that the user sees them together.
    bool ok = true;
    if (partPath.empty()) {
        Line("Error: Please specify the full location path and name of the part file in the arguement list");
        PrintHelp();
        ok = false;
    }
    if (resolutionMode) {
        if (resolution < 0.0 || resolution > 100.0) {
            Line("Error: Resolution value should be between 0 and 100");
            ok = false;
        }
        // The sag falls by a factor of ten for every 50 of resolution: 0 gives 1, 50 gives 0.1, 65
        // gives about 0.05 and 100 gives 0.01. The scale thus spans the range allowed for a sag
        // given directly.
        sag = std::pow(10.0, -2.0 * resolution / 100.0);
    } else if (sag < 0.01 || sag > 1.0) {
        Line("Error: Sag value should be between 0.01 mm and 1 mm");
        ok = false;
    }
    // For the other tools a plane is neither required nor checked here.
    if (IsSectionTool(Lower(tool))) {
        const std::string plane = Lower(planeOption);
        if (plane.empty()) {
            Line("Error: Please define the section plane");
            ok = false;
        } else if (plane == "faceselection" && points[0].empty()) {
            Line("Error: Please define a Point for plane option - faceselection");
            ok = false;
        } else if (plane == "threepoint" && (points[0].empty() || points[1].empty() || points[2].empty())) {
            Line("Error: Please define all Three Points for plane option - threepoint");
            ok = false;
        }
    }
    if (exportPath.empty()) {
        Line("Error: Please specify full location path and name of the Export File: *.tvx");
        ok = false;
    }
    return ok;
}

// Resolution, step and sag are absent from this text because they belong to the tessellation,
// which happens before the program starts.
std::string HVNTVRBatchJob::BuildOptions() const {
    std::string out = "-batch";
    if (!tool.empty()) out += " -tool " + tool;
    if (!planeOption.empty()) {
        // Each point is quoted and led by "#", so "-1,0,0" goes out as "#-1,0,0" and does not
        // begin with a dash.
        out += " -" + planeOption;
        for (const std::string& p : points)
            if (!p.empty()) out += " \"#" + p + "\"";
    }
    if (!exportPath.empty()) out += " -export \"" + exportPath + "\"";
    // The trailing blank is part of the contract: the geometry file is appended straight after it.
    out += " -input ";
    return out;
}
