#pragma once
// "Edit Region Settings": the status, colour and comment of one or several critical regions. Status
// index 0 (several regions) leaves the status as it was; the colour counts only when one was picked.

#include "tvColor.h"
#include "tvDialog.h"

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class tvButton;

class tvEditRegionDlg : public tvDialog {
public:
    static constexpr int kCommentLimit = 256; // a comment must be shorter

    tvEditRegionDlg(int statusIndex, const std::string& comment, tvColorRef colour,
                    QWidget* parent = nullptr);

    // After OK.
    tvColorRef GetColor() const { return m_colour; }
    bool IsColorChanged() const { return m_colourChanged; }
    const std::string& GetComment() const { return m_comment; }
    int GetStatusIndex() const { return m_statusIndex; }
    std::string GetStatusText() const { return StatusText(m_statusIndex); }

    // 0 empty, 1 "Not Inspected", 2 "Relevant", 3 "Irrelevant"; any other text or index is 0 / empty.
    static int StatusIndex(const std::string& text);
    static std::string StatusText(int index);

    // The colour button's choice; also the tests' entry.
    void OnChooseColor();
    void accept() override;

    QComboBox* GetStatusCombo() const { return m_status; }
    QLineEdit* GetCommentEdit() const { return m_commentEdit; }
    tvButton* GetColorButton() const { return m_colourButton; }

private:
    QComboBox* m_status = nullptr;
    QLineEdit* m_commentEdit = nullptr;
    tvButton* m_colourButton = nullptr;
    int m_statusIndex;
    std::string m_comment;
    tvColorRef m_colour;
    bool m_colourChanged = false;
};

// The system colour dialog, preset to the initial colour; nullopt when cancelled. Tests install their own
// chooser; an empty one restores the system dialog. Returns the previous chooser.
using tvColorChooser = std::function<std::optional<tvColorRef>(tvColorRef initial, QWidget* parent)>;
tvColorChooser tvSetRegionColorChooser(tvColorChooser chooser);
std::optional<tvColorRef> tvChooseRegionColor(tvColorRef initial, QWidget* parent);

// Runs the edit dialog modally; true for OK. Tests install their own runner; an empty one restores the
// modal run. Returns the previous runner.
using tvEditRegionRunner = std::function<bool(tvEditRegionDlg& dialog)>;
tvEditRegionRunner tvSetEditRegionRunner(tvEditRegionRunner runner);
bool tvRunEditRegionDialog(tvEditRegionDlg& dialog);
