/*
 * Builds the comparator's two dialogs and moves values between their edits and the code that runs
 * the comparison. The browse dialog keeps its paths in the edits themselves, but stores the
 * resolution when accept() has passed its checks, so Resolution() is to be read after acceptance.
 * The result dialog keeps its range as two texts: SetRange() fills them from numbers, Calculate()
 * from the edits, and both then call ShowTexts(), which rewrites edits and labels. Each input
 * control carries its numeric id as object name, so findChild() can reach it.
 */
#include "pexVoxelDialogs.h"

#include "tvColorBandStaticCtrl.h"
#include "tvDisplayPrecision.h"
#include "tvNumberText.h"
#include "tvProgramInfo.h"

#include "uiFileDialog.h"
#include "uiMessageSink.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <fstream>

namespace {

// Tests that the file opens, not what it holds; the temporary stream closes again at the end of
// the expression.
bool Readable(const std::string& path) {
    return !path.empty() && std::ifstream(path).good();
}

} // namespace

// Splits the range into eight steps and returns the seven inner points, leaving out min and max.
// With 0, 8, 2 decimals and "mm" the step is 1 and the texts run from "1.00 mm" to "7.00 mm".
// Equal limits give seven equal texts, and min above max gives a falling series.
std::vector<std::string> pexVoxelLabelTexts(double min, double max, int decimals, const std::string& unit) {
    std::vector<std::string> texts;
    const double d = (max - min) / 8;
    for (int k = 1; k <= 7; ++k)
        texts.push_back(tvFixedText(min + k * d, decimals, 4) + " " + unit);
    return texts;
}

pexVoxelComparatorDlg::pexVoxelComparatorDlg(QWidget* parent) : tvDialog(parent) {
    setWindowTitle("Voxel Comparator: Browse files");
    m_current = new QLineEdit(this);
    m_current->setObjectName(QString::number(kCurrentId));
    m_base = new QLineEdit(this);
    m_base->setObjectName(QString::number(kBaseId));
    m_resolutionEdit = new QLineEdit(QString::fromStdString(tvFixedText(kVoxelDefaultResolution, 1)), this);
    m_resolutionEdit->setObjectName(QString::number(kResolutionId));
    auto* browseCurrent = new QPushButton("...", this);
    browseCurrent->setObjectName(QString::number(kBrowseCurrentId));
    auto* browseBase = new QPushButton("...", this);
    browseBase->setObjectName(QString::number(kBrowseBaseId));
    connect(browseCurrent, &QPushButton::clicked, this, [this] { Browse(m_current); });
    connect(browseBase, &QPushButton::clicked, this, [this] { Browse(m_base); });
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Current File :", this), 0, 0);
    grid->addWidget(m_current, 0, 1);
    grid->addWidget(browseCurrent, 0, 2);
    grid->addWidget(new QLabel("Base File :", this), 1, 0);
    grid->addWidget(m_base, 1, 1);
    grid->addWidget(browseBase, 1, 2);
    grid->addWidget(new QLabel("Resolution :", this), 2, 0);
    grid->addWidget(m_resolutionEdit, 2, 1);
    grid->addWidget(new QLabel("%", this), 2, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // QDialog::accept is virtual, so OK reaches the override with its checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    m_current->setMinimumWidth(300);
}

std::string pexVoxelComparatorDlg::CurrentPath() const {
    return m_current->text().toStdString();
}
std::string pexVoxelComparatorDlg::BasePath() const {
    return m_base->text().toStdString();
}

// Puts the chosen path into the given edit; when the file dialog returns nothing, the edit keeps
// its text.
void pexVoxelComparatorDlg::Browse(QLineEdit* edit) {
    uiFileDialogRequest request;
    request.mode = uiFileDialogMode::Open;
    request.filter = "Voxel-input (*.xml)|*.xml| All Files (*.*)|*.*||";
    request.flags = uiPathMustExist | uiFileMustExist;
    if (auto chosen = uiRunFileDialog(request)) edit->setText(QString::fromStdString(chosen->path));
}

// Returning before tvDialog::accept() keeps the dialog open with the user's entries, after one
// message for the first check that fails.
void pexVoxelComparatorDlg::accept() {
    const std::string text = m_resolutionEdit->text().toStdString();
    const double value = tvTextToDouble(text);
    // The range test is written as a negated "inside" so that NaN is refused too. Both limits are
    // allowed: 0.5 passes, 0.4 and 100.1 do not.
    if (text.empty() || !tvIsNumericText(text) ||
        !(value >= kVoxelMinResolution && value <= kVoxelMaxResolution)) {
        uiShowMessageText(0, "Please enter a resolution between 0.5 and 100.");
        return;
    }
    for (const std::string& path : {BasePath(), CurrentPath()})
        if (!Readable(path)) {
            uiShowMessageText(0, "Cannot read " + path);
            return;
        }
    // Stored after the last check, so a refused attempt leaves the earlier resolution in place.
    m_resolution = value;
    tvDialog::accept();
}

VoxResultDlg::VoxResultDlg(double min, double max, std::function<void()> recompute, QWidget* parent)
    : tvDialog(parent), m_recompute(std::move(recompute)) {
    setWindowTitle("Voxel Comparator");
    setModal(false);
    auto* group = new QGroupBox("&Thickness", this);
    m_legend = new tvColorBandStaticCtrl(group);
    m_legend->setObjectName(QString::number(kLegendId));
    m_legend->setFixedSize(24, 240);
    m_top = new QLineEdit(group);
    m_top->setObjectName(QString::number(kTopId));
    m_bottom = new QLineEdit(group);
    m_bottom->setObjectName(QString::number(kBottomId));
    auto* labels = new QVBoxLayout;
    // The count must match the seven texts of pexVoxelLabelTexts(), because ShowTexts() indexes
    // the texts by label.
    for (int k = 0; k < 7; ++k) {
        auto* label = new QLabel(group);
        label->setObjectName(QString::number(kFirstLabelId + k));
        labels->addWidget(label);
        m_labels.push_back(label);
    }
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_top, 0, 0, 1, 2);
    grid->addWidget(m_legend, 1, 0);
    grid->addLayout(labels, 1, 1);
    grid->addWidget(m_bottom, 2, 0, 1, 2);
    auto* calculate = new QPushButton("Calculate", this);
    calculate->setObjectName(QString::number(kCalculateId));
    auto* close = new QPushButton("Close", this);
    close->setObjectName(QString::number(kCloseId));
    connect(calculate, &QPushButton::clicked, this, [this] { Calculate(); });
    // Close minimises the window, so the dialog object keeps its range and labels and can be shown
    // again.
    connect(close, &QPushButton::clicked, this, [this] { showMinimized(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addWidget(calculate);
    row->addWidget(close);
    layout->addLayout(row);
    // Comes last because it writes into the edits and labels made above.
    SetRange(min, max);
}

// The minimum goes to the top edit and the maximum to the bottom one, in line with labels that
// grow downward.
void VoxResultDlg::SetRange(double min, double max) {
    m_minText = tvFormatNumber(min);
    m_maxText = tvFormatNumber(max);
    ShowTexts();
}

void VoxResultDlg::ShowTexts() {
    // The edits show the range the labels are made from; Calculate reads it back from them.
    m_top->setText(QString::fromStdString(m_minText));
    m_bottom->setText(QString::fromStdString(m_maxText));
    // The numbers are parsed back from the texts, so the labels agree with what the edits show
    // even where formatting dropped digits.
    const auto texts = pexVoxelLabelTexts(tvTextToDouble(m_minText), tvTextToDouble(m_maxText),
                                          tvGetDecimalPlaces(), tvGetUnitName());
    for (size_t k = 0; k < m_labels.size(); ++k)
        m_labels[k]->setText(QString::fromStdString(texts[k]));
}

// Takes over the typed range and refreshes the labels before the callback runs, so a callback that
// calls SetRange() has the last word. Typing 0 and 8 gives labels 1 to 7. An empty callback is
// skipped.
void VoxResultDlg::Calculate() {
    m_minText = m_top->text().toStdString();
    m_maxText = m_bottom->text().toStdString();
    ShowTexts();
    if (m_recompute) m_recompute();
}
