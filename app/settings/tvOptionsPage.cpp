/*
 * Writes one page's values into the settings file and leaves the other elements alone. OnApply
 * calls UpdateFile, which edits the page's element in place or has WriteElement append it.
 */
#include "tvOptionsPage.h"

#include "tvFileUtils.h"
#include "tvOptionsSheet.h"
#include "tvXmlDocument.h"

void tvOptionsPage::WriteElement(tvXmlDocument& doc) const {
    std::unique_ptr<tvXmlNode> element = doc.CreateElement(ElementName());
    UpdateElement(doc, *element);
    doc.GetRoot()->AppendChild(element.get());
}

bool tvOptionsPage::UpdateFile(const std::string& path) const {
    tvXmlDocument doc;
    tvXmlNode* root = doc.Load(path, true);
    if (!root) return false;
    if (std::unique_ptr<tvXmlNode> element = root->FindChild(ElementName()))
        UpdateElement(doc, *element);
    else
        WriteElement(doc);
    return doc.Save(path);
}

bool tvOptionsPage::OnApply(tvOptionsSheet& sheet) {
    if (!IsChanged()) return true;
    // The read-only test precedes the page's own checks, so nobody corrects values that could not
    // be stored anyway.
    if (tvIsReadOnlyFile(SettingsPath())) {
        sheet.OnFileNotModifiable();
        return false;
    }
    if (!CheckBeforeWrite()) return false;
    UpdateFile(SettingsPath());
    sheet.NotifyView();
    return true;
}
