/*
 * Keeps the held codes in press order, each once, and notes the last release.
 */
#include "tvEvents.h"

#include <algorithm>

void tvEvents::Press(int code) {
    // A repeated press keeps the code's first place in the order.
    if (!Has(code)) m_codes.push_back(code);
    m_lastReleased = -1;
}

void tvEvents::Release(int code) {
    m_codes.erase(std::remove(m_codes.begin(), m_codes.end(), code), m_codes.end());
    // Noted even when the code was not held.
    m_lastReleased = code;
}

void tvEvents::Clear() {
    m_codes.clear();
    m_lastReleased = -1;
}

bool tvEvents::Has(int code) const {
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}
