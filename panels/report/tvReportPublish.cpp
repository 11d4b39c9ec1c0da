/*
 * Writes a report as a folder of files and opens its main page. Publishing asks for a path,
 * collects user, date, precision and tool into a context, and hands both to the package writer.
 * That writer creates the folder, builds the XML with a callback for the pictures, and adds the
 * support files if the default stylesheet was chosen. A main page path comes back only in that
 * case, and this decides whether anything is opened.
 */
#include "tvReportPublish.h"

#include "CNativeTVApp.h"
#include "tvCustomFileDlg.h"
#include "tvDateText.h"
#include "tvDisplayPrecision.h"
#include "tvFileUtils.h"
#include "tvProgramInfo.h"
#include "tvReportBitmap.h"
#include "tvReportData.h"
#include "tvReportStrings.h"
#include "tvStrings.h"

#include "uiFileDialog.h"
#include "uiMessageSink.h"
#include "uiShell.h"

#include <QFile>

#include <filesystem>
#include <system_error>

const tvReportSupportFile kReportSupportFiles[6] = {
    {"images", "Tavrin_logo.gif"}, {"css", "tavrin.css"}, {"xsl", "right.xsl"}, {"htm", "top.htm"},
    {"htm", "left.htm"},           {"htm", "main.htm"},
};

namespace {

// Holds the installed chooser for the life of the program. It starts empty, which means the file
// dialog is used.
tvReportFileChooser& Chooser() {
    static tvReportFileChooser chooser;
    return chooser;
}

// On cancel both outputs are left untouched.
bool ChooseWithDialog(std::string* path, bool* defaultXsl) {
    tvCustomFileDlg dlg(false, "xml", "", uiOverwritePrompt | uiPathMustExist | uiFileMustExist,
                        "xml (*.xml)|*.xml||");
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    *path = dlg.selectedFiles().front().toStdString();
    *defaultXsl = dlg.OpenWithDefaultXsl();
    return true;
}

// The installation's copy when there is one, else the program's own (the pages are ours either way).
void WriteSupportFile(const tvReportSupportFile& file, const std::string& folder) {
    // A successful copy from the installation ends the work here; the built-in resource is only
    // the fallback.
    if (tvCopySupportFile(file.subFolder, file.fileName, folder)) return;
    QFile builtIn(QString(":/tavrin/report/%1/%2").arg(file.subFolder, file.fileName));
    const std::string target = folder + "/" + file.fileName;
    std::error_code ec;
    // QFile::copy does not overwrite, so a file left from an earlier publishing has to go first. A
    // failure to remove it is ignored through ec.
    std::filesystem::remove(target, ec);
    builtIn.copy(QString::fromStdString(target)); // a file that cannot be written is skipped
    // Files copied out of Qt resources come out read-only. Write permission for the owner lets a
    // later publishing replace them.
    QFile::setPermissions(QString::fromStdString(target),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace

tvPublishResult tvWriteReportPackage(const std::vector<const tvReportEntry*>& entries,
                                     const std::string& chosenPath, bool defaultXsl, tvReportContext context,
                                     std::string* mainPage) {
    tvRegisterReportStrings();
    const std::string ext = ".xml";
    // The test is case-sensitive, so "part.XML" is refused, and so is a bare ".xml", which would
    // leave no folder name.
    if (chosenPath.size() <= ext.size() ||
        chosenPath.compare(chosenPath.size() - ext.size(), ext.size(), ext) != 0)
        return tvPublishResult::NotXml;
    // For "/out/part.xml" the folder is "/out/part". The XML becomes "/out/part/right.xml" with
    // the default stylesheet and "/out/part/part.xml" without it.
    const std::string folder = chosenPath.substr(0, chosenPath.size() - ext.size());
    std::error_code ec;
    // The directory test comes first because create_directories also returns false for a folder
    // that already exists.
    if (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec)) {
        uiShowMessage(tvStrCouldNotCreateDirectory);
        return tvPublishResult::FolderFailed;
    }
    // Must be set before the XML is built, since the builder receives the context with it. The
    // context is a copy, so the caller's own is not changed.
    context.writeBitmap = [&folder](const tvReportEntry& entry, const std::string& name) {
        return tvWriteBitmapFile(entry.m_picture, folder + "/" + name);
    };
    const std::string text = tvBuildReportXml(entries, context);
    std::string xmlPath;
    if (defaultXsl) {
        for (const tvReportSupportFile& file : kReportSupportFiles)
            WriteSupportFile(file, folder);
        xmlPath = folder + "/right.xml";
    } else {
        xmlPath = folder + "/" + std::filesystem::path(chosenPath).filename().string();
    }
    if (!tvWriteTextFile(xmlPath, text)) return tvPublishResult::WriteFailed;
    if (defaultXsl && mainPage) *mainPage = folder + "/main.htm";
    return tvPublishResult::Written;
}

void tvSetReportFileChooser(tvReportFileChooser chooser) {
    Chooser() = std::move(chooser);
}

bool tvPublishReport(const std::vector<const tvReportEntry*>& entries) {
    tvRegisterReportStrings();
    std::string path;
    bool defaultXsl = true;
    // An installed chooser replaces the dialog completely, and its false counts as a cancel.
    const bool chosen = Chooser() ? Chooser()(&path, &defaultXsl) : ChooseWithDialog(&path, &defaultXsl);
    if (!chosen) return false;

    tvReportContext context;
    context.userName = tvGetUserName();
    context.dateText = tvFormatCurrentDate(tvLoadString(tvStrReportLanguage));
    context.decimals = tvGetDecimalPlaces();
    const CNativeTVApp* app = tvGetApp();
    // Without an application object this is false, and the batch test below then does not hold
    // back the main page.
    context.gapAnalysis = app && app->GetCurrentToolName() == "Gap Analysis ...";
    std::string mainPage;
    if (tvWriteReportPackage(entries, path, defaultXsl, context, &mainPage) != tvPublishResult::Written)
        return false;
    if (!mainPage.empty() && !(app && app->IsBatch())) uiOpenDocument(mainPage);
    return true;
}
