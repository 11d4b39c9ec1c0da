/*
 * Keeps a colour band (interval count, colours and five rows of limits) and moves it between the
 * settings XML, a fixed-size record and the page's controls. Applying goes in a set order: the
 * texts are checked first, then limits and count are read from the window, then as many legend
 * colours as that count allows, and the base class finishes the job. A row has the same index in
 * m_rows, in the record and in kColorBandRowControls, which links it to its XML element and its
 * two edits.
 */
#include "tvColorBandPage.h"

#include "hvpexColorMap.h"
#include "tvNumberText.h"
#include "tvSettingsStrings.h"
#include "tvSettingsXml.h"
#include "uiMessageSink.h"

#include <algorithm>

// The position in this table is the row number, so reordering it would attach stored limits to
// other elements and edits.
const tvColorBandRowControls kColorBandRowControls[kColorBandRows] = {{"TckRay", 1302, 1317, 1303},
                                                                      {"TckSphere", 1304, 1305, 1306},
                                                                      {"Section2DRay", 1307, 1308, 1309},
                                                                      {"Section2DSphere", 1310, 1311, 1312},
                                                                      {"Section3D", 1313, 1314, 1315}};

namespace {
// Limits of 100000 and beyond do not fit the page's edits.
constexpr double kLimitBound = 100000.0;
const char* const kColorChildren[3] = {"Red", "Green", "Blue"};

std::string ColorElementName(int k) {
    return "Color" + std::to_string(k);
}

// Bytes are padded to two characters, so 7 is written as " 7" and 255 as it is.
void WriteColor(tvXmlDocument& doc, tvXmlNode& colors, int k, tvColorRef c) {
    std::unique_ptr<tvXmlNode> colour = doc.CreateElement(ColorElementName(k));
    const int bytes[3] = {tvRedOf(c), tvGreenOf(c), tvBlueOf(c)};
    for (int i = 0; i < 3; ++i)
        tvAppendTextElement(doc, *colour, kColorChildren[i],
                            tvFixedText(static_cast<double>(bytes[i]), 0, 2));
    colors.AppendChild(colour.get());
}

tvColorRef ReadColor(const tvXmlNode& colour) {
    // A byte the element lacks stays 255, so an empty colour element reads as white.
    int bytes[3] = {255, 255, 255};
    for (int i = 0; i < 3; ++i)
        tvReadChildInt(colour, kColorChildren[i], &bytes[i]);
    return tvRGB(bytes[0], bytes[1], bytes[2]);
}

void SetRowChildren(tvXmlDocument& doc, tvXmlNode& row, const tvColorBandRow& v) {
    tvSetChildText(doc, row, "Status", tvIntText(v.predefined));
    tvSetChildText(doc, row, "MinVal", tvFixedText(v.minValue, 5, 6));
    tvSetChildText(doc, row, "MaxVal", tvFixedText(v.maxValue, 5, 6));
}

// The reverse of FormatLimit: an empty edit means no limit, not 0. Text that is no number, such as
// "abc", comes out as 0, which can reach a row only when it is unchecked.
double LimitOf(const std::string& text) {
    return text.empty() ? kNoLimit : tvTextToDouble(text);
}
} // namespace

// Stops at the first failure, going row by row and from minimum to maximum, and reports which edit
// should get the focus. Unchecked rows are skipped whatever they contain. "5" with an empty
// maximum passes, as the range is then open at the top.
tvRangeCheck tvCheckRanges(const std::array<tvColorBandRowTexts, kColorBandRows>& rows) {
    for (int r = 0; r < kColorBandRows; ++r) {
        const tvColorBandRowTexts& row = rows[r];
        if (!row.checked) continue;
        if (!tvIsNumericText(row.minText)) return {tvStrRangeNotNumeric, r, false};
        const double minValue = row.minText.empty() ? 0.0 : tvTextToDouble(row.minText);
        // Written as a negated "less than" so that a NaN, for which each comparison is false, is
        // refused too.
        if (!(minValue < kLimitBound)) return {tvStrRangeTooLarge, r, false};
        if (!tvIsNumericText(row.maxText)) return {tvStrRangeNotNumeric, r, true};
        if (row.minText.empty() && row.maxText.empty()) return {tvStrRangeMissing, r, false};
        if (row.maxText.empty()) continue;
        const double maxValue = tvTextToDouble(row.maxText);
        if (!(maxValue < kLimitBound)) return {tvStrRangeTooLarge, r, true};
        // Compares the values as they will be stored, with five decimals: 10.000001 and 10.000004
        // both become 10.00000 and would leave an empty range.
        if (!(tvRoundTo5Decimals(maxValue) > tvRoundTo5Decimals(minValue)))
            return {tvStrRangeMinNotBelowMax, r, true};
    }
    return {};
}

tvColorBandPage::tvColorBandPage(const std::string* settingsPath) : tvOptionsPage(settingsPath) {
    RestoreDefaults();
}

// Returns the row's flag and fills the outputs only if it is set; otherwise the caller's variables
// keep their values. The row index is not checked.
int tvColorBandPage::GetPredefinedRange(int row, double* minValue, double* maxValue) const {
    const tvColorBandRow& r = m_rows[row];
    if (r.predefined) {
        *minValue = r.minValue;
        *maxValue = r.maxValue;
    }
    return r.predefined;
}

// Leaves m_count alone, so list and count can differ; UpdateElement writes no more than the
// smaller of the two.
void tvColorBandPage::SetColors(const std::vector<tvColorRef>& colors) {
    m_colors = colors;
}

// Takes the colour at the middle of each interval on a ramp from 0 to 100. For n = 4 the width is
// 25, which gives the points 12.5, 37.5, 62.5 and 87.5. The casts cut off fractions and do not
// round.
std::vector<tvColorRef> tvColorBandPage::DefaultColors(int n) {
    hvpexColorMap map;
    map.SetRange(0.0, 100.0);
    map.SetHsl(0.0, 165.0, 255.0, 150.0);
    std::vector<tvColorRef> colors;
    const double width = 100.0 / n;
    for (int i = 0; i < n; ++i) {
        double r = 0, g = 0, b = 0;
        map.ValueToRgb(i * width + width / 2, &r, &g, &b);
        colors.push_back(tvRGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)));
    }
    return colors;
}

void tvColorBandPage::RestoreDefaults() {
    m_rows.fill(tvColorBandRow{});
    m_count = kDefaultIntervals;
    m_colors = DefaultColors(m_count);
}

std::string tvColorBandPage::FormatLimit(double value) {
    // The exact comparison works because -1 is stored as it is and also survives the text
    // "-1.00000" unchanged.
    return value == kNoLimit ? std::string() : tvFixedText(value, 5, 4);
}

// What the element lacks keeps its present value. The count has to be settled before the colours,
// because it decides how many are looked up and how many gaps are filled with kMissingBandColor.
void tvColorBandPage::ReadElement(const tvXmlNode& element) {
    int count = m_count;
    bool readColors = true;
    if (tvReadChildInt(element, "Interval", &count)) {
        if (count >= kMinIntervals && count <= kMaxIntervals) {
            m_count = count;
        } else {
            // A count the page cannot show: the default band instead of a list sized by the file.
            m_count = kDefaultIntervals;
            m_colors = DefaultColors(m_count);
            readColors = false;
        }
    }
    if (std::unique_ptr<tvXmlNode> colors = element.FindChild("Colors"); colors && readColors) {
        m_colors.clear();
        for (int k = 1; k <= m_count; ++k) {
            std::unique_ptr<tvXmlNode> colour = colors->FindChild(ColorElementName(k));
            m_colors.push_back(colour ? ReadColor(*colour) : kMissingBandColor);
        }
    }
    for (int r = 0; r < kColorBandRows; ++r) {
        std::unique_ptr<tvXmlNode> row = element.FindChild(kColorBandRowControls[r].name);
        if (!row) continue;
        tvReadChildInt(*row, "Status", &m_rows[r].predefined);
        tvReadChildDouble(*row, "MinVal", &m_rows[r].minValue);
        tvReadChildDouble(*row, "MaxVal", &m_rows[r].maxValue);
    }
    // Comes last, so an attached window shows the finished state and not a mixture of old and new
    // values.
    UpdateControls();
}

void tvColorBandPage::UpdateElement(tvXmlDocument& doc, tvXmlNode& element) const {
    tvSetChildText(doc, element, "Interval", tvIntText(m_count));
    std::unique_ptr<tvXmlNode> colors = tvFindOrAppendElement(doc, element, "Colors");
    // The old colours are removed and written anew; otherwise going from six intervals to two
    // would leave Color3 to Color6 in the file.
    tvXmlNodeList old = colors->GetChildElements();
    for (int i = 0; i < old.GetCount(); ++i)
        if (!old.Get(i)->IsEmpty()) colors->RemoveChild(old.Get(i));
    for (int i = 0; i < m_count && i < static_cast<int>(m_colors.size()); ++i)
        WriteColor(doc, *colors, i + 1, m_colors[i]);
    for (int r = 0; r < kColorBandRows; ++r)
        SetRowChildren(doc, *tvFindOrAppendElement(doc, element, kColorBandRowControls[r].name), m_rows[r]);
}

tvColorBandValues tvColorBandPage::CopyToRecord() const {
    tvColorBandValues record;
    record.intervalCount = m_count;
    record.rows = m_rows;
    const size_t n = std::min(m_colors.size(), record.colors.size());
    // Drops whatever lies above the three colour bytes, so equal colours give equal records.
    for (size_t i = 0; i < n; ++i)
        record.colors[i] = m_colors[i] & 0xFFFFFFu;
    return record;
}

void tvColorBandPage::RestoreFromRecord(const tvColorBandValues& record) {
    m_count = record.intervalCount;
    m_rows = record.rows;
    // The clamp keeps the copy inside the record's slots even if the stored count is negative or
    // too large.
    const int n = std::clamp(m_count, 0, kColorBandSlots);
    m_colors.assign(record.colors.begin(), record.colors.begin() + n);
}

// Gives null both when no window is attached and when the attached one has no colour band
// interface; callers test for it.
tvIColorBandWindow* tvColorBandPage::BandWindow() const {
    return dynamic_cast<tvIColorBandWindow*>(GetWindow());
}

// Whether a row is checked comes from m_rows even with a window attached; only the limits are
// taken from the edits.
std::array<tvColorBandRowTexts, kColorBandRows> tvColorBandPage::RowTexts() const {
    std::array<tvColorBandRowTexts, kColorBandRows> texts;
    const tvIColorBandWindow* window = BandWindow();
    for (int r = 0; r < kColorBandRows; ++r) {
        texts[r].checked = m_rows[r].predefined != 0;
        texts[r].minText =
            window ? window->ControlText(kColorBandRowControls[r].minId) : FormatLimit(m_rows[r].minValue);
        texts[r].maxText =
            window ? window->ControlText(kColorBandRowControls[r].maxId) : FormatLimit(m_rows[r].maxValue);
    }
    return texts;
}

bool tvColorBandPage::ValidateRanges() {
    const tvRangeCheck check = tvCheckRanges(RowTexts());
    if (check.messageId == 0) return true;
    // Registered before the message is shown, since uiShowMessage is given nothing but the id.
    tvRegisterSettingsStrings();
    uiShowMessage(check.messageId);
    if (tvIPageWindow* window = GetWindow()) {
        const tvColorBandRowControls& c = kColorBandRowControls[check.row];
        window->FocusControl(check.focusMax ? c.maxId : c.minId);
    }
    return false;
}

// Reads unchecked rows as well, so their limits are kept too. A selection of 0 or less leaves the
// count as it was.
void tvColorBandPage::ReadControls() {
    const tvIColorBandWindow* window = BandWindow();
    if (!window) return;
    for (int r = 0; r < kColorBandRows; ++r) {
        m_rows[r].minValue = LimitOf(window->ControlText(kColorBandRowControls[r].minId));
        m_rows[r].maxValue = LimitOf(window->ControlText(kColorBandRowControls[r].maxId));
    }
    if (const int n = window->SelectedIntervalCount(); n > 0) m_count = n;
}

// Relies on ReadControls having set m_count: with a count of 2, the first two legend colours are
// taken. A shorter legend gives a shorter list.
void tvColorBandPage::ReadColors() {
    const tvIColorBandWindow* window = BandWindow();
    if (!window) return;
    const std::vector<tvColorRef> legend = window->LegendColors();
    m_colors.clear();
    for (int i = 0; i < m_count && i < static_cast<int>(legend.size()); ++i)
        m_colors.push_back(legend[i] & 0xFFFFFFu);
}

bool tvColorBandPage::OnApply(tvOptionsSheet& sheet) {
    // The check has to come before anything is read, so that a refused apply leaves the stored
    // rows, count and colours untouched. It also runs when nothing has changed.
    if (!ValidateRanges()) return false;
    ReadControls();
    ReadColors();
    return tvOptionsPage::OnApply(sheet);
}
