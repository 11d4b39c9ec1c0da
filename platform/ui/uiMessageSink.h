#pragma once
// Stands in for the program's message boxes: every message goes through one process-wide sink by its
// string id. The window sink shows a dialog, the batch sink writes the text to stderr and takes the
// default answer (an unattended run never waits), and tests script the answers.

#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

enum class uiButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class uiIcon { None, Information, Warning, Error, Question };
enum class uiAnswer { Ok, Cancel, Yes, No, Retry };

struct uiMessage {
    int id = 0;       // string id of the message (0 for a text that has none, such as a system error)
    std::string text; // the text shown
    uiButtons buttons = uiButtons::Ok;
    uiIcon icon = uiIcon::Warning;
    uiAnswer defaultAnswer = uiAnswer::Ok;
};

class uiMessageSink {
public:
    virtual ~uiMessageSink() = default;
    virtual uiAnswer Show(const uiMessage& message) = 0;
};

class uiBatchMessageSink : public uiMessageSink {
public:
    explicit uiBatchMessageSink(std::ostream& out);
    uiAnswer Show(const uiMessage& message) override;

private:
    std::ostream& m_out;
};

// Records every message; answers with the scripted answers in order, then with each message's default.
class uiScriptedMessageSink : public uiMessageSink {
public:
    uiAnswer Show(const uiMessage& message) override;
    void Script(uiAnswer answer) { m_answers.push_back(answer); }
    const std::vector<uiMessage>& Shown() const { return m_shown; }
    std::vector<int> ShownIds() const;
    void Clear() { m_shown.clear(); }

private:
    std::deque<uiAnswer> m_answers;
    std::vector<uiMessage> m_shown;
};

// Installs the sink and returns the previous one; a null sink restores the batch sink on stderr.
std::unique_ptr<uiMessageSink> uiSetMessageSink(std::unique_ptr<uiMessageSink> sink);

// Shows string id's own text.
uiAnswer uiShowMessage(int id, uiButtons buttons = uiButtons::Ok, uiIcon icon = uiIcon::Warning);
// Shows a text built around string id (a filled format, a text with a path appended...).
uiAnswer uiShowMessageText(int id, const std::string& text, uiButtons buttons = uiButtons::Ok,
                           uiIcon icon = uiIcon::Warning);
// Shows a message whose fields the caller filled (for a default answer other than the usual one).
uiAnswer uiShow(const uiMessage& message);
// The answer a sink takes for buttons when nobody can be asked: the affirmative one.
uiAnswer uiDefaultAnswer(uiButtons buttons);
