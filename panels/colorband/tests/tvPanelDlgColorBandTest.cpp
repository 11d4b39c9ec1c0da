// The colour-band panel's widgets driven headless (offscreen Qt): what its labels say, which controls it
// enables, what it refuses, and the block it writes and reads.

#include "tvPanelDlgColorBand.h"

#include "CNativeTVDoc.h"
#include "hvpexImpExp.h"
#include "qmMetaDoc.h"
#include "tvColorBandStaticCtrl.h"
#include "tvDisplayPrecision.h"
#include "uiMessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Keeps a copy of each table handed to the document, so a test can count the mesh updates and look
// into the last one.
class RecordingDocument : public CNativeTVDoc {
public:
    void ApplyMeshValues(const tvMeshColorTable& table) override { tables.push_back(table); }
    std::vector<tvMeshColorTable> tables;
};

// Answers a fixed range of 1 .. 9, which the panel falls back on when a block has no usable count.
class ToolDoc : public qmMetaDoc {
public:
    explicit ToolDoc(CNativeTVDoc* document) : qmMetaDoc(document, nullptr) {}
    void GetRange(double& min, double& max) override {
        min = 1.0;
        max = 9.0;
    }
    void SetColorMode(int) override { ++colorModes; }
    int colorModes = 0;
};

// Every band has area 1: a share of 100 / n each.
class UnitAreas : public tvColorBand {
public:
    bool IsThicknessCheckerBand() const override { return true; }
    void ComputeBandAreas(std::vector<tvBandBoundary>& records) override {
        // Starting from 0 keeps the total to the areas of this call alone. The last record closes
        // the range and gets no area.
        m_total = 0;
        for (size_t i = 0; i + 1 < records.size(); ++i) {
            records[i].area += 1.0;
            m_total += 1.0;
        }
    }
    double GetTotalArea() const override { return m_total; }

private:
    double m_total = 0;
};

std::vector<std::string> Texts(const std::vector<QLabel*>& labels) {
    std::vector<std::string> texts;
    for (QLabel* label : labels)
        texts.push_back(label->text().toStdString());
    return texts;
}

// Installs a scripted sink for one scope, so that a test can read the ids of the messages shown.
// The raw pointer is taken before ownership moves away and is good only while that sink stays
// installed; the destructor puts the earlier one back.
struct SinkScope {
    SinkScope() {
        auto owned = std::make_unique<uiScriptedMessageSink>();
        sink = owned.get();
        previous = uiSetMessageSink(std::move(owned));
    }
    ~SinkScope() { uiSetMessageSink(std::move(previous)); }
    uiScriptedMessageSink* sink;
    std::unique_ptr<uiMessageSink> previous;
};

// Members are built in the order declared, and each needs the one above it: the tool takes the
// document, the panel takes the tool. SetUp runs after all three exist, so the decimals are set
// before a test gives the panel a range, but not before its constructor.
class ColorBandPanel : public ::testing::Test {
protected:
    void SetUp() override { tvSetDecimalPlaces(2); }
    RecordingDocument document;
    ToolDoc tool{&document};
    tvPanelDlgColorBand panel{&tool, std::make_unique<UnitAreas>()};
};
} // namespace

TEST_F(ColorBandPanel, ARangeGivesBoundaryLabelsSharesAndOneMeshTable) {
    panel.SetRange(0, 10);
    EXPECT_EQ(panel.GetBandCount(), 4);
    EXPECT_EQ(Texts(panel.ValueLabels()),
              (std::vector<std::string>{"0.00", "2.50", "5.00", "7.50", "10.00"}));
    EXPECT_EQ(Texts(panel.ShareLabels()), std::vector<std::string>(4, "25.00%"));
    // One range must cause one mesh update, not one for each band or label.
    ASSERT_EQ(document.tables.size(), 1u);
    EXPECT_EQ(document.tables[0].texels.size(), 4u);
    EXPECT_EQ(document.tables[0].boundaries, (std::vector<double>{0, 2.5, 5, 7.5, 10}));
    EXPECT_FALSE(document.tables[0].continuous);
    // Negative ends are ignored.
    panel.SetRange(-1, 10);
    EXPECT_EQ(document.tables.size(), 1u);

    double rgb[3], band1[3];
    bool found = false;
    panel.ColorOfValue(2.5, rgb, found); // an inner boundary closes the band below it
    panel.GetBandColor(0, band1);
    EXPECT_TRUE(found);
    EXPECT_EQ(rgb[0], band1[0]);
    // Two decimals give a half unit of 0.005, so 10.006 lies just past the upper end and gets no
    // colour.
    panel.ColorOfValue(10.006, rgb, found);
    EXPECT_FALSE(found);
}

TEST_F(ColorBandPanel, MoreIntervalsKeepTheEarlierBoundaries) {
    panel.SetRange(0, 10);
    // Index 5 means six intervals. Setting the index from code does not emit activated, which Qt
    // keeps for a user's choice, so the test emits it itself.
    panel.Intervals()->setCurrentIndex(5);
    emit panel.Intervals()->activated(5);
    EXPECT_EQ(Texts(panel.ValueLabels()),
              (std::vector<std::string>{"0.00", "2.50", "5.00", "7.50", "8.33", "9.17", "10.00"}));
    EXPECT_EQ(panel.Legend()->GetIntervalCount(), 6);
}

TEST_F(ColorBandPanel, OutsideRangeShowsTwoLabelsAndNoShares) {
    panel.SetRange(0, 10);
    panel.OutsideBox()->click();
    EXPECT_TRUE(tool.GetShowOutsideRange());
    EXPECT_FALSE(panel.Intervals()->isEnabled());
    EXPECT_EQ(Texts(panel.ValueLabels()), (std::vector<std::string>{"< 0.00", "> 10.00"}));
    EXPECT_TRUE(panel.ShareLabels().empty());
    EXPECT_TRUE(panel.Legend()->IsOutsideMode());
    ASSERT_FALSE(document.tables.empty());
    EXPECT_TRUE(document.tables.back().outside);
    double rgb[3];
    bool found = false;
    panel.OutsideColorOfValue(11, rgb, found);
    EXPECT_TRUE(found);
    // The two labels edit the first and the last boundary, with the outside-range refusals.
    SinkScope messages;
    // In this mode index 1 is the upper label, which stands for boundary 4 of the layout.
    panel.BeginEdit(1);
    ASSERT_NE(panel.Editor(), nullptr);
    EXPECT_EQ(panel.Editor()->text(), "10.00");
    panel.Editor()->setText("0");
    EXPECT_FALSE(panel.CommitEdit());
    // The 0 typed as the maximum has been refused with 186. Now 12 as the minimum lies above the
    // maximum of 10, which gives 185.
    panel.BeginEdit(0);
    panel.Editor()->setText("12");
    EXPECT_FALSE(panel.CommitEdit());
    EXPECT_EQ(messages.sink->ShownIds(), (std::vector<int>{186, 185}));
    // 11 is above the maximum of 10 as well, so this entry is not taken either and CancelEdit
    // drops it.
    panel.Editor()->setText("11");
    EXPECT_FALSE(panel.CommitEdit());
    panel.CancelEdit();
    panel.ClearOutside();
    EXPECT_FALSE(tool.GetShowOutsideRange());
    EXPECT_TRUE(panel.Intervals()->isEnabled());
}

TEST_F(ColorBandPanel, ARangeOfOneValueDisablesTheModeControlsAndShowsOneInterval) {
    double min = 5, max = 5;
    // Equal ends leave nothing to divide, hence the single interval. The wider range further down
    // must bring back four bands, so that 1 must not stick as if the user had chosen it.
    panel.ApplyRange(min, max);
    EXPECT_FALSE(panel.Continuous()->isEnabled());
    EXPECT_FALSE(panel.Intervals()->isEnabled());
    EXPECT_FALSE(panel.PreserveBox()->isEnabled());
    EXPECT_EQ(panel.Intervals()->currentText(), "1");
    EXPECT_EQ(panel.GetBandCount(), 1);
    min = 0;
    max = 10;
    panel.ApplyRange(min, max);
    EXPECT_TRUE(panel.Continuous()->isEnabled());
    EXPECT_EQ(panel.GetBandCount(), 4);
}

TEST_F(ColorBandPanel, TypedBoundariesAreCheckedAndTaken) {
    SinkScope messages;
    panel.SetRange(0, 10);
    panel.BeginEdit(4);
    ASSERT_NE(panel.Editor(), nullptr);
    EXPECT_EQ(panel.Editor()->text(), "10.00");
    panel.Editor()->setText("100000");
    EXPECT_FALSE(panel.CommitEdit());
    EXPECT_EQ(messages.sink->ShownIds(), std::vector<int>{150});
    ASSERT_NE(panel.Editor(), nullptr); // still open
    panel.Editor()->setText("99999");
    EXPECT_TRUE(panel.CommitEdit());
    double max = 0;
    panel.GetMax(max);
    EXPECT_EQ(max, 99999.0);
    // Between two further boundaries: the ones passed over are re-spaced.
    panel.BeginEdit(1);
    panel.Editor()->setText("abc");
    EXPECT_FALSE(panel.CommitEdit());
    EXPECT_EQ(messages.sink->ShownIds().back(), 144);
    // Escape closes the editor, and never the panel's page.
    panel.show();
    QTest::keyClick(panel.Editor(), Qt::Key_Escape);
    EXPECT_EQ(panel.Editor(), nullptr);
    // No editor is left to take this second Escape, so the panel itself has to ignore it.
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(ColorBandPanel, TheBlockGoesBackIntoAnotherPanel) {
    panel.SetRange(0, 10);
    hvpexImpExpColorBand block;
    panel.WriteExportBlock(block);
    EXPECT_EQ(block.bandCount, 4);
    EXPECT_EQ(block.areaShares[0], 25.0);

    // A document and a tool of its own leave the block as the one route from the first panel to
    // this one.
    RecordingDocument otherDocument;
    ToolDoc otherTool(&otherDocument);
    tvPanelDlgColorBand other(&otherTool, std::make_unique<UnitAreas>());
    other.ReadExportBlock(block);
    EXPECT_EQ(Texts(other.ValueLabels()), Texts(panel.ValueLabels()));
    for (int i = 0; i < 4; ++i) {
        double a[3], b[3];
        panel.GetBandColor(i, a);
        other.GetBandColor(i, b);
        EXPECT_EQ(std::vector<double>(a, a + 3), std::vector<double>(b, b + 3));
    }
    hvpexImpExpColorBand again;
    other.WriteExportBlock(again);
    // Both blocks are compared in encoded form, so padding inside the structs cannot decide the
    // result.
    uint8_t x[312], y[312];
    hvpexEncodeColorBand(block, x);
    hvpexEncodeColorBand(again, y);
    EXPECT_EQ(std::memcmp(x, y, sizeof x), 0);

    // A count the block cannot hold: the defaults over the tool's range 1 .. 9.
    hvpexImpExpColorBand broken;
    // This panel already shows the restored layout, so the defaults have to replace it, with (9 -
    // 1) / 4 = 2 between boundaries.
    broken.bandCount = 15;
    other.ReadExportBlock(broken);
    EXPECT_EQ(Texts(other.ValueLabels()), (std::vector<std::string>{"1.00", "3.00", "5.00", "7.00", "9.00"}));
}

TEST_F(ColorBandPanel, ABlockWithOutsideRangeAndContinuousColouringIsRestored) {
    hvpexImpExpColorBand block;
    block.bandCount = 2;
    block.showOutside = 1;
    block.discrete = 0;
    // The bands are 3 and 2 wide, so an even split of 1 .. 6 could not pass for the restored
    // values.
    block.bounds[0] = 1;
    block.bounds[1] = 4;
    block.bounds[2] = 6;
    block.colors[0] = 0x0000FF;
    block.colors[1] = 0xFF0000;
    SinkScope messages; // the continuous-mode warning, answered with its default
    panel.ReadExportBlock(block);
    EXPECT_TRUE(tool.GetShowOutsideRange());
    EXPECT_TRUE(panel.OutsideBox()->isChecked());
    EXPECT_FALSE(panel.Intervals()->isEnabled());
    EXPECT_FALSE(panel.IsDiscrete());
    EXPECT_EQ(Texts(panel.ValueLabels()), (std::vector<std::string>{"< 1.00", "> 6.00"}));
    double lower = 0, upper = 0;
    // The labels show just the two ends in this mode, yet the inner boundary at 4 must survive the
    // restore.
    panel.GetBandRange(0, lower, upper);
    EXPECT_EQ(lower, 1.0);
    EXPECT_EQ(upper, 4.0);
    EXPECT_EQ(messages.sink->ShownIds(), std::vector<int>{61543});
}
