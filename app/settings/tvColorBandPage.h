#pragma once
// The Color Band page: the colour band the analyses start with (interval count and one colour per
// interval) and, for each of five analysis kinds, an optional pre-defined Min-Max range.

#include "tvColor.h"
#include "tvOptionsPage.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int kColorBandRows = 5;
inline constexpr int kColorBandSlots = 20;
inline constexpr int kMinIntervals = 1;
inline constexpr int kMaxIntervals = 10;
inline constexpr int kDefaultIntervals = 4;
static_assert(kColorBandSlots >= kMaxIntervals, "a record holds the colours of the most intervals");
// A limit that is not given.
inline constexpr double kNoLimit = -1.0;
// The colour of an interval whose element the file lacks.
inline constexpr tvColorRef kMissingBandColor = tvRGB(192, 192, 192);

struct tvColorBandRow {
    int predefined = 0;
    double minValue = kNoLimit;
    double maxValue = kNoLimit;
    bool operator==(const tvColorBandRow&) const = default;
};

// The record of the saved and initial copies: the colours in fixed slots, the rest 0.
struct tvColorBandValues {
    int intervalCount = kDefaultIntervals;
    std::array<tvColorBandRow, kColorBandRows> rows{};
    std::array<tvColorRef, kColorBandSlots> colors{};
    bool operator==(const tvColorBandValues&) const = default;
};

// What the limit check reads of one row: its check box and the texts of its two edits.
struct tvColorBandRowTexts {
    bool checked = false;
    std::string minText;
    std::string maxText;
};

// The first failing row's message and the edit that takes the focus; messageId 0 when all pass.
struct tvRangeCheck {
    int messageId = 0;
    int row = -1;
    bool focusMax = false;
};
tvRangeCheck tvCheckRanges(const std::array<tvColorBandRowTexts, kColorBandRows>& rows);

// The edits of row i (check box, Min, Max).
struct tvColorBandRowControls {
    const char* name;
    int checkId, minId, maxId;
};
extern const tvColorBandRowControls kColorBandRowControls[kColorBandRows];

// The legend and the interval combo of the page's window.
class tvIColorBandWindow : public tvIPageWindow {
public:
    // The number in the combo box's selected item (0 without a selection).
    virtual int SelectedIntervalCount() const = 0;
    // The legend's band colours.
    virtual std::vector<tvColorRef> LegendColors() const = 0;
};

class tvColorBandPage : public tvOptionsPage {
public:
    explicit tvColorBandPage(const std::string* settingsPath);

    int GetIntervalCount() const { return m_count; }
    void GetColors(std::vector<tvColorRef>* colors) const { *colors = m_colors; }
    const std::vector<tvColorRef>& Colors() const { return m_colors; }
    // The row's flag; with it set, Min and Max are the row's values (-1 for a value not given).
    int GetPredefinedRange(int row, double* minValue, double* maxValue) const;
    const tvColorBandRow& Row(int row) const { return m_rows[row]; }
    void SetRow(int row, const tvColorBandRow& value) { m_rows[row] = value; }
    void SetColors(const std::vector<tvColorRef>& colors);

    // Four intervals of the default hue ramp, no pre-defined ranges.
    void RestoreDefaults();
    // The band colours of n default intervals.
    static std::vector<tvColorRef> DefaultColors(int n);
    // An edit's text of a limit: "%4.*f" with 5 decimals, empty for -1.
    static std::string FormatLimit(double value);

    const char* ElementName() const override { return "ColorBand"; }
    void ReadElement(const tvXmlNode& element) override;

    tvColorBandValues CopyToRecord() const;
    void RestoreFromRecord(const tvColorBandValues& record);
    void StoreSavedValues() override { m_saved = CopyToRecord(); }
    void RestoreSavedValues() override { RestoreFromRecord(m_saved); }
    void StoreInitialValues() override { m_initial = CopyToRecord(); }
    void RestoreInitialValues() override { RestoreFromRecord(m_initial); }
    bool IsChanged() const override { return !(CopyToRecord() == m_saved); }

    // The limit check over the window's rows (the page's own values without one); false after the
    // message, with the focus in the edit it names.
    bool ValidateRanges();
    // The limits and the interval count from the window's edits and combo; the colours from its legend.
    void ReadControls();
    void ReadColors();

    // The limit check runs first, even when nothing changed; then the limits and colours are read back.
    bool OnApply(tvOptionsSheet& sheet) override;

protected:
    void UpdateElement(tvXmlDocument& doc, tvXmlNode& element) const override;

private:
    tvIColorBandWindow* BandWindow() const;
    std::array<tvColorBandRowTexts, kColorBandRows> RowTexts() const;

    int m_count = kDefaultIntervals;
    std::vector<tvColorRef> m_colors;
    std::array<tvColorBandRow, kColorBandRows> m_rows{};
    tvColorBandValues m_saved;
    tvColorBandValues m_initial;
};
