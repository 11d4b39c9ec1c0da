/*
 * Carries the Preferences values between the page and its radio buttons. The constructor builds
 * the groups, lays them out and fills them through UpdateControls; ExchangeFromControls takes the
 * choices back into the page's current values, without touching the file.
 */
#include "tvPreferencesPageWnd.h"

#include "CNativeTVApp.h"
#include "tvLabel.h"
#include "tvPreferencesPage.h"
#include "tvSettingsStrings.h"
#include "tvStrings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

namespace {
// Adding the buttons to the box's layout makes the box their parent; they keep their group and
// their ids.
QGroupBox* Box(const char* title, QButtonGroup* group, QWidget* parent) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    auto* column = new QVBoxLayout(box);
    for (QAbstractButton* b : group->buttons())
        column->addWidget(b);
    return box;
}
} // namespace

tvPreferencesPageWnd::tvPreferencesPageWnd(tvPreferencesPage* page, QWidget* parent)
    : tvOptionsPageWnd(page, parent), m_page(page), m_method(MakeRadioPair(1138, "Ray", 1139, "Sphere")),
      m_display(MakeRadioPair(1292, "Diameter", 1293, "Contact Distance")),
      m_probe(MakeRadioPair(1135, "Mouse Hover", 1136, "Point Click")),
      m_intelligent(Make<QCheckBox>(1369, QStringLiteral("Intelligent Mode"))), m_help(Make<tvLabel>(1377)) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(Box("Method", m_method, this), 0, 0);
    grid->addWidget(Box("Thickness Display", m_display, this), 0, 1);
    grid->addWidget(Box("Probe", m_probe, this), 1, 0);
    grid->addWidget(m_intelligent, 1, 1);
    grid->addWidget(m_help, 2, 1);
    grid->setRowStretch(3, 1);
    // Kept for the reports; the user does not choose it here.
    m_intelligent->hide();
    m_help->hide();
    m_help->SetHandCursor(true);
    // The comma operator registers the strings before the lookup. Being static, the text is loaded
    // once and shared by later windows.
    static const std::string tip = (tvRegisterSettingsStrings(), tvLoadString(tvStrImportantResultsOnly));
    m_tips.AddTool(1369, "", false);
    m_tips.RelayEventWithText(nullptr, 1369, tip.c_str());
    // Comes last because it needs all the controls to exist.
    UpdateControls();
}

void tvPreferencesPageWnd::UpdateControls() {
    const tvPreferencesValues& v = m_page->GetValues();
    CheckIndex(m_method, v.method);
    CheckIndex(m_display, v.thicknessDisplay);
    // Only 1 means point click here, while CheckIndex alone would take 2 for it as well; the
    // file's text follows the same rule.
    CheckIndex(m_probe, v.probeMode == 1 ? 1 : 0);
    m_intelligent->setChecked(v.intelligentMode != 0);
}

bool tvPreferencesPageWnd::ExchangeFromControls() {
    tvPreferencesValues v = m_page->GetValues();
    v.method = CheckedIndex(m_method);
    v.thicknessDisplay = CheckedIndex(m_display);
    v.probeMode = CheckedIndex(m_probe);
    // The hidden box carries the mode through unchanged for 0 and 1; any other value comes back as
    // 1.
    v.intelligentMode = m_intelligent->isChecked() ? 1 : 0;
    m_page->SetValues(v);
    // Radio buttons and a check box cannot hold a value to refuse, so this exchange never stops
    // OK.
    return true;
}
