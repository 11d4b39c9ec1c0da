/*
 * Builds the dialog for two surface files, with the same set of controls for each, and hands the
 * entries to checks that live outside it. A chosen path goes through SetPath, which enables the
 * accuracy controls that suit the file and the OK button. On OK or Allign the controls are first
 * read into m_files and then checked; a non-zero result is a message id, which is shown while the
 * dialog stays open. Index 0 is the reference part and index 1 the compare part throughout.
 */
#include "tvOpenGapFilesDlg.h"

#include "gaStrings.h"

#include "uiFileDialog.h"
#include "uiMessageSink.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

tvOpenGapFilesDlg::tvOpenGapFilesDlg(QWidget* parent) : tvDialog(parent) {
    // The checks return string ids, so the texts are registered before any button can lead to a
    // message.
    gaRegisterStrings();
    setWindowTitle("Gap Analysis");
    resize(325 * 2, 198 * 2);
    auto* layout = new QVBoxLayout(this);
    const char* titles[2] = {"Reference Part", "Compare Part"};
    const char* browse[2] = {"&Browse ...", "B&rowse ..."};
    for (int part = 0; part < 2; ++part) {
        auto* group = new QGroupBox(titles[part], this);
        auto* grid = new QGridLayout(group);
        m_path[part] = new QLineEdit(group);
        // Typing is blocked so that a path arrives through SetPath, which also updates the
        // controls that depend on it.
        m_path[part]->setReadOnly(true);
        auto* button = new QPushButton(browse[part], group);
        // The part number is captured by value, because the loop variable is gone by the time the
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [this, part] { Browse(part); });
        m_sliderRadio[part] = new QRadioButton(group);
        m_slider[part] = new QSlider(Qt::Horizontal, group);
        m_slider[part]->setRange(0, 100);
        m_slider[part]->setTickInterval(50);
        m_stepRadio[part] = new QRadioButton(group);
        auto* radios = new QButtonGroup(group);
        // The ids 0 and 1 match the choice that ReadControls stores: 0 for the slider, 1 for step
        // and sag.
        radios->addButton(m_sliderRadio[part], 0);
        radios->addButton(m_stepRadio[part], 1);
        // idClicked answers a user's click and not setChecked, so code that checks a radio button
        // has to set the enabled states itself, as Reset does.
        connect(radios, &QButtonGroup::idClicked, this, [this, part] { UpdateAccuracy(part); });
        m_step[part] = new QLineEdit(group);
        m_sag[part] = new QLineEdit(group);
        grid->addWidget(m_path[part], 0, 0, 1, 4);
        grid->addWidget(button, 0, 4);
        grid->addWidget(m_sliderRadio[part], 1, 0);
        grid->addWidget(m_slider[part], 1, 1, 1, 4);
        grid->addWidget(m_stepRadio[part], 2, 0);
        grid->addWidget(new QLabel("Step", group), 2, 1);
        grid->addWidget(m_step[part], 2, 2);
        grid->addWidget(new QLabel("Sag (mm)", group), 2, 3);
        grid->addWidget(m_sag[part], 2, 4);
        layout->addWidget(group);
    }
    auto* output = new QGroupBox("Output Settings", this);
    auto* row = new QHBoxLayout(output);
    row->addWidget(new QLabel("Minimum Deviation (mm)", output));
    m_deviation = new QLineEdit(output);
    row->addWidget(m_deviation);
    layout->addWidget(output);
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton("&OK", this);
    auto* cancel = new QPushButton("&Cancel", this);
    m_align = new QPushButton("Allign", this);
    m_align->setDefault(true);
    buttons->addWidget(m_align);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { TryAccept(); });
    connect(m_align, &QPushButton::clicked, this, [this] { TryAlign(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it touches every control made above.
    Reset();
}

void tvOpenGapFilesDlg::Reset() {
    m_files = gaGapFiles{};
    for (int part = 0; part < 2; ++part) {
        m_path[part]->clear();
        m_slider[part]->setValue(50);
        m_sliderRadio[part]->setChecked(true);
        m_step[part]->setText("2.00");
        m_sag[part]->setText("0.1");
        // Without a file there is no accuracy to choose, so the whole row is off until SetPath
        // brings a path.
        m_sliderRadio[part]->setEnabled(false);
        m_stepRadio[part]->setEnabled(false);
        m_slider[part]->setEnabled(false);
        m_step[part]->setEnabled(false);
        m_sag[part]->setEnabled(false);
    }
    m_deviation->setText("0.00");
    m_ok->setEnabled(false);
    m_align->hide();
}

void tvOpenGapFilesDlg::UpdateAccuracy(int part) {
    // Accuracy applies to a chosen file that is not STL. Within that, the radio buttons decide:
    // either the slider is enabled or the step and sag fields are, not both.
    const bool enabled = !m_path[part]->text().isEmpty() && !gaIsStlPath(m_path[part]->text().toStdString());
    const bool byStep = m_stepRadio[part]->isChecked();
    m_sliderRadio[part]->setEnabled(enabled);
    m_stepRadio[part]->setEnabled(enabled);
    m_slider[part]->setEnabled(enabled && !byStep);
    m_step[part]->setEnabled(enabled && byStep);
    m_sag[part]->setEnabled(enabled && byStep);
}

void tvOpenGapFilesDlg::SetPath(int part, const std::string& path) {
    (part == 0 ? m_files.referencePath : m_files.comparePath) = path;
    // The field has to hold the new path before UpdateAccuracy runs, as that reads the path from
    // the field and not from m_files.
    m_path[part]->setText(QString::fromStdString(path));
    UpdateAccuracy(part);
    m_ok->setEnabled(!m_files.referencePath.empty() && !m_files.comparePath.empty());
}

void tvOpenGapFilesDlg::Browse(int part) {
    uiFileDialogRequest request;
    request.mode = uiFileDialogMode::Open;
    request.filter = kFilter;
    request.flags = uiFileMustExist | uiHideReadOnly;
    // A cancelled file dialog gives no result, and the earlier path then stays.
    if (auto result = uiRunFileDialog(request)) SetPath(part, result->path);
}

void tvOpenGapFilesDlg::ReadControls() {
    m_files.referencePath = m_path[0]->text().toStdString();
    m_files.comparePath = m_path[1]->text().toStdString();
    gaAccuracy* accuracy[2] = {&m_files.reference, &m_files.compare};
    for (int part = 0; part < 2; ++part) {
        accuracy[part]->choice = m_stepRadio[part]->isChecked() ? 1 : 0;
        accuracy[part]->step = m_step[part]->text().toStdString();
        accuracy[part]->sag = m_sag[part]->text().toStdString();
    }
    m_files.minimumDeviation = m_deviation->text().toStdString();
}

bool tvOpenGapFilesDlg::TryAccept() {
    ReadControls();
    const int rc = gaCheckOk(m_files);
    // Copied back before the result is looked at, so the field shows the text as the check left
    // it, whether OK goes through or not.
    m_deviation->setText(QString::fromStdString(m_files.minimumDeviation));
    if (rc != 0) {
        uiShowMessage(rc);
        return false;
    }
    accept();
    return true;
}

bool tvOpenGapFilesDlg::TryAlign() {
    ReadControls();
    // Unlike OK, this leaves the deviation field alone. When the check passes, the dialog closes
    // with the same accepted result as OK.
    if (const int rc = gaCheckAlign(m_files)) {
        uiShowMessage(rc);
        return false;
    }
    accept();
    return true;
}
