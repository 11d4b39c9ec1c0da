/*
 * Splits the text once, in the constructor, and then hands out tokens by index; a valid GetToken
 * call also moves the current index.
 */
#include "tvStrtok.h"

tvStrtok::tvStrtok(const std::string& text, const std::string& delimiters) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = text.find_first_not_of(delimiters, pos);
        if (start == std::string::npos) break;
        size_t end = text.find_first_of(delimiters, start);
        m_tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // pos rests on the delimiter, which the next search skips along with its neighbours:
        // "a,,b," gives "a" and "b".
        pos = end == std::string::npos ? text.size() : end;
    }
    m_current = m_tokens.empty() ? -1 : 0;
}

tvStrtok::~tvStrtok() {
    m_tokens.clear();
    m_current = -1;
}

std::string tvStrtok::GetToken(int i) {
    if (i < 0 || i >= GetCount()) return {};
    m_current = i;
    return m_tokens[static_cast<size_t>(i)];
}
