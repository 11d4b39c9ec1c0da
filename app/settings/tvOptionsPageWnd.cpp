/*
 * Links an options page with its window: the constructor registers the window and the destructor
 * withdraws it, so the page must outlive the window. Controls are found by their id written as the
 * object name.
 */
#include "tvOptionsPageWnd.h"

#include "tvControlColors.h"
#include "tvProgramInfo.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

tvOptionsPageWnd::tvOptionsPageWnd(tvOptionsPage* page, QWidget* parent) : QWidget(parent), m_page(page) {
    m_page->SetWindow(this);
}

tvOptionsPageWnd::~tvOptionsPageWnd() {
    m_page->SetWindow(nullptr);
}

QWidget* tvOptionsPageWnd::Control(int controlId) const {
    // findChild searches all levels, so a control moved into a group box is still found.
    return findChild<QWidget*>(QString::number(controlId));
}

std::string tvOptionsPageWnd::ControlText(int controlId) const {
    const auto* edit = qobject_cast<const QLineEdit*>(Control(controlId));
    return edit ? edit->text().toStdString() : std::string();
}

void tvOptionsPageWnd::FocusControl(int controlId) {
    if (QWidget* w = Control(controlId)) w->setFocus(Qt::OtherFocusReason);
}

void tvOptionsPageWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), tvToQColor(tvGetDialogBackgroundColor()));
    // The colours are applied again at each paint, so a changed look-and-feel reaches the controls
    // too.
    tvForEachControl(this,
                     [](QWidget* control, tvControlKind kind) { tvApplyDialogBackground(control, kind); });
}

QButtonGroup* tvOptionsPageWnd::MakeRadioPair(int firstId, const char* first, int secondId,
                                              const char* second) {
    auto* group = new QButtonGroup(this);
    group->addButton(Make<QRadioButton>(firstId, QString::fromUtf8(first)), 0);
    group->addButton(Make<QRadioButton>(secondId, QString::fromUtf8(second)), 1);
    return group;
}

void tvOptionsPageWnd::CheckIndex(QButtonGroup* group, int index) {
    // A non-zero index checks the second button, so 5 acts like 1.
    if (QAbstractButton* b = group->button(index != 0 ? 1 : 0)) b->setChecked(true);
}

int tvOptionsPageWnd::CheckedIndex(const QButtonGroup* group) {
    // With no button checked, checkedId is -1 and the result is 0.
    return group->checkedId() == 1 ? 1 : 0;
}
