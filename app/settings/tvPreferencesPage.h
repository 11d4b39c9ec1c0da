#pragma once
// The Preferences page: thickness method, how a thickness is shown, how the model is probed, and the
// intelligent mode of the reports (not stored in the settings file).

#include "tvOptionsPage.h"

#include <string>

struct tvPreferencesValues {
    int method = 0;           // 0 ray, 1 sphere
    int thicknessDisplay = 0; // 0 diameter, 1 contact distance
    int probeMode = 1;        // 0 mouse hover, 1 point click
    int intelligentMode = 1;
    bool operator==(const tvPreferencesValues&) const = default;
};

class tvPreferencesPage : public tvOptionsPageOf<tvPreferencesValues> {
public:
    using tvOptionsPageOf::tvOptionsPageOf;

    int GetMethod() const { return m_current.method; }
    int GetThicknessDisplay() const { return m_current.thicknessDisplay; }
    int GetProbeMode() const { return m_current.probeMode; }
    // "ON" or "OFF".
    std::string GetIntelligentModeText() const;

    const char* ElementName() const override { return "Preferences"; }
    void ReadElement(const tvXmlNode& element) override;

protected:
    void UpdateElement(tvXmlDocument& doc, tvXmlNode& element) const override;
};
