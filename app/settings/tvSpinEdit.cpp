/*
 * Joins a line edit and two stacked arrow buttons into one widget whose only stored value is the
 * edit's text. A click reads the position from that text, moves it by one and writes it back, so
 * typed text is the start of the next step.
 */
#include "tvSpinEdit.h"

#include "tvNumberText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

tvSpinEdit::tvSpinEdit(int editId, int spinId, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_up(new QToolButton), m_down(new QToolButton) {
    m_edit->setObjectName(QString::number(editId));
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QString::number(spinId));
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        column->addWidget(b);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_edit);
    row->addWidget(buttons);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

// Text already in the edit is not adjusted. lo must not exceed hi, since std::clamp requires
// ordered bounds.
void tvSpinEdit::SetRange(int lo, int hi) {
    m_lo = lo;
    m_hi = hi;
}

void tvSpinEdit::SetPosition(int position) {
    // A value from the file beyond the steps' range is shown as it is, so that OK does not change it.
    m_edit->setText(QString::number(position));
}

int tvSpinEdit::GetPosition() const {
    const double v = tvTextToDouble(m_edit->text().toStdString());
    // Infinity and NaN count as the lower bound; a NaN would pass through std::clamp, and its cast
    // to int is undefined.
    if (!std::isfinite(v)) return m_lo;
    // Clamping happens in double, before the cast, so a huge number cannot overflow int. The cast
    // drops the fraction: 7.9 becomes 7.
    return static_cast<int>(std::clamp(v, static_cast<double>(m_lo), static_cast<double>(m_hi)));
}

QString tvSpinEdit::Text() const {
    return m_edit->text();
}

void tvSpinEdit::SetText(const QString& text) {
    m_edit->setText(text);
}

void tvSpinEdit::Step(int delta) {
    // With the range 0 to 100 and 250 in the edit, the position reads as 100, so a step down
    // writes 99.
    SetPosition(std::clamp(GetPosition() + delta, m_lo, m_hi));
}
