#pragma once
// The "open with the default stylesheet" choice of the report file dialog: offered only for the first
// file type, and true only when confirmed on that type with the box checked.

class tvXslChoice {
public:
    // filterIndex: 0-based index of the file type now selected.
    void TypeChanged(int filterIndex) {
        m_enabled = filterIndex == 0;
        if (!m_enabled) m_result = false;
    }
    void Confirmed(int filterIndex, bool checked) {
        if (filterIndex == 0 && checked) m_result = true;
    }
    bool IsBoxEnabled() const { return m_enabled; }
    bool Result() const { return m_result; }

private:
    bool m_enabled = true;
    bool m_result = false;
};
