/*
 * Edits copies of the method choices and writes them back when Calculate succeeds. The constructor
 * first has tvPrepareMethodDialog refresh the fields, then fills the controls from them. Clicks
 * update m_method and m_ignoreFlag, from which ApplyStates works out the enabled controls. Cancel
 * or a refused threshold leaves the caller's method and display option as they were.
 */
#include "tvMethodDialogWnd.h"

#include "tvMethodChoice.h"
#include "tvMethodStrings.h"

#include "tvProgramInfo.h"
#include "tvSelectMethodDlg.h"
#include "tvStrings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Returns the pointer with its own type, so a control can be created, named and assigned in one
// expression.
template <class W> W* Named(W* widget, const char* id) {
    widget->setObjectName(id);
    return widget;
}
} // namespace

tvMethodDialogWnd::tvMethodDialogWnd(tvSelectMethodDlg* choices, QWidget* parent)
    : tvDialog(parent), m_choices(choices), m_method(choices->m_method),
      m_ignoreFlag(choices->m_ignoreEdges) {
    tvRegisterMethodStrings();
    tvPrepareMethodDialog(*choices);
    // Read a second time, because tvPrepareMethodDialog may have loaded another flag since the
    // initialiser copied it.
    m_ignoreFlag = choices->m_ignoreEdges;

    auto* layout = new QVBoxLayout(this);
    m_methods = new QButtonGroup(this);
    m_ray = Named(new QRadioButton("&Ray Method", this), "1138");
    m_sphere = Named(new QRadioButton("&Sphere Method", this), "1139");
    m_multiRay = Named(new QRadioButton("Multi-Ray", this), "1137");
    m_ray->setToolTip(QString::fromStdString(tvLoadString(tvStrPreferredThin)));
    m_sphere->setToolTip(QString::fromStdString(tvLoadString(tvStrPreferredThick)));
    // The button ids are the method indices; idClicked passes them straight to OnMethodClicked.
    m_methods->addButton(m_ray, 0);
    m_methods->addButton(m_sphere, 1);
    m_methods->addButton(m_multiRay, 2);
    // An index without a button, such as -1, finds null and leaves the methods unchecked.
    if (QAbstractButton* current = m_methods->button(m_method)) current->setChecked(true);
    // Hidden but still in the group, so a dialog with method index 2 keeps that method until
    // another one is clicked.
    m_multiRay->hide();
    layout->addWidget(m_ray);
    layout->addWidget(m_sphere);
    layout->addWidget(m_multiRay);

    m_displayGroup = Named(new QGroupBox(this), "1327");
    auto* displayLayout = new QHBoxLayout(m_displayGroup);
    // Being children of the group box, these two exclude each other without affecting the method
    // buttons.
    m_diameter = Named(new QRadioButton("Diameter", m_displayGroup), "1325");
    m_contact = Named(new QRadioButton("Contact Distance", m_displayGroup), "1326");
    (choices->m_displayOption == 1 ? m_contact : m_diameter)->setChecked(true);
    displayLayout->addWidget(m_diameter);
    displayLayout->addWidget(m_contact);
    layout->addWidget(m_displayGroup);

    m_ignore = Named(new QCheckBox("Ignore Thickness at Edges", this), "1197");
    m_ignore->setChecked(m_ignoreFlag != 0);
    layout->addWidget(m_ignore);
    auto* thresholdRow = new QHBoxLayout;
    m_thresholdLabel = Named(new QLabel("Thickness Values Below:", this), "1198");
    m_threshold = Named(new QLineEdit(QString::fromStdString(choices->m_thresholdText), this), "1199");
    m_unitLabel = Named(new QLabel(QString::fromStdString(tvGetUnitName()), this), "1200");
    thresholdRow->addWidget(m_thresholdLabel);
    thresholdRow->addWidget(m_threshold);
    thresholdRow->addWidget(m_unitLabel);
    layout->addLayout(thresholdRow);

    auto* buttons = new QDialogButtonBox(this);
    m_calculate = Named(buttons->addButton("&Calculate", QDialogButtonBox::AcceptRole), "1");
    m_calculate->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &tvMethodDialogWnd::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &tvMethodDialogWnd::reject);

    // The disabled start is used up here: resetting the field to 1 makes the next opening start
    // with Calculate enabled unless it is cleared again.
    m_calculate->setEnabled(choices->m_calculateEnabled != 0);
    choices->m_calculateEnabled = 1;
    // Needs all the controls it switches, so it comes after they have been created.
    ApplyStates();
    setWindowTitle(QString::fromStdString(choices->m_caption));
    move(30, 100);

    connect(m_methods, &QButtonGroup::idClicked, this, &tvMethodDialogWnd::OnMethodClicked);
    connect(m_ignore, &QCheckBox::clicked, this, &tvMethodDialogWnd::OnIgnoreToggled);
    connect(m_diameter, &QRadioButton::clicked, this, [this] { m_calculate->setEnabled(true); });
    connect(m_contact, &QRadioButton::clicked, this, [this] { m_calculate->setEnabled(true); });
    // textEdited reports typing only, so setting the text from code does not enable Calculate.
    connect(m_threshold, &QLineEdit::textEdited, this, [this] { m_calculate->setEnabled(true); });
}

void tvMethodDialogWnd::ApplyStates() {
    const tvMethodControlStates states =
        tvMethodControlsFor(m_choices->m_caption, m_method, m_ignoreFlag != 0);
    m_ignore->setEnabled(states.ignoreEdges);
    for (QWidget* w : {static_cast<QWidget*>(m_threshold), static_cast<QWidget*>(m_thresholdLabel),
                       static_cast<QWidget*>(m_unitLabel)})
        w->setEnabled(states.threshold);
    m_displayGroup->setEnabled(states.displayOption);
}

void tvMethodDialogWnd::OnMethodClicked(int index) {
    // m_ignoreFlag is left alone, so the check mark survives a switch to the ray method and back.
    m_method = index;
    ApplyStates();
    m_calculate->setEnabled(true);
}

void tvMethodDialogWnd::OnIgnoreToggled() {
    // The flag and the check box start out equal and flip together on each click.
    m_ignoreFlag = m_ignoreFlag ? 0 : 1;
    ApplyStates();
    m_calculate->setEnabled(true);
}

void tvMethodDialogWnd::accept() {
    // The edge flag goes in first: the stored value is written from it.
    const int oldFlag = m_choices->m_ignoreEdges;
    m_choices->m_ignoreEdges = m_ignoreFlag;
    if (tvAcceptMethodChoice(*m_choices, m_threshold->text().toStdString()) != tvMethodAccept::Accepted) {
        // Puts the old flag back, so a refused threshold changes none of the choices. Returning
        // without the base accept keeps the window open.
        m_choices->m_ignoreEdges = oldFlag;
        return;
    }
    // Shows the text as it was taken, for example "0.50" for a typed "0.5".
    m_threshold->setText(QString::fromStdString(m_choices->m_thresholdText));
    m_choices->m_method = m_method;
    m_choices->m_displayOption = m_contact->isChecked() ? 1 : 0;
    tvDialog::accept();
}
