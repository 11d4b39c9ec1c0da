/*
 * Exercises the colour-band legend widget through its public calls and through the pixels it
 * paints. Each test builds its own widget, and those that hit-test or grab first make it 20 by 100
 * pixels, so that four equal bands take 25 rows each. The colour picker is installed through a
 * free function rather than on the widget, so the test that replaces it has to remove it again.
 */
#include "tvColorBandStaticCtrl.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(tvColorBandStaticCtrl, DefaultBandsRunFromRedToBlue) {
    tvColorBandStaticCtrl legend;
    EXPECT_EQ(legend.GetIntervalCount(), 4);
    EXPECT_TRUE(legend.IsColorEditing());
    EXPECT_EQ(legend.GetSelectedBand(), -1);
    ASSERT_EQ(legend.GetColors().size(), 4u);
    // Band i is the ramp's colour at the middle of its quarter: 12.5, 37.5, 62.5, 87.5.
    const double mids[] = {12.5, 37.5, 62.5, 87.5};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(legend.GetColors()[i], tvColorBandStaticCtrl::RampColor(mids[i]));
    EXPECT_EQ(tvColorBandStaticCtrl::RampColor(0), tvRGB(255, 45, 45)); // hue 0: red at lightness 150
    double first[3], last[3];
    legend.GetColorRGB(0, first);
    legend.GetColorRGB(3, last);
    // The end colours are compared by channel order alone: more red than blue in band 0, more blue
    // than red in band 3.
    EXPECT_GT(first[0], first[2]);
    EXPECT_GT(last[2], last[0]);
    EXPECT_EQ(legend.GetOutsideColor(0), legend.GetColors().front());
    EXPECT_EQ(legend.GetOutsideColor(1), legend.GetColors().back());
}

TEST(tvColorBandStaticCtrl, IntervalCountKeepsTheEndsAndSetColorsCopies) {
    tvColorBandStaticCtrl legend;
    // Held by value, so the starting colours stay available after the widget's own list has
    // changed.
    const std::vector<tvColorRef> four = legend.GetColors();
    legend.SetIntervalCount(6);
    ASSERT_EQ(legend.GetIntervalCount(), 6);
    const auto& six = legend.GetColors();
    // Growing from 4 to 6 moves the old last colour from index 3 to index 5, while the earlier
    // ones stay in place.
    EXPECT_EQ(six[0], four[0]);
    EXPECT_EQ(six[2], four[2]);
    EXPECT_EQ(six[5], four[3]);
    legend.SetIntervalCount(3);
    // Shrinking gives up the colour before the last (four[2]), not the end colour.
    EXPECT_EQ(legend.GetColors(), (std::vector<tvColorRef>{four[0], four[1], four[3]}));
    legend.SetIntervalCount(1);
    // With room for a single band, the first colour wins over the last.
    EXPECT_EQ(legend.GetColors(), (std::vector<tvColorRef>{four[0]}));
    legend.SetIntervalCount(1); // the same count changes nothing
    EXPECT_EQ(legend.GetIntervalCount(), 1);

    legend.SetColors({tvRGB(1, 2, 3), tvRGB(4, 5, 6)});
    EXPECT_EQ(legend.GetIntervalCount(), 2);
    // SetColors also renews the outside colours: index 1 follows the new last band.
    EXPECT_EQ(legend.GetOutsideColor(1), tvRGB(4, 5, 6));
    legend.ResetBands(false, 5);
    EXPECT_EQ(legend.GetIntervalCount(), 5);
    EXPECT_FALSE(legend.IsColorEditing());
}

TEST(tvColorBandStaticCtrl, EditingPicksTheBandUnderThePoint) {
    tvColorBandStaticCtrl legend;
    legend.resize(20, 100);
    std::vector<tvColorRef> asked;
    // The picker notes which colour it was offered and always answers with the same one, so both
    // directions of the exchange can be checked.
    tvSetColorPicker([&](tvColorRef initial) -> std::optional<tvColorRef> {
        asked.push_back(initial);
        return tvRGB(9, 9, 9);
    });
    const std::vector<tvColorRef> before = legend.GetColors();
    EXPECT_EQ(legend.BandAt(0), 0);
    // Row 74 is the last of band 2 (rows 50 to 74); row 100 is one past the widget.
    EXPECT_EQ(legend.BandAt(74), 2);
    EXPECT_EQ(legend.BandAt(100), -1);
    EXPECT_TRUE(legend.EditColorAt(60));
    EXPECT_EQ(asked, std::vector<tvColorRef>{before[2]});
    EXPECT_EQ(legend.GetColors()[2], tvRGB(9, 9, 9));
    EXPECT_EQ(legend.GetSelectedBand(), -1);
    EXPECT_FALSE(legend.EditColorAt(150));

    legend.ResetBands(false, 4);
    EXPECT_FALSE(legend.EditColorAt(10));
    // Still one request: neither the click below the bar nor the one with editing off reached the
    // picker.
    EXPECT_EQ(asked.size(), 1u);
    // The lambda refers to the local vector asked, so it must not stay installed once this test
    // returns.
    tvSetColorPicker({});
}

TEST(tvColorBandStaticCtrl, PaintsOneStripePerBandAndARampInContinuousMode) {
    tvColorBandStaticCtrl legend;
    legend.resize(20, 100);
    legend.SetColors({tvRGB(255, 0, 0), tvRGB(0, 255, 0), tvRGB(0, 0, 255), tvRGB(9, 9, 9)});
    QImage image = legend.grab().toImage();
    const QRgb want[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(9, 9, 9)};
    for (int i = 0; i < 4; ++i) {
        // Samples one row inside each edge of the stripe, for band 2 rows 51 and 73, so a shifted
        // border shows up.
        EXPECT_EQ(image.pixel(10, 25 * i + 1), want[i]) << "band " << i;
        EXPECT_EQ(image.pixel(10, 25 * i + 23), want[i]) << "band " << i;
    }
    // Outside mode: the two outside colours, halves of the bar.
    legend.SetOutsideMode(true);
    image = legend.grab().toImage();
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(10, 90), qRgb(9, 9, 9));
    // Continuous: row y has the ramp colour of y x 100 / height.
    legend.SetOutsideMode(false);
    legend.SetColorEditing(false);
    image = legend.grab().toImage();
    const tvColorRef row50 = tvColorBandStaticCtrl::RampColor(50.0);
    EXPECT_EQ(image.pixel(10, 50), qRgb(tvRedOf(row50), tvGreenOf(row50), tvBlueOf(row50)));
}
