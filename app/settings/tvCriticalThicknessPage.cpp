/*
 * Reads and writes the critical region's view settings as XML children, and checks them before
 * they are written. ReadElement brings the file's values into m_current, and UpdateElement writes
 * m_current back under the same child names. CheckBeforeWrite first has the view angle checked,
 * then shows the selected region again if its view or angle differs from the remembered pair.
 */
#include "tvCriticalThicknessPage.h"

#include "CNativeTVApp.h"
#include "tvICriticalPanelFormView.h"
#include "tvNumberText.h"
#include "tvSettingsStrings.h"
#include "tvSettingsXml.h"
#include "uiMessageSink.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<const char*, std::string>> ChildTexts(const tvCriticalThicknessValues& v) {
    return {{"Animation", tvIntText(v.useAnimation)},
            {"CriticalRegionView", v.regionView != 0 ? "ViewClippedSelection" : "ViewRegion"},
            {"ViewAngle", tvFixedText(v.viewAngle, 0, 2)}};
}
} // namespace

// The text is tested first because a text that is no number leaves the old angle in place: with
// "abc" typed over 30, the range test alone would pass. The negated range test also refuses a NaN,
// for which both comparisons are false.
int tvCheckViewAngle(const std::string& text, double angle) {
    if (!tvIsNumericText(text)) return tvStrAngleNotNumeric;
    if (!(angle >= kMinViewAngle && angle <= kMaxViewAngle)) return tvStrAngleOutOfRange;
    return 0;
}

void tvCriticalThicknessPage::ReadElement(const tvXmlNode& element) {
    std::string text;
    tvReadChildInt(element, "Animation", &m_current.useAnimation);
    // Any text other than exactly "ViewRegion" selects the clipped section; a missing child keeps
    // the current view.
    if (tvReadChildText(element, "CriticalRegionView", &text))
        m_current.regionView = text == "ViewRegion" ? 0 : 1;
    // std::clamp would hand a NaN back unchanged, so that case is tested first and gives 0. An
    // angle of 60 becomes 45.
    double angle = m_current.viewAngle;
    // An angle the view cannot take (or no number at all) is brought into the view's range.
    if (tvReadChildDouble(element, "ViewAngle", &angle))
        m_current.viewAngle =
            std::isnan(angle) ? kMinViewAngle : std::clamp(angle, kMinViewAngle, kMaxViewAngle);
}

void tvCriticalThicknessPage::UpdateElement(tvXmlDocument& doc, tvXmlNode& element) const {
    for (const auto& [name, text] : ChildTexts(m_current))
        tvSetChildText(doc, element, name, text);
}

bool tvCriticalThicknessPage::ValidateViewAngle() {
    const tvIPageWindow* window = GetWindow();
    const int message =
        tvCheckViewAngle(window ? window->ControlText(kViewAngleEditId) : std::string(), m_current.viewAngle);
    if (message == 0) return true;
    tvRegisterSettingsStrings();
    uiShowMessage(message);
    return false;
}

void tvCriticalThicknessPage::RememberInitialView() {
    m_viewAtInit = m_current.regionView;
    m_angleAtInit = m_current.viewAngle;
}

// A change of the animation flag alone does not show the region again. The new pair is remembered
// even when there is no panel, so going from 30 to 40 degrees causes one refresh and a second
// Apply with 40 causes none. A failed angle check leaves the remembered pair as it was.
bool tvCriticalThicknessPage::CheckBeforeWrite() {
    if (!ValidateViewAngle()) return false;
    if (m_current.regionView != m_viewAtInit || m_current.viewAngle != m_angleAtInit) {
        if (CNativeTVApp* app = tvGetApp())
            if (tvICriticalPanelFormView* panel = app->GetCriticalPanel()) panel->ViewSelectedRegion();
        RememberInitialView();
    }
    return true;
}
