/*
 * Turns the method dialog's fields into control states, stored text and a caption without touching
 * a window. On opening, the stored text is split into flag and threshold, and the threshold is
 * reformatted. On Calculate, the typed threshold is checked, put into the dialog and joined with
 * the flag for storing. Callers must set m_ignoreEdges before accepting, because the stored text
 * is built from it.
 */
#include "tvMethodChoice.h"

#include "tvMethodStrings.h"

#include "tvDisplayPrecision.h"
#include "tvNumberText.h"
#include "tvSelectMethodDlg.h"
#include "tvStrings.h"
#include "uiMessageSink.h"
#include "uiSettings.h"

tvMethodControlStates tvMethodControlsFor(const std::string& caption, int methodIndex, bool ignoreEdges) {
    tvRegisterMethodStrings();
    tvMethodControlStates states;
    // The caption must equal the table's text exactly, so the strings have to be registered before
    // this comparison.
    states.ignoreEdges = caption == tvLoadString(tvStrThicknessCheckerCaption) &&
                         methodIndex == static_cast<int>(tvMethod::Sphere);
    states.threshold = states.ignoreEdges && ignoreEdges;
    states.displayOption = methodIndex != static_cast<int>(tvMethod::Ray);
    return states;
}

bool tvParseIgnoreEdges(const std::string& value, int* flag, std::string* threshold) {
    if (value.empty()) return false;
    *flag = value[0] != '0' ? 1 : 0;
    *threshold = value.substr(1);
    return true;
}

std::string tvIgnoreEdgesText(int flag, const std::string& threshold) {
    return (flag ? "1" : "0") + threshold;
}

bool tvReadIgnoreEdges(tvSelectMethodDlg& dialog) {
    const uiSettings key;
    std::string value;
    if (!key.ReadString({}, kIgnoreEdgesValue, &value)) return false;
    return tvParseIgnoreEdges(value, &dialog.m_ignoreEdges, &dialog.m_thresholdText);
}

void tvPrepareMethodDialog(tvSelectMethodDlg& dialog) {
    // The result can be ignored: with nothing stored, the threshold already present is formatted
    // instead.
    if (dialog.m_readRegistry) tvReadIgnoreEdges(dialog);
    dialog.m_thresholdText = tvFixedText(tvTextToDouble(dialog.m_thresholdText), tvGetDecimalPlaces());
}

tvMethodAccept tvAcceptMethodChoice(tvSelectMethodDlg& dialog, const std::string& thresholdText) {
    tvRegisterMethodStrings();
    std::string text = thresholdText;
    // Works on a copy, so refused text does not reach the dialog.
    if (!tvNormalizeNumberText(&text)) {
        uiShowMessage(tvStrInvalidCutOff);
        return tvMethodAccept::InvalidThreshold;
    }
    dialog.m_thresholdText = text;
    uiSettings key;
    if (!key.WriteString({}, kIgnoreEdgesValue, tvIgnoreEdgesText(dialog.m_ignoreEdges, text)))
        uiShowMessage(tvStrRegistryWriteFailed);
    return tvMethodAccept::Accepted;
}

std::string tvMethodCaption(int methodIndex, int displayOption) {
    tvRegisterMethodStrings();
    switch (methodIndex) {
    case static_cast<int>(tvMethod::Ray):
        return tvLoadString(tvStrRayMethod);
    case static_cast<int>(tvMethod::Sphere):
        return tvLoadString(displayOption == 1 ? tvStrSphereContact : tvStrSphereDiameter);
    case static_cast<int>(tvMethod::MultiRay):
        return tvLoadString(tvStrMultiRay);
    default:
        return {};
    }
}
