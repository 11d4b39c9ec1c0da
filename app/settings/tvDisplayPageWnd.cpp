/*
 * Shows the display settings and takes them back, with two controls that act at once. The check
 * boxes and the decimal places wait for ExchangeFromControls, which refuses a text that is no
 * whole number. A chosen colour goes straight into the page's values, and Show All Warnings goes
 * straight to the registry.
 */
#include "tvDisplayPageWnd.h"

#include "tvButton.h"
#include "tvControlColors.h"
#include "tvDisplayPage.h"
#include "tvSettingsStrings.h"
#include "tvSpinEdit.h"
#include "tvStrings.h"
#include "uiMessageSink.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <charconv>

namespace {
// A whole number with blanks around it and nothing else, as the data exchange of an int takes it.
bool ParseInt(const std::string& text, int* value) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = text.find_last_not_of(" \t");
    // std::from_chars does not accept a leading plus sign, so it is stepped over: " +3 " gives 3.
    const char* begin = text.data() + first + (text[first] == '+' ? 1 : 0);
    const char* end = text.data() + last + 1;
    auto [stop, ec] = std::from_chars(begin, end, *value);
    // The whole text must be used up: "3.5" stops at the point and fails. A number too large for
    // an int fails through ec.
    return ec == std::errc() && stop == end;
}
} // namespace

tvDisplayPageWnd::tvDisplayPageWnd(tvDisplayPage* page, QWidget* parent)
    : tvOptionsPageWnd(page, parent), m_page(page),
      m_custom(Make<QCheckBox>(1260, QStringLiteral("Custom Background Color"))),
      m_colour(Make<tvButton>(1019)), m_decimals(new tvSpinEdit(1259, 1258, this)),
      m_origin(Make<QCheckBox>(1070, QStringLiteral("Display Origin"))),
      m_showWarnings(Make<QPushButton>(1298, QStringLiteral("Show All Warnings"))) {
    m_decimals->SetRange(0, kSpinMaxDecimalPlaces);
    m_colour->setFixedSize(48, 24);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_custom, 0, 0);
    grid->addWidget(m_colour, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Decimal Places"), this), 1, 0);
    grid->addWidget(m_decimals, 1, 1);
    grid->addWidget(m_origin, 2, 0);
    grid->addWidget(m_showWarnings, 3, 0);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
    connect(m_custom, &QCheckBox::toggled, m_colour, &QWidget::setEnabled);
    connect(m_colour, &QPushButton::clicked, this, [this] { OnChooseColor(); });
    connect(m_showWarnings, &QPushButton::clicked, this, [] { tvDisplayPage::ShowAllWarnings(); });
    // The comma expression registers the strings before the tip is loaded, once for all windows of
    // this class. As a static, the text outlives the constructor, and so does the pointer passed
    // on below.
    static const std::string tip = (tvRegisterSettingsStrings(), tvLoadString(tvStrActivatesAllWarnings));
    m_tips.AddTool(1298, "", false);
    m_tips.RelayEventWithText(nullptr, 1298, tip.c_str());
    UpdateControls();
}

void tvDisplayPageWnd::UpdateControls() {
    const tvDisplayValues& v = m_page->GetValues();
    m_custom->setChecked(v.customBackground != 0);
    // Set here as well as by the toggled connection, which stays silent when the box already has
    // the wanted state, as on opening with no custom background.
    m_colour->setEnabled(v.customBackground != 0);
    m_colour->SetColor(v.backgroundColor);
    m_decimals->SetPosition(v.decimalPlaces);
    m_origin->setChecked(v.displayOrigin != 0);
}

// A text that is no integer ends the exchange before SetValues, so the page keeps all its values,
// and the focus returns to the edit. The colour is not read from a control: it comes along in the
// copy of the page's values.
bool tvDisplayPageWnd::ExchangeFromControls() {
    tvDisplayValues v = m_page->GetValues();
    int places = 0;
    if (!ParseInt(m_decimals->Text().toStdString(), &places)) {
        tvRegisterSettingsStrings();
        uiShowMessage(tvStrEnterInteger);
        FocusControl(1259);
        return false;
    }
    // A whole number out of range is cut without a message: 12 becomes 10. A text of 8 is kept,
    // although the stepping range ends at 5.
    v.decimalPlaces = std::clamp(places, kMinDecimalPlaces, kMaxDecimalPlaces);
    v.customBackground = m_custom->isChecked() ? 1 : 0;
    v.displayOrigin = m_origin->isChecked() ? 1 : 0;
    m_page->SetValues(v);
    return true;
}

void tvDisplayPageWnd::OnChooseColor() {
    const QColor chosen = QColorDialog::getColor(tvToQColor(m_page->GetBackgroundColor()), this);
    // A cancelled dialog returns an invalid colour, and the old one stays.
    if (!chosen.isValid()) return;
    // Only the colour changes in this copy of the page's values; check boxes and places not yet
    // exchanged stay in their controls.
    tvDisplayValues v = m_page->GetValues();
    v.backgroundColor = tvFromQColor(chosen);
    m_page->SetValues(v);
    m_colour->SetColor(v.backgroundColor);
}
