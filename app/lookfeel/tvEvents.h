#pragma once
// The inputs held down, oldest first, as the CATIA mouse mapping reads them.

#include <vector>

enum tvInputCode : int {
    tvInputLeftButton = 1,
    tvInputMiddleButton = 2,
    tvInputRightButton = 3,
    tvInputCtrlKey = 4,
    tvInputShiftKey = 5,
};

class tvEvents {
public:
    // Appends the code unless it is held already; either way nothing counts as released any more.
    void Press(int code);
    // Removes the code and remembers it as the last released one.
    void Release(int code);
    void Clear();
    // The oldest code held, 0 when none.
    int Front() const { return m_codes.empty() ? 0 : m_codes.front(); }
    int Count() const { return static_cast<int>(m_codes.size()); }
    // The code released last, -1 when none since the last press or clear.
    int LastReleased() const { return m_lastReleased; }
    bool Has(int code) const;
    const std::vector<int>& Codes() const { return m_codes; }

private:
    std::vector<int> m_codes;
    int m_lastReleased = -1;
};
