#pragma once
// A text split at every character of a delimiter set, empty tokens dropped.

#include <string>
#include <vector>

class tvStrtok {
public:
    tvStrtok(const std::string& text, const std::string& delimiters);
    ~tvStrtok();

    // Token i, which becomes the current one; "" when i is outside 0..count-1.
    std::string GetToken(int i);
    int GetCount() const { return static_cast<int>(m_tokens.size()); }
    // -1 when there are no tokens.
    int GetCurrentIndex() const { return m_current; }

private:
    std::vector<std::string> m_tokens;
    int m_current = -1;
};
