/*
 * Translates the Preferences values to and from the texts of their child elements. The intelligent
 * mode takes no part in this and is offered only as text.
 */
#include "tvPreferencesPage.h"

#include "tvSettingsStrings.h"
#include "tvSettingsXml.h"
#include "tvStrings.h"

#include <utility>
#include <vector>

namespace {
// Values outside the pair still get a text: probeMode 2 is written as "MouseHover" and read back
// as 0.
std::vector<std::pair<const char*, std::string>> ChildTexts(const tvPreferencesValues& v) {
    return {{"Method", v.method != 0 ? "Sphere" : "Ray"},
            {"Thickness", v.thicknessDisplay != 0 ? "ContactDistance" : "Diameter"},
            {"Probe", v.probeMode == 1 ? "PointClick" : "MouseHover"}};
}
} // namespace

std::string tvPreferencesPage::GetIntelligentModeText() const {
    tvRegisterSettingsStrings();
    return tvLoadString(m_current.intelligentMode == 1 ? tvStrOn : tvStrOff);
}

void tvPreferencesPage::ReadElement(const tvXmlNode& element) {
    std::string text;
    // The match is exact and unknown text takes the other choice: "ray" gives 1, the sphere, while
    // an unknown probe text gives 0.
    if (tvReadChildText(element, "Method", &text)) m_current.method = text == "Ray" ? 0 : 1;
    if (tvReadChildText(element, "Thickness", &text)) m_current.thicknessDisplay = text == "Diameter" ? 0 : 1;
    if (tvReadChildText(element, "Probe", &text)) m_current.probeMode = text == "PointClick" ? 1 : 0;
}

void tvPreferencesPage::UpdateElement(tvXmlDocument& doc, tvXmlNode& element) const {
    for (const auto& [name, text] : ChildTexts(m_current))
        tvSetChildText(doc, element, name, text);
}
