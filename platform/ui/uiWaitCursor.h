#pragma once
// Stands in for the class library's wait-cursor object: the busy cursor for the guard's lifetime.
// Guards nest; without a GUI application (batch, headless tests) they do nothing.

class uiWaitCursor {
public:
    uiWaitCursor();
    ~uiWaitCursor();
    uiWaitCursor(const uiWaitCursor&) = delete;
    uiWaitCursor& operator=(const uiWaitCursor&) = delete;

    // Shows the busy cursor again after a message box or dialog replaced it.
    void Restore();

private:
    bool m_active;
};
