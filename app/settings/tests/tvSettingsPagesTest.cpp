/*
 * Checks how the option pages turn XML into values and back, and how the colour band page judges
 * its edits. The reading tests write a small settings file, load it into a sheet without windows
 * and compare the resulting values. The band tests attach a fake window whose texts, interval and
 * legend take the place of real controls, then call ValidateRanges or OnApply and look at the
 * messages and the focused control. A page holds its window by plain pointer, so the window has to
 * be attached before the check and detached if the sheet outlives it.
 */
#include "tvSettingsStrings.h"
#include "tvSettingsTestFixture.h"

namespace {
// A page window holding edit texts by control id.
class tvFakeBandWindow : public tvIColorBandWindow {
public:
    // Does nothing, so a page that refreshes its window cannot overwrite the texts a test has set.
    void UpdateControls() override {}
    bool ExchangeFromControls() override { return true; }
    // An id without a text reads as an empty edit, so a test sets just the edits it cares about.
    std::string ControlText(int id) const override {
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    void FocusControl(int id) override { focused = id; }
    int SelectedIntervalCount() const override { return interval; }
    std::vector<tvColorRef> LegendColors() const override { return legend; }

    std::map<int, std::string> texts;
    int focused = 0;
    // Equals the default interval count, so applying without touching it leaves a default band at
    // four.
    int interval = 4;
    std::vector<tvColorRef> legend;
};
} // namespace

// Words are matched with their case, and a word that does not match is not the same as a missing
// one. "pointclick" gives probe 0, the value of MouseHover, whereas an absent Probe keeps the
// default 1.
TEST_F(tvSettingsTest, PreferencesReadAsTheFileSpellsThem) {
    struct Case {
        const char* xml;
        tvPreferencesValues expected;
    };
    const Case cases[] = {
        {"<Method>Ray</Method><Thickness>Diameter</Thickness><Probe>PointClick</Probe>", {0, 0, 1, 1}},
        {"<Method>ray</Method><Thickness>diameter</Thickness><Probe>pointclick</Probe>", {1, 1, 0, 1}},
        {"<Method>Sphere</Method><Thickness>ContactDistance</Thickness><Probe>MouseHover</Probe>",
         {1, 1, 0, 1}},
        {"<Method>Sphere</Method>", {1, 0, 1, 1}},
        {"", {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // A new sheet for each case, because an element missing from the file keeps whatever the
        // page held before.
        tvOptionsSheet s(nullptr);
        ASSERT_TRUE(
            s.LoadAll(WriteSettings("p.tvopt", std::string("<Preferences>") + c.xml + "</Preferences>")));
        EXPECT_EQ(s.Preferences().GetValues(), c.expected);
    }
}

TEST_F(tvSettingsTest, CriticalThicknessAndDisplayReadAsTheFileSpellsThem) {
    struct Case {
        const char* xml;
        tvCriticalThicknessValues critical;
        tvDisplayValues display; // starts from a custom colour and 3 decimals
    };
    // Differs from the defaults, so the results show which fields a file without them resets and
    // which it leaves. The colour turns into 0, 64, 128 when no BackgroundColor is given, while
    // the 3 decimals stay.
    const tvDisplayValues start{tvRGB(1, 2, 3), 3, 1, 1, 1};
    // Numbers out of range are pulled to the nearest limit: an angle of 90 becomes 45 and -3
    // becomes 0, 12 decimals become 10 and -2 become 0. A colour byte is cut to eight bits
    // instead, so 300 becomes 44. The text "x" is no number and leaves DisplayOrigin at 1.
    const Case cases[] = {
        {"<CriticalThickness><Animation>1</Animation><CriticalRegionView>ViewRegion</CriticalRegionView>"
         "<ViewAngle>12.6</ViewAngle></CriticalThickness>",
         {1, 0, 12.6},
         {tvRGB(0, 64, 128), 3, 1, 1, 1}},
        {"<CriticalThickness><CriticalRegionView>viewregion</CriticalRegionView><ViewAngle>90</ViewAngle>"
         "</CriticalThickness><Display><DecimalPlaces>12</DecimalPlaces></Display>",
         {0, 1, 45.0},
         {tvRGB(0, 64, 128), 10, 1, 1, 1}},
        {"<CriticalThickness><ViewAngle>-3</ViewAngle></CriticalThickness><Display><BkgroundColorStatus>0"
         "</BkgroundColorStatus><BackgroundColor><Green>300</Green></BackgroundColor><DisplayOrigin>x"
         "</DisplayOrigin><ShowWarnings>0</ShowWarnings></Display>",
         {0, 0, 0.0},
         {tvRGB(0, 300 & 0xFF, 128), 3, 0, 1, 0}},
        {"<Display><BackgroundColor><Red>9</Red><Green>8</Green><Blue>7</Blue></BackgroundColor>"
         "<DecimalPlaces>-2</DecimalPlaces></Display>",
         {0, 0, 0.0},
         {tvRGB(9, 8, 7), 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        tvOptionsSheet s(nullptr);
        s.Display().SetValues(start);
        // The added element gives the first case a Display to read. Where the case has its own,
        // the first one counts: the last case keeps 9, 8, 7, which an empty Display would have
        // reset.
        ASSERT_TRUE(s.LoadAll(WriteSettings("c.tvopt", c.xml + std::string("<Display/>"))));
        EXPECT_EQ(s.CriticalThickness().GetValues(), c.critical);
        EXPECT_EQ(s.Display().GetValues(), c.display);
    }
}

TEST_F(tvSettingsTest, ColorBandReadsIntervalsColoursAndRows) {
    tvOptionsSheet s(nullptr);
    ASSERT_TRUE(s.LoadAll(WriteSettings(
        "b.tvopt",
        "<ColorBand><Interval>6</Interval><Colors><Color1><Red>1</Red><Green>2</Green><Blue>3</Blue>"
        "</Color1><Color2><Red>10</Red></Color2><Color3/></Colors><TckSphere><Status>1</Status>"
        "<MinVal>0.5</MinVal></TckSphere></ColorBand>")));
    const tvColorBandPage& band = s.ColorBand();
    EXPECT_EQ(band.GetIntervalCount(), 6);
    const tvColorRef grey = tvRGB(192, 192, 192), white = tvRGB(255, 255, 255);
    // Three kinds of gap: Color2 has only a red byte and gets 255 for the others, the empty Color3
    // becomes white, and Color4 to Color6, which are absent, become grey.
    EXPECT_EQ(band.Colors(),
              (std::vector<tvColorRef>{tvRGB(1, 2, 3), tvRGB(10, 255, 255), white, grey, grey, grey}));
    double lo = 0, hi = 0;
    // TckSphere is row 1. The file gives it no MaxVal, so the upper limit stays at -1, which means
    // no limit.
    EXPECT_EQ(band.GetPredefinedRange(1, &lo, &hi), 1);
    EXPECT_EQ(lo, 0.5);
    EXPECT_EQ(hi, -1.0);
    EXPECT_EQ(band.GetPredefinedRange(0, &lo, &hi), 0);

    // A count outside 1..10 gives the default band; the colours of the file are not taken.
    ASSERT_TRUE(s.LoadAll(WriteSettings("b2.tvopt", "<ColorBand><Interval>25</Interval><Colors><Color1><Red>1"
                                                    "</Red></Color1></Colors></ColorBand>")));
    // The same sheet held six intervals from the first file; a bad count does not keep them but
    // goes back to four.
    EXPECT_EQ(band.GetIntervalCount(), 4);
    EXPECT_EQ(band.Colors(), tvColorBandPage::DefaultColors(4));
}

TEST_F(tvSettingsTest, RestoreDefaultsGivesTheFourRampColours) {
    tvOptionsSheet s(nullptr);
    // Sets a single colour, so the check below cannot pass on the colours the constructor left.
    s.ColorBand().SetColors({tvRGB(1, 1, 1)});
    s.ColorBand().RestoreDefaults();
    EXPECT_EQ(s.ColorBand().GetIntervalCount(), 4);
    EXPECT_EQ(s.ColorBand().Colors(), (std::vector<tvColorRef>{tvRGB(255, 147, 45), tvRGB(159, 255, 45),
                                                               tvRGB(45, 255, 135), tvRGB(45, 172, 255)}));
}

// Compares the raw text, including tabs and the padding of colour bytes to two characters: 7 is
// written as " 7", while 255 takes three.
TEST_F(tvSettingsTest, WrittenTextsAreExact) {
    tvOptionsSheet s(nullptr);
    tvCriticalThicknessValues c;
    c.viewAngle = 12.6;
    c.regionView = 1;
    s.CriticalThickness().SetValues(c);
    s.ColorBand().SetColors({tvRGB(0, 7, 255), tvRGB(1, 2, 3), tvRGB(4, 5, 6), tvRGB(7, 8, 9)});
    s.ColorBand().SetRow(4, {1, 2.5, 1e300});
    const std::string path = config.Dir() + "/w.tvopt";
    ASSERT_TRUE(s.SaveAll(path));
    const std::string text = Read(path);
    for (const char* piece :
         {"<ViewAngle>13</ViewAngle>", "<CriticalRegionView>ViewClippedSelection<",
          "<Color1>\n\t\t\t\t<Red> 0</Red>\n\t\t\t\t<Green> 7</Green>\n\t\t\t\t<Blue>255</Blue>",
          "<MinVal>-1.00000</MinVal>", "<MinVal>2.50000</MinVal>", "<Interval>4</Interval>",
          "<TavrinSettings version=\"2.4\">"}) {
        SCOPED_TRACE(piece);
        EXPECT_NE(text.find(piece), std::string::npos) << text;
    }
    // The largest limit is written whole and read back.
    tvOptionsSheet back(nullptr);
    ASSERT_TRUE(back.LoadAll(path));
    // An exact comparison is right here, since all digits before the decimal point are in the file
    // and give the same double again.
    EXPECT_EQ(back.ColorBand().Row(4).maxValue, 1e300);
    // The angle is written without decimals, so 12.6 comes back as 13 and not as it was set.
    EXPECT_EQ(back.CriticalThickness().GetViewAngle(), 13.0);
}

TEST(tvSettingsChecks, ViewAngle) {
    struct Case {
        const char* text;
        double angle;
        int message;
    };
    // Text and parsed number are passed separately, because the number alone cannot tell: "12abc"
    // parses to 12, which is in range, yet must be refused. An empty text is accepted, and 45
    // itself is still allowed.
    const Case cases[] = {{"", 0, 0},
                          {"  12", 12, 0},
                          {"45", 45, 0},
                          {"12abc", 12, tvStrAngleNotNumeric},
                          {"x", 0, tvStrAngleNotNumeric},
                          {"50", 50, tvStrAngleOutOfRange},
                          {"-1", -1, tvStrAngleOutOfRange},
                          {"45.0001", 45.0001, tvStrAngleOutOfRange}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tvCheckViewAngle(c.text, c.angle), c.message);
    }
}

TEST_F(tvSettingsTest, ValidateRangesNamesTheFirstFailureAndFocusesItsEdit) {
    struct Case {
        const char* name;
        int row;
        const char* minText;
        const char* maxText;
        int message;
        bool focusMax;
    };
    // The edges worth keeping: 10.000004 and 10.000001 both round to 10.00000 and so leave no
    // range, an empty minimum counts as 0 and so lies above -3, and 100000 is refused while
    // 99999.9 passes. When the two limits conflict, the focus goes to the maximum.
    const Case cases[] = {
        {"both empty", 0, "", "", tvStrRangeMissing, false},
        {"min only", 1, "5", "", 0, false},
        {"round to one", 2, "10.000004", "10.000001", tvStrRangeMinNotBelowMax, true},
        {"empty min counts 0", 3, "", "-3", tvStrRangeMinNotBelowMax, true},
        {"min too large", 4, "100000", "", tvStrRangeTooLarge, false},
        {"min just below", 0, "99999.9", "", 0, false},
        {"max too large", 1, "1", "100000", tvStrRangeTooLarge, true},
        {"min not numeric", 2, "1x", "5", tvStrRangeNotNumeric, false},
        {"max not numeric", 3, "1", "5 5", tvStrRangeNotNumeric, true},
        {"negatives", 4, "-5", "-2", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->Clear();
        tvOptionsSheet s(nullptr);
        tvFakeBandWindow window;
        // With a window attached the texts come from its edits; without one, ValidateRanges would
        // format the row's stored numbers.
        s.ColorBand().SetWindow(&window);
        // An unchecked row full of junk is never looked at.
        const int other = (c.row + 1) % kColorBandRows;
        window.texts[kColorBandRowControls[other].minId] = "junk";
        // Only the leading 1, which checks the row, matters here; the zeros are not looked at
        // while a window supplies the texts.
        s.ColorBand().SetRow(c.row, {1, 0, 0});
        window.texts[kColorBandRowControls[c.row].minId] = c.minText;
        window.texts[kColorBandRowControls[c.row].maxId] = c.maxText;
        EXPECT_EQ(s.ColorBand().ValidateRanges(), c.message == 0);
        if (c.message == 0) {
            EXPECT_TRUE(sink->Shown().empty());
            continue;
        }
        EXPECT_EQ(sink->ShownIds(), std::vector<int>{c.message});
        const tvColorBandRowControls& ids = kColorBandRowControls[c.row];
        EXPECT_EQ(window.focused, c.focusMax ? ids.maxId : ids.minId);
    }
}

TEST_F(tvSettingsTest, ColorBandApplyChecksFirstAndReadsTheEditsAndLegend) {
    // Creates the default file, which the successful apply further down updates.
    ASSERT_TRUE(sheet->LoadSettings());
    sheet->RefreshPages();
    tvFakeBandWindow window;
    tvColorBandPage& band = sheet->ColorBand();
    band.SetWindow(&window);
    // Unchanged but invalid: the check still blocks.
    band.SetRow(0, {1, -1, -1});
    // Makes the invalid row the saved state, so the page has no change to write and the refusal
    // can come only from the range check.
    band.StoreSavedValues();
    EXPECT_FALSE(band.OnApply(*sheet));
    EXPECT_EQ(sink->ShownIds(), std::vector<int>{tvStrRangeMissing});

    window.texts[kColorBandRowControls[0].minId] = "5";
    window.texts[kColorBandRowControls[1].minId] = "abc"; // unchecked: stored as 0
    window.interval = 2;
    window.legend = {tvRGB(1, 2, 3), tvRGB(4, 5, 6)};
    // One filled minimum is enough for row 0 to pass; its empty maximum is stored as -1.
    EXPECT_TRUE(band.OnApply(*sheet));
    tvOptionsSheet back(nullptr);
    ASSERT_TRUE(back.LoadAll(DefaultPath()));
    EXPECT_EQ(back.ColorBand().GetIntervalCount(), 2);
    EXPECT_EQ(back.ColorBand().Colors(), window.legend);
    EXPECT_EQ(back.ColorBand().Row(0), (tvColorBandRow{1, 5.0, -1.0}));
    EXPECT_EQ(back.ColorBand().Row(1), (tvColorBandRow{0, 0.0, -1.0}));
    // The sheet belongs to the fixture and lives on until TearDown, while the window ends with
    // this function.
    band.SetWindow(nullptr);
}
