/*
 * Runs the settings step: finds the settings file through the registry, falls back to a default
 * one when no path is stored, loads it into the pages and, once an earlier run has completed,
 * shows the sheet. The pages hold a pointer to m_path, so changing it redirects their next write
 * at once. The button handlers run inside Guarded, which turns an XML error into a flag;
 * LoadSettings clears the flag before each window and throws again after it, so one catch reports
 * them all. Load Settings and Save As change only m_path, and the registry follows after OK.
 */
#include "tvOptionsSheet.h"

#include "CNativeTVApp.h"
#include "tvDisplayPrecision.h"
#include "tvFileUtils.h"
#include "tvPathParts.h"
#include "tvSettingsRegistry.h"
#include "tvSettingsStrings.h"
#include "tvStrings.h"
#include "tvXmlDocument.h"
#include "tvXmlError.h"
#include "uiFileDialog.h"
#include "uiMessageSink.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
bool IsAccessible(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && std::ifstream(path).good();
}
} // namespace

tvOptionsSheet::tvOptionsSheet(std::unique_ptr<tvISettingsUi> ui) : m_ui(std::move(ui)) {
    tvRegisterSettingsStrings();
}

tvOptionsSheet::~tvOptionsSheet() = default;

// An XML error comes back as true, just like success; only HasXmlError tells the two apart. Other
// exceptions pass through.
template <class F> bool tvOptionsSheet::Guarded(F&& step) {
    try {
        return step();
    } catch (const tvXmlError&) {
        m_xmlError = true;
        return true; // ends the window; the settings step reports it
    }
}

bool tvOptionsSheet::SetSettingsPath(const std::string& path) {
    // An empty argument keeps the current path and just writes it out, which is how LoadSettings
    // commits a path chosen in the sheet.
    if (!path.empty()) m_path = path;
    return tvRegWriteString(m_path, {}, kSettingsPathValue);
}

bool tvOptionsSheet::SaveAll(const std::string& path) {
    tvXmlDocument doc;
    std::unique_ptr<tvXmlNode> root = doc.CreateElement("TavrinSettings");
    root->SetAttribute("version", "2.4");
    doc.SetRoot(std::move(root));
    for (const tvOptionsPage* page : m_pages)
        page->WriteElement(doc);
    return doc.Save(path);
}

bool tvOptionsSheet::LoadAll(const std::string& path) {
    tvXmlDocument doc;
    const tvXmlNode* root = doc.Load(path, true);
    if (!root) return false;
    // A page whose element is missing keeps its values: a file with only Preferences changes that
    // page alone.
    for (tvOptionsPage* page : m_pages)
        if (std::unique_ptr<tvXmlNode> element = root->FindChild(page->ElementName()))
            page->ReadElement(*element);
    return true;
}

void tvOptionsSheet::RefreshPages() {
    for (tvOptionsPage* page : m_pages)
        page->StoreSavedValues();
}

void tvOptionsSheet::StoreInitialValues() {
    for (tvOptionsPage* page : m_pages)
        page->StoreInitialValues();
}

void tvOptionsSheet::RestoreInitialValues() {
    for (tvOptionsPage* page : m_pages)
        page->RestoreInitialValues();
    // Load Settings or Save As may have moved m_path, while the registry still holds the path from
    // before; with none stored, m_path ends empty.
    std::string path;
    m_path = tvReadSettingsPath(&path) ? path : std::string();
}

void tvOptionsSheet::OnFileNotModifiable() {
    uiShowMessageText(tvStrCouldNotModifySettings, tvLoadString(tvStrCouldNotModifySettings) + " " + m_path +
                                                       "\n" + tvLoadString(tvStrCheckPermissions));
    // All pages go back, not just the one that met the failure, so edits on the other tabs are
    // dropped too.
    for (tvOptionsPage* page : m_pages) {
        page->RestoreSavedValues();
        page->UpdateControls();
    }
}

void tvOptionsSheet::NotifyView() {
    tvSetDecimalPlaces(m_display.GetDecimalPlaces());
    if (m_viewHandler) m_viewHandler();
}

void tvOptionsSheet::SetTitleFrom(const std::string& path) {
    // For "/home/a/my.tvopt" the options string is followed by "( my.tvopt )".
    m_title = tvLoadString(tvStrOptions) + "( " + fs::path(path).filename().string() + " )";
}

std::string tvOptionsSheet::InitialFolder() const {
    // Reads the registry rather than m_path, so the file dialogs keep starting in the old folder
    // until OK stores the new path.
    std::string path;
    return tvReadSettingsPath(&path) ? fs::path(path).parent_path().string() : std::string();
}

bool tvOptionsSheet::LoadSettings() {
    try {
        std::string path;
        if (!tvReadSettingsPath(&path)) {
            if (!tvGetDefaultSettingsPath(kSettingsProductFolder, &path))
                throw tvXmlError("no application-data folder");
            if (!IsAccessible(path)) {
                tvCreateOptionsFolder(kSettingsProductFolder);
                SaveAll(path);
            }
            SetSettingsPath(path);
        } else if (IsAccessible(path)) {
            SetSettingsPath(path);
        } else {
            // The dialog's handlers store the chosen path in the registry, hence the second read
            // below. The flag is tested before ok because a caught XML error also counts as true
            // in the handlers.
            m_xmlError = false;
            const bool ok = m_ui && m_ui->RunAccessFailure(*this);
            if (m_xmlError) throw tvXmlError("access-failure dialog");
            if (!ok) return false;
            path.clear();
            tvReadSettingsPath(&path);
        }
        if (LoadAll(path)) NotifyView();
        // The first completed run only loads. Later runs show the sheet even if LoadAll returned
        // false, with the values still in memory. RefreshPages has to precede RunSheet, or
        // IsChanged would compare with an older copy.
        if (m_loadedOnce && m_ui) {
            SetTitleFrom(path);
            RefreshPages();
            m_xmlError = false;
            const bool ok = m_ui->RunSheet(*this);
            if (m_xmlError) throw tvXmlError("options sheet");
            if (ok) {
                NotifyView();
                SetSettingsPath({});
            }
        }
        m_loadedOnce = true;
        return true;
    } catch (const tvXmlError&) {
        // m_loadedOnce is left as it was, so a first run that fails here does not count and the
        // next one again only loads.
        m_xmlError = false;
        uiShowMessage(tvStrSettingsReadWriteFailed);
        return true;
    }
}

bool tvOptionsSheet::OnAccessContinue() {
    return Guarded([this] {
        std::string path;
        if (!tvGetDefaultSettingsPath(kSettingsProductFolder, &path))
            throw tvXmlError("no application-data folder");
        if (!IsAccessible(path)) {
            tvCreateOptionsFolder(kSettingsProductFolder);
            SaveAll(path);
        }
        SetSettingsPath(path);
        return true;
    });
}

bool tvOptionsSheet::LoadPicked(const std::string& path) {
    // Checked before loading, so a refused file changes no page's values.
    if (!tvIsSettingsFile(path)) {
        uiShowMessage(tvStrNotASettingsFile);
        return false;
    }
    return LoadAll(path);
}

bool tvOptionsSheet::OnAccessLoad() {
    return Guarded([this] {
        uiFileDialogRequest req;
        req.mode = uiFileDialogMode::Open;
        req.filter = "Settings (*.xml *.tvopt)|*.xml;*.tvopt| All Files (*.*)|*.*||";
        req.defaultExtension = "xml";
        req.flags = uiPathMustExist | uiFileMustExist | uiHideReadOnly;
        const std::optional<uiFileDialogResult> r = uiRunFileDialog(req);
        if (!r) return false;
        const std::string ext = tvGetFileExtension(r->path);
        if (ext != "xml" && ext != "tvopt") {
            uiShowMessage(tvStrInvalidFileExtension);
            return false;
        }
        if (!LoadPicked(r->path)) return false;
        SetSettingsPath(r->path);
        return true;
    });
}

bool tvOptionsSheet::OnLoadSettings() {
    return Guarded([this] {
        std::string path;
        if (!tvBrowseFile(true, uiHideReadOnly, &path, "tvopt", InitialFolder())) return false;
        if (!LoadPicked(path)) return false;
        for (tvOptionsPage* page : m_pages)
            page->UpdateControls();
        // With the loaded values as saved copies, OK writes only pages that differ from them. The
        // initial copies stay untouched, so Cancel can still undo the load.
        RefreshPages();
        SetTitleFrom(path);
        m_path = path; // the registry keeps the old path until OK
        return true;
    });
}

bool tvOptionsSheet::OnSaveAs() {
    return Guarded([this] {
        // These checks come before the file dialog, so no name is asked for while a value is
        // refused. A page without a window has no controls to read and is skipped, yet SaveAll
        // still writes its values.
        if (m_colorBand.GetWindow()) {
            if (!m_colorBand.ValidateRanges()) return false;
            m_colorBand.ReadControls();
            m_colorBand.ReadColors();
        }
        if (m_critical.GetWindow() && !m_critical.ValidateViewAngle()) return false;
        if (tvIPageWindow* w = m_display.GetWindow(); w && !w->ExchangeFromControls()) return false;
        std::string path;
        if (!tvBrowseFile(false, uiOverwritePrompt | uiHideReadOnly, &path, "tvopt", InitialFolder()))
            return false;
        for (tvOptionsPage* page : m_pages)
            if (tvIPageWindow* w = page->GetWindow(); w && !w->ExchangeFromControls()) return false;
        SaveAll(path);
        SetTitleFrom(path);
        m_path = path;
        return true;
    });
}

bool tvOptionsSheet::OnOk() {
    return Guarded([this] {
        // Each changed page rewrites the file by itself, so when a later page refuses, the earlier
        // ones are already stored.
        for (tvOptionsPage* page : m_pages) {
            tvIPageWindow* w = page->GetWindow();
            if (!w) continue;
            if (!w->ExchangeFromControls() || !page->OnApply(*this)) return false;
        }
        return true;
    });
}

tvOptionsSheet* tvGetOptionsSheet() {
    CNativeTVApp* app = tvGetApp();
    return app ? dynamic_cast<tvOptionsSheet*>(app->GetOptionsSheet()) : nullptr;
}
