/*
 * Passes each message to one process-wide sink and returns the answer that sink gives. The
 * uiShowMessage variants fill in a message and end in uiShow, which calls the sink. A mutex guards
 * the sink pointer, not the call to Show.
 */
#include "uiMessageSink.h"

#include "uiStringTable.h"

#include <iostream>
#include <mutex>

namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<uiMessageSink>& Sink() {
    static std::unique_ptr<uiMessageSink> sink = std::make_unique<uiBatchMessageSink>(std::cerr);
    return sink;
}
} // namespace

uiBatchMessageSink::uiBatchMessageSink(std::ostream& out) : m_out(out) {}

uiAnswer uiBatchMessageSink::Show(const uiMessage& message) {
    m_out << message.text << '\n';
    // Flushed at once, so the text is out even if the program ends abnormally afterwards.
    m_out.flush();
    return message.defaultAnswer;
}

uiAnswer uiScriptedMessageSink::Show(const uiMessage& message) {
    // Recorded first, so messages answered by default are listed as well.
    m_shown.push_back(message);
    if (m_answers.empty()) return message.defaultAnswer;
    uiAnswer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::vector<int> uiScriptedMessageSink::ShownIds() const {
    std::vector<int> ids;
    for (const uiMessage& m : m_shown)
        ids.push_back(m.id);
    return ids;
}

std::unique_ptr<uiMessageSink> uiSetMessageSink(std::unique_ptr<uiMessageSink> sink) {
    std::lock_guard lock(SinkMutex());
    if (!sink) sink = std::make_unique<uiBatchMessageSink>(std::cerr);
    // The former sink goes back to the caller, who must keep it alive while a Show on it may still
    // be running, since uiShow calls it without the lock.
    std::swap(sink, Sink());
    return sink;
}

uiAnswer uiDefaultAnswer(uiButtons buttons) {
    switch (buttons) {
    case uiButtons::YesNo:
    case uiButtons::YesNoCancel:
        return uiAnswer::Yes;
    case uiButtons::RetryCancel:
        return uiAnswer::Cancel; // retrying unattended could loop for ever
    case uiButtons::Ok:
    case uiButtons::OkCancel:
        break;
    }
    return uiAnswer::Ok;
}

uiAnswer uiShowMessageText(int id, const std::string& text, uiButtons buttons, uiIcon icon) {
    uiMessage m;
    m.id = id;
    m.text = text;
    m.buttons = buttons;
    m.icon = icon;
    // Derived from the buttons, so the default is one of the answers they offer.
    m.defaultAnswer = uiDefaultAnswer(buttons);
    return uiShow(m);
}

uiAnswer uiShow(const uiMessage& m) {
    // Shown outside the lock: a window sink runs a local event loop that may show further messages.
    uiMessageSink* sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = Sink().get();
    }
    return sink->Show(m);
}

uiAnswer uiShowMessage(int id, uiButtons buttons, uiIcon icon) {
    return uiShowMessageText(id, uiLoadString(id), buttons, icon);
}
