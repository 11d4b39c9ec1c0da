#pragma once
// The program's one options sheet: the four pages with their values, the settings path, the settings
// file written and read whole, and the settings step that start-up and the Options command run. The
// windows (the sheet's, the access-failure dialog) come in through tvISettingsUi, so the whole step runs
// headless with a scripted one.

#include "tvAppInterfaces.h"
#include "tvColorBandPage.h"
#include "tvCriticalThicknessPage.h"
#include "tvDisplayPage.h"
#include "tvPreferencesPage.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class tvOptionsSheet;

class tvISettingsUi {
public:
    virtual ~tvISettingsUi() = default;
    // The "Access Failure" dialog (Continue, Load, Cancel); true when it ended with OK.
    virtual bool RunAccessFailure(tvOptionsSheet& sheet) = 0;
    // The sheet, modally; true when it ended with OK.
    virtual bool RunSheet(tvOptionsSheet& sheet) = 0;
};

// The product folder of the default settings file.
inline constexpr const char* kSettingsProductFolder = "Tavrin";

class tvOptionsSheet : public tvIOptionsSheet {
public:
    explicit tvOptionsSheet(std::unique_ptr<tvISettingsUi> ui);
    ~tvOptionsSheet() override;

    tvPreferencesPage& Preferences() { return m_preferences; }
    tvColorBandPage& ColorBand() { return m_colorBand; }
    tvCriticalThicknessPage& CriticalThickness() { return m_critical; }
    tvDisplayPage& Display() { return m_display; }
    // The pages in the sheet's order.
    const std::array<tvOptionsPage*, 4>& Pages() const { return m_pages; }

    const std::string& GetSettingsPath() const { return m_path; }
    // A non-empty path becomes the settings path; then the settings path is written to SettingsPath.
    bool SetSettingsPath(const std::string& path);
    const std::string& GetTitle() const { return m_title; }

    // The whole file, each page's element in the sheet's order; tvXmlError when it cannot be written.
    bool SaveAll(const std::string& path);
    // Message 173 and false when the file cannot be read; else each page present in it reads its element.
    bool LoadAll(const std::string& path);
    void RefreshPages();
    void StoreInitialValues();
    // Cancel: the values of the sheet's opening, and the settings path of the registry.
    void RestoreInitialValues();
    // A settings file that cannot be written: the modify message, then the saved values again.
    void OnFileNotModifiable();
    // Tells the 3D view that the settings changed: the decimal places, then the view's own handler.
    void NotifyView();
    // The 3D view's settings handler (redraw, take the probe mode); the program installs it.
    void SetViewHandler(std::function<void()> handler) { m_viewHandler = std::move(handler); }

    // The settings step; false only when the user cancelled the access-failure dialog.
    bool LoadSettings() override;

    // The buttons of the windows; each keeps an error of the XML layer for the settings step (HasXmlError).
    // Access failure, Continue: the default file (written when missing) becomes the settings path; true.
    bool OnAccessContinue();
    // Access failure, Load: an ".xml" or ".tvopt" settings file picked and loaded; true when the dialog ends.
    bool OnAccessLoad();
    // The sheet's Load Settings and Save As; true when a file was taken.
    bool OnLoadSettings();
    bool OnSaveAs();
    // OK: every page with a window applies; false keeps the sheet open.
    bool OnOk();
    bool HasXmlError() const { return m_xmlError; }

private:
    void SetTitleFrom(const std::string& path);
    std::string InitialFolder() const;
    bool LoadPicked(const std::string& path);
    template <class F> bool Guarded(F&& step);

    std::unique_ptr<tvISettingsUi> m_ui;
    std::string m_path;
    std::string m_title;
    tvPreferencesPage m_preferences{&m_path};
    tvColorBandPage m_colorBand{&m_path};
    tvCriticalThicknessPage m_critical{&m_path};
    tvDisplayPage m_display{&m_path};
    std::array<tvOptionsPage*, 4> m_pages{&m_preferences, &m_colorBand, &m_critical, &m_display};
    std::function<void()> m_viewHandler;
    bool m_loadedOnce = false;
    bool m_xmlError = false;
};

// The application's options sheet; null before start-up made it.
tvOptionsSheet* tvGetOptionsSheet();
