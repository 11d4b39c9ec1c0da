#pragma once
// Dialog 178 "Gap Analysis": the reference and compare surfaces with their accuracy entries and the
// minimum deviation. The checks are gaGapFiles'; the dialog shows their one message and stays open.

#include "gaGapFiles.h"

#include "tvDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class tvOpenGapFilesDlg : public tvDialog {
public:
    explicit tvOpenGapFilesDlg(QWidget* parent = nullptr);

    // All fields as on opening; "Allign" hidden.
    void Reset();
    // A browse result for one part (0 reference, 1 compare): stored, shown, and the part's accuracy
    // controls enabled unless the file is STL.
    void SetPath(int part, const std::string& path);
    // The controls read into the entries.
    void ReadControls();
    // OK's checks; true (the dialog accepted) when they pass.
    bool TryAccept();
    bool TryAlign();

    const gaGapFiles& GetFiles() const { return m_files; }
    QLineEdit* PathEdit(int part) const { return m_path[part]; }
    QLineEdit* StepEdit(int part) const { return m_step[part]; }
    QLineEdit* SagEdit(int part) const { return m_sag[part]; }
    QRadioButton* StepRadio(int part) const { return m_stepRadio[part]; }
    QLineEdit* DeviationEdit() const { return m_deviation; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* AlignButton() const { return m_align; }

    static constexpr const char* kFilter = "STL (*.stl)|*.stl|Model (*.tv)|*.tv|Exchange File (*.tvx)|*.tvx|"
                                           "CATIA V5(*.CATPart)|*.CATPart|CATIA V4(*.model)|*.model|"
                                           "Pro/E(*.prt*)|*.prt*||";

private:
    void Browse(int part);
    void UpdateAccuracy(int part);

    gaGapFiles m_files;
    QLineEdit* m_path[2];
    QRadioButton* m_sliderRadio[2];
    QRadioButton* m_stepRadio[2];
    QSlider* m_slider[2];
    QLineEdit* m_step[2];
    QLineEdit* m_sag[2];
    QLineEdit* m_deviation;
    QPushButton* m_ok;
    QPushButton* m_align;
};
