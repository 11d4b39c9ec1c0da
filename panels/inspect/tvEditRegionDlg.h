#pragma once
// "Edit Region Settings": the status, colour and comment of the critical regions being edited.

#include "tvColor.h"
#include "tvDialog.h"

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

class tvEditRegionDlg : public tvDialog {
public:
    tvEditRegionDlg(int statusIndex, const std::string& comment, tvColorRef color, QWidget* parent = nullptr);

    // After Accepted.
    tvColorRef GetColor() const { return m_color; }
    bool IsColorChanged() const { return m_colorChanged; }
    const std::string& GetComment() const { return m_comment; }
    std::string GetStatusText() const;
    int m_statusIndex = 0; // 0 none, 1 "Not Inspected", 2 "Relevant", 3 "Irrelevant"

    QComboBox* StatusBox() const { return m_status; }
    QLineEdit* CommentEdit() const { return m_commentEdit; }
    QPushButton* ColorButton() const { return m_colorButton; }

    void accept() override;

private:
    void ShowColor();
    void PickColor();

    QComboBox* m_status = nullptr;
    QLineEdit* m_commentEdit = nullptr;
    QPushButton* m_colorButton = nullptr;
    std::string m_comment;
    tvColorRef m_color;
    bool m_colorChanged = false;
};
