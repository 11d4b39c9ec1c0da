/*
 * Carries the display settings between m_current and their XML element, with the background colour
 * split into three child elements. ReadElement and UpdateElement use the same child names, so what
 * one writes the other finds. The silenced warnings live apart from this, in the registry, and
 * ShowAllWarnings works on them directly.
 */
#include "tvDisplayPage.h"

#include "tvSettingsRegistry.h"
#include "tvSettingsXml.h"

#include <algorithm>

namespace {
// The order must match the byte arrays in SetColorChildren and ReadElement, which are paired with
// these names by index.
const char* const kColorChildren[3] = {"Red", "Green", "Blue"};

void SetColorChildren(tvXmlDocument& doc, tvXmlNode& colour, tvColorRef c) {
    const int bytes[3] = {tvRedOf(c), tvGreenOf(c), tvBlueOf(c)};
    for (int i = 0; i < 3; ++i)
        tvSetChildText(doc, colour, kColorChildren[i], tvIntText(bytes[i]));
}
} // namespace

void tvDisplayPage::ReadElement(const tvXmlNode& element) {
    tvReadChildInt(element, "BkgroundColorStatus", &m_current.customBackground);
    // Without the colour element the default colour comes back, and each missing byte is the default's.
    int bytes[3] = {tvRedOf(kDefaultBackgroundColor), tvGreenOf(kDefaultBackgroundColor),
                    tvBlueOf(kDefaultBackgroundColor)};
    // With just a Red child of 10, the default's other bytes stay and the colour is 10, 64, 128.
    // Unlike the other settings, a missing colour does not keep the current value.
    if (std::unique_ptr<tvXmlNode> colour = element.FindChild("BackgroundColor"))
        for (int i = 0; i < 3; ++i)
            tvReadChildInt(*colour, kColorChildren[i], &bytes[i]);
    m_current.backgroundColor = tvRGB(bytes[0], bytes[1], bytes[2]);
    // A missing child keeps the current number of places; a file's 12 is cut to 10.
    int places = m_current.decimalPlaces;
    if (tvReadChildInt(element, "DecimalPlaces", &places))
        m_current.decimalPlaces = std::clamp(places, kMinDecimalPlaces, kMaxDecimalPlaces);
    tvReadChildInt(element, "DisplayOrigin", &m_current.displayOrigin);
    tvReadChildInt(element, "ShowWarnings", &m_current.showWarnings);
}

void tvDisplayPage::UpdateElement(tvXmlDocument& doc, tvXmlNode& element) const {
    tvSetChildText(doc, element, "BkgroundColorStatus", tvIntText(m_current.customBackground));
    std::unique_ptr<tvXmlNode> colour = tvFindOrAppendElement(doc, element, "BackgroundColor");
    SetColorChildren(doc, *colour, m_current.backgroundColor);
    tvSetChildText(doc, element, "DecimalPlaces", tvIntText(m_current.decimalPlaces));
    tvSetChildText(doc, element, "DisplayOrigin", tvIntText(m_current.displayOrigin));
    tvSetChildText(doc, element, "ShowWarnings", tvIntText(m_current.showWarnings));
}

// Takes effect at once and needs no page object; the showWarnings value of the settings file is
// not changed by it.
void tvDisplayPage::ShowAllWarnings() {
    tvRegDeleteTree(kWarningsSubkey);
}
