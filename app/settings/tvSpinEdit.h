#pragma once
// An edit with stepping buttons: the text is free (so a page can check what was typed), and each step
// moves the whole-number position within the range and writes it into the edit.

#include <QWidget>

class QLineEdit;
class QToolButton;

class tvSpinEdit : public QWidget {
public:
    // editId and spinId name the edit and the buttons' holder (their object names).
    tvSpinEdit(int editId, int spinId, QWidget* parent);

    void SetRange(int lo, int hi);
    // Writes the position into the edit (the range bounds only the steps).
    void SetPosition(int position);
    // The edit's leading whole number, kept within the range.
    int GetPosition() const;
    QString Text() const;
    void SetText(const QString& text);
    QLineEdit* Edit() const { return m_edit; }

private:
    void Step(int delta);

    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_lo = 0;
    int m_hi = 100;
};
