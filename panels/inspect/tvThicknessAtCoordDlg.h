#pragma once
// "Thickness at Coordinates": the result value at a point typed as "x, y, z".

#include "tvDialog.h"

#include "hvpexVec3.h"

class QLineEdit;
class QPushButton;
class qmMetaDoc;

class tvThicknessAtCoordDlg : public tvDialog {
public:
    // doc: the tool document asked; null asks the current tool's document of the active model at each OK.
    explicit tvThicknessAtCoordDlg(QWidget* parent = nullptr, qmMetaDoc* doc = nullptr);

    QLineEdit* CoordinatesEdit() const { return m_coordinates; }
    QLineEdit* ResultEdit() const { return m_result; }
    QPushButton* OkButton() const { return m_ok; }
    const hvpexVec3& GetPoint() const { return m_point; }

    // OK: the value at the typed point; the dialog stays open.
    void accept() override;

private:
    qmMetaDoc* Document() const;

    qmMetaDoc* m_doc; // not owned
    QLineEdit* m_result = nullptr;
    QLineEdit* m_coordinates = nullptr;
    QPushButton* m_ok = nullptr;
    hvpexVec3 m_point;
};
