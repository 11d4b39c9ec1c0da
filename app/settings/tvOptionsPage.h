#pragma once
// One page of the options sheet as the program keeps it, window or not: its current values (read by the
// rest of the program through the page's getters), a saved copy (taken before the sheet shows, compared by
// Apply) and an initial copy (taken when the sheet's window opens, put back by Cancel); its element of the
// settings file; and the apply protocol. The page's window, while one exists, moves values in and out.

#include <string>

class tvOptionsSheet;
class tvXmlDocument;
class tvXmlNode;

// What a page needs of its window.
class tvIPageWindow {
public:
    virtual ~tvIPageWindow() = default;
    // Shows the current values.
    virtual void UpdateControls() = 0;
    // Data exchange from the controls into the current values; false (after its message) when a control
    // holds a value that the exchange refuses.
    virtual bool ExchangeFromControls() = 0;
    // The text of an edit of the page, by control id.
    virtual std::string ControlText(int controlId) const = 0;
    virtual void FocusControl(int controlId) = 0;
};

class tvOptionsPage {
public:
    explicit tvOptionsPage(const std::string* settingsPath) : m_settingsPath(settingsPath) {}
    virtual ~tvOptionsPage() = default;
    tvOptionsPage(const tvOptionsPage&) = delete;
    tvOptionsPage& operator=(const tvOptionsPage&) = delete;

    // The page's element under the settings file's root.
    virtual const char* ElementName() const = 0;
    // Takes the values present in the element; the rest stay.
    virtual void ReadElement(const tvXmlNode& element) = 0;
    // Appends the whole element to the document's root.
    void WriteElement(tvXmlDocument& doc) const;
    // Loads the file (message 173 and false when it cannot be), sets or appends the page's values in its
    // element (the whole element when it is missing) and saves it. tvXmlError passes through.
    bool UpdateFile(const std::string& path) const;

    virtual void StoreSavedValues() = 0;
    virtual void RestoreSavedValues() = 0;
    virtual void StoreInitialValues() = 0;
    virtual void RestoreInitialValues() = 0;
    // The current values differ from the saved ones.
    virtual bool IsChanged() const = 0;

    // The sheet's apply protocol: unchanged -> true, nothing written; a read-only settings file -> the
    // sheet's modify message and false; else the page's checks, UpdateFile, the 3D view told.
    virtual bool OnApply(tvOptionsSheet& sheet);

    void SetWindow(tvIPageWindow* window) { m_window = window; }
    tvIPageWindow* GetWindow() const { return m_window; }
    // Shows the current values when the window exists.
    void UpdateControls() {
        if (m_window) m_window->UpdateControls();
    }

protected:
    // Sets or makes the page's children inside its element (a fresh one gets them in the file's order).
    virtual void UpdateElement(tvXmlDocument& doc, tvXmlNode& element) const = 0;
    // The page's own checks before it writes; false after their message.
    virtual bool CheckBeforeWrite() { return true; }
    const std::string& SettingsPath() const { return *m_settingsPath; }

private:
    const std::string* m_settingsPath; // the sheet's
    tvIPageWindow* m_window = nullptr; // the page's window while one exists
};

// The three copies of a page's values, compared as a whole.
template <class Values> class tvOptionsPageOf : public tvOptionsPage {
public:
    using tvOptionsPage::tvOptionsPage;

    void StoreSavedValues() override { m_saved = m_current; }
    void RestoreSavedValues() override { m_current = m_saved; }
    void StoreInitialValues() override { m_initial = m_current; }
    void RestoreInitialValues() override { m_current = m_initial; }
    bool IsChanged() const override { return !(m_current == m_saved); }

    const Values& GetValues() const { return m_current; }
    void SetValues(const Values& values) { m_current = values; }
    const Values& GetSavedValues() const { return m_saved; }

protected:
    Values m_current{};
    Values m_saved{};
    Values m_initial{};
};
