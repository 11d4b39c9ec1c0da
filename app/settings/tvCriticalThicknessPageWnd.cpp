/*
 * Shows the page's critical thickness values in a check box, a radio pair and an angle edit, and
 * collects them again. UpdateControls fills the controls from the page, and ExchangeFromControls
 * builds a full set of values from them and hands it back. The constructor ends by having the page
 * remember its view and angle, the state that a later Apply is compared with.
 */
#include "tvCriticalThicknessPageWnd.h"

#include "tvCriticalThicknessPage.h"
#include "tvNumberText.h"
#include "tvSpinEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

tvCriticalThicknessPageWnd::tvCriticalThicknessPageWnd(tvCriticalThicknessPage* page, QWidget* parent)
    : tvOptionsPageWnd(page, parent), m_page(page),
      m_animation(Make<QCheckBox>(1247, QStringLiteral("Use Animation"))),
      m_view(MakeRadioPair(1328, "View Region", 1329, "View Clipped Section")),
      m_angle(new tvSpinEdit(kViewAngleEditId, 1330, this)) {
    m_angle->SetRange(static_cast<int>(kMinViewAngle), static_cast<int>(kMaxViewAngle));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_animation, 0, 0, 1, 3);
    // The button ids 0 and 1 are the values of regionView, so the radio index needs no translation
    // in either direction.
    grid->addWidget(m_view->button(0), 1, 0, 1, 3);
    grid->addWidget(m_view->button(1), 2, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("View At Angle"), this), 3, 0);
    grid->addWidget(m_angle, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("deg"), this), 3, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);
    UpdateControls();
    page->RememberInitialView();
}

void tvCriticalThicknessPageWnd::UpdateControls() {
    const tvCriticalThicknessValues& v = m_page->GetValues();
    m_animation->setChecked(v.useAnimation != 0);
    CheckIndex(m_view, v.regionView);
    // The stepping buttons hold whole degrees: the edit shows the angle cut to one.
    m_angle->SetPosition(static_cast<int>(v.viewAngle));
}

// The angle is passed on without a range check: 60 reaches the page as 60, and tvCheckViewAngle
// refuses it there with a message. That is why this method has no failing path.
bool tvCriticalThicknessPageWnd::ExchangeFromControls() {
    tvCriticalThicknessValues v = m_page->GetValues();
    v.useAnimation = m_animation->isChecked() ? 1 : 0;
    v.regionView = CheckedIndex(m_view);
    // A text that is no number keeps the angle; the angle check then names the text.
    double angle = v.viewAngle;
    if (tvReadLeadingNumber(m_angle->Text().toStdString(), &angle) > 0) v.viewAngle = angle;
    m_page->SetValues(v);
    return true;
}
