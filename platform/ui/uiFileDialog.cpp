/*
 * Sends file dialog requests to one replaceable process-wide runner, and translates bar-separated
 * filter strings into Qt's form. The translation splits the string at the bars, takes the parts in
 * pairs of text and pattern, and rebuilds each pair with its patterns in brackets.
 */
#include "uiFileDialog.h"

namespace {
std::unique_ptr<uiFileDialogRunner>& Runner() {
    static std::unique_ptr<uiFileDialogRunner> runner = std::make_unique<uiBatchFileDialogRunner>();
    return runner;
}

// Empty parts between bars are kept so that texts and patterns stay paired; only an empty tail is
// dropped. "a|b||" gives "a", "b" and "".
std::vector<std::string> SplitBars(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    size_t e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
} // namespace

std::optional<uiFileDialogResult> uiScriptedFileDialogRunner::Run(const uiFileDialogRequest& request) {
    m_requests.push_back(request);
    if (m_answers.empty()) return std::nullopt;
    std::optional<uiFileDialogResult> a = std::move(m_answers.front());
    m_answers.pop_front();
    return a;
}

std::unique_ptr<uiFileDialogRunner> uiSetFileDialogRunner(std::unique_ptr<uiFileDialogRunner> runner) {
    // Replaced before the swap, so uiRunFileDialog always finds a runner.
    if (!runner) runner = std::make_unique<uiBatchFileDialogRunner>();
    std::swap(runner, Runner());
    return runner;
}

std::optional<uiFileDialogResult> uiRunFileDialog(const uiFileDialogRequest& request) {
    return Runner()->Run(request);
}

// "Model (*.tv)|*.tv|All Files (*.*)|*.*||" becomes "Model (*.tv);;All Files (*)".
std::string uiQtFilter(const std::string& filter) {
    std::vector<std::string> parts = SplitBars(filter);
    std::string out;
    // Stops at the last full pair, so the empty part left by a closing double bar is ignored.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string text = Trim(parts[i]);
        std::string patterns = Trim(parts[i + 1]);
        if (text.empty() && patterns.empty()) continue;
        // Qt takes the patterns from the last bracket of the text, so that bracket is rewritten.
        if (size_t open = text.rfind('('); open != std::string::npos && text.back() == ')')
            text = Trim(text.substr(0, open));
        std::string qtPatterns;
        size_t pos = 0;
        // pos may equal the size, after a closing semicolon or for empty patterns; substr then
        // yields an empty piece, which is skipped.
        while (pos <= patterns.size()) {
            size_t semi = patterns.find(';', pos);
            std::string p =
                Trim(patterns.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos));
            if (!p.empty()) {
                if (!qtPatterns.empty()) qtPatterns += ' ';
                qtPatterns += p == "*.*" ? "*" : p;
            }
            if (semi == std::string::npos) break;
            pos = semi + 1;
        }
        if (!out.empty()) out += ";;";
        out += text + " (" + qtPatterns + ")";
    }
    return out;
}
