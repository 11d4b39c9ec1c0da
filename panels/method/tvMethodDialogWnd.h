#pragma once
// The method dialog's window: it moves the dialog's fields into its controls when opened and back on
// Calculate. Controls carry their numbers as object names ("1138" "&Ray Method", ...).

#include "tvDialog.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class tvSelectMethodDlg;

class tvMethodDialogWnd : public tvDialog {
public:
    tvMethodDialogWnd(tvSelectMethodDlg* choices, QWidget* parent = nullptr);

    QPushButton* CalculateButton() const { return m_calculate; }
    QRadioButton* RayButton() const { return m_ray; }
    QRadioButton* SphereButton() const { return m_sphere; }
    QCheckBox* IgnoreEdgesBox() const { return m_ignore; }
    QLineEdit* ThresholdEdit() const { return m_threshold; }
    QGroupBox* DisplayGroup() const { return m_displayGroup; }

    void accept() override;

private:
    void OnMethodClicked(int index);
    void OnIgnoreToggled();
    void ApplyStates();

    tvSelectMethodDlg* m_choices; // not owned
    QPushButton* m_calculate = nullptr;
    QRadioButton* m_ray = nullptr;
    QRadioButton* m_sphere = nullptr;
    QRadioButton* m_multiRay = nullptr;
    QButtonGroup* m_methods = nullptr;
    QCheckBox* m_ignore = nullptr;
    QLabel* m_thresholdLabel = nullptr;
    QLineEdit* m_threshold = nullptr;
    QLabel* m_unitLabel = nullptr;
    QGroupBox* m_displayGroup = nullptr;
    QRadioButton* m_diameter = nullptr;
    QRadioButton* m_contact = nullptr;
    int m_method = 0;
    int m_ignoreFlag = 0;
};
