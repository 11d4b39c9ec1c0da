#pragma once
// The Display page: the 3D view's custom background, the decimal places of every shown number, the
// origin triad, and the flag that all warnings are shown (kept in the settings file only).

#include "tvColor.h"
#include "tvOptionsPage.h"

struct tvDisplayValues {
    tvColorRef backgroundColor = tvRGB(0, 64, 128);
    int decimalPlaces = 2;
    int customBackground = 0;
    int displayOrigin = 0;
    int showWarnings = 1;
    bool operator==(const tvDisplayValues&) const = default;
};

inline constexpr tvColorRef kDefaultBackgroundColor = tvRGB(0, 64, 128);
// Decimal places taken from a file; the page's spin steps within 0..5.
inline constexpr int kMinDecimalPlaces = 0;
inline constexpr int kMaxDecimalPlaces = 10;

class tvDisplayPage : public tvOptionsPageOf<tvDisplayValues> {
public:
    using tvOptionsPageOf::tvOptionsPageOf;

    tvColorRef GetBackgroundColor() const { return m_current.backgroundColor; }
    int GetCustomBackground() const { return m_current.customBackground; }
    int GetDecimalPlaces() const { return m_current.decimalPlaces; }
    int GetDisplayOrigin() const { return m_current.displayOrigin; }

    const char* ElementName() const override { return "Display"; }
    void ReadElement(const tvXmlNode& element) override;

    // Every warning the user silenced is shown again (the registry's Warnings subkey goes).
    static void ShowAllWarnings();

protected:
    void UpdateElement(tvXmlDocument& doc, tvXmlNode& element) const override;
};
