/*
 * Checks the colour band's setters and the factory on features made in a new document. A fixture
 * builds a fresh document, container and band for each test through the factory itself, so
 * creation is tested along the way. The tests write accepted values first, then refused ones, and
 * read back to see that the accepted values are still there.
 */
#include <gtest/gtest.h>

#include "HVNITVRFeatColorBandFactory.h"
#include "cadDocument.h"

namespace {

struct Band : ::testing::Test {
    // The members are initialised in this order: the container needs the document, and the factory
    // needs the container.
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadSpecContainer* cont =
        doc->CreateApplicativeContainer("HVNTVRContainer", "CATFeatCont", "HVNTVRContainer");
    HVNITVRFeatColorBandFactory_var factory{cont};
    cadSpecObject_var feature;
    HVNITVRFeatColorBand_var band;
    void SetUp() override {
        ASSERT_TRUE(factory);
        cadSpecObject* made = nullptr;
        ASSERT_EQ(factory->CreateColorBand(made), S_OK);
        // Takes over the reference that CreateColorBand added, so no AddRef is made here.
        feature = cadSpecObject_var::Adopt(made);
        band = feature.get();
        ASSERT_TRUE(band);
        EXPECT_EQ(feature->GetType(), "HVNTVRColorBand");
    }
};

TEST_F(Band, SettersRefuseAFalseOutsideFlagZeroBoundsAndNoIntervals) {
    ASSERT_EQ(band->SetOutsideRangeFlag(1), S_OK);
    ASSERT_EQ(band->SetMinValue(2.0), S_OK);
    ASSERT_EQ(band->SetIntervals(4), S_OK);
    EXPECT_EQ(band->SetOutsideRangeFlag(0), E_FAIL);
    EXPECT_EQ(band->SetMinValue(0.0), E_FAIL);
    EXPECT_EQ(band->SetMinValue(-0.0), E_FAIL);
    EXPECT_EQ(band->SetIntervals(0), E_FAIL);
    EXPECT_EQ(band->SetIntervals(-3), E_FAIL);
    unsigned char flag = 0;
    double min = 0;
    int intervals = 0;
    EXPECT_EQ(band->GetOutsideRangeFlag(flag), S_OK);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(band->GetMinValue(min), S_OK);
    EXPECT_EQ(min, 2.0);
    EXPECT_EQ(band->GetIntervals(intervals), S_OK);
    EXPECT_EQ(intervals, 4);
    for (double v : {-0.5, 1e-12}) {
        EXPECT_EQ(band->SetMinValue(v), S_OK);
        EXPECT_EQ(band->GetMinValue(min), S_OK);
        EXPECT_EQ(min, v);
    }
    EXPECT_EQ(band->SetIntervals(1), S_OK);
    EXPECT_EQ(band->SetContinuousFlag(0), S_OK);
}

TEST_F(Band, SettingAllDataSkipsRefusedValuesAndSucceeds) {
    HVNITVRFeatColorBand* raw = band.get();
    ASSERT_EQ(factory->SetColorBandData(1, 1, 1.0, 2.0, 3, raw), S_OK);
    EXPECT_EQ(factory->SetColorBandData(0, 0, 0.0, 5.0, 0, raw), S_OK);
    // 9 is never written by the test, so finding it afterwards would show a getter that did not
    // fill its argument.
    unsigned char continuous = 9, outside = 9;
    double min = 0, max = 0;
    int intervals = 0;
    band->GetContinuousFlag(continuous);
    band->GetOutsideRangeFlag(outside);
    band->GetMinValue(min);
    band->GetMaxValue(max);
    band->GetIntervals(intervals);
    EXPECT_EQ(continuous, 0);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(min, 1.0);
    EXPECT_EQ(max, 5.0);
    EXPECT_EQ(intervals, 3);
    // A named variable is needed because the parameter is a reference to a pointer.
    HVNITVRFeatColorBand* none = nullptr;
    EXPECT_EQ(factory->SetColorBandData(1, 1, 1.0, 2.0, 3, none), E_FAIL);
}

} // namespace
