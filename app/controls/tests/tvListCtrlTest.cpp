/*
 * Exercises the list's in-place cell edit, its sort arrow and its item changes on a shown list of
 * three rows and two columns. Messages go to a scripted sink, so a refused name can be checked by
 * id and text. BeginEdit opens the edit, which then ends through EndEdit, a key sent to the edit
 * itself, a key handed on by the owner, or the deletion of its row.
 */
#include "tvControlStrings.h"
#include "tvListCtrl.h"

#include "uiInput.h"
#include "uiMessageSink.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class tvListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto sink = std::make_unique<uiScriptedMessageSink>();
        // The raw pointer is taken before ownership moves to the installed sink, and is meant for
        // use only until TearDown puts the previous sink back.
        m_sink = sink.get();
        m_previous = uiSetMessageSink(std::move(sink));
        list.resize(400, 300);
        // Columns come first: with none, InsertTextItem returns -1.
        list.InsertColumn(0, "Name", 150);
        list.InsertColumn(1, "Thickness", 100);
        for (const char* name : {"Region 1", "Region 2", "Region 3"})
            list.InsertTextItem(list.GetItemCount(), name);
        list.SetCellText(1, 1, "2.00");
        list.show();
    }
    void TearDown() override { uiSetMessageSink(std::move(m_previous)); }

    // False means either that no edit opened or that the name was refused; IsEditing tells the two
    // apart, since a refusal leaves the edit open.
    bool Rename(int item, const QString& typed, std::string& out) {
        list.BeginEdit(item, 0, 40);
        if (!list.IsEditing()) return false;
        list.GetEdit()->setText(typed);
        return list.EndEdit(out);
    }

    tvListCtrl list;
    uiScriptedMessageSink* m_sink = nullptr;
    std::unique_ptr<uiMessageSink> m_previous;
};

TEST_F(tvListCtrlTest, NameOfAnotherItemInAnyCaseKeepsTheEditOpen) {
    std::string out;
    EXPECT_FALSE(Rename(0, "rEgIoN 2", out));
    EXPECT_TRUE(list.IsEditing());
    ASSERT_EQ(m_sink->ShownIds(), std::vector<int>{tvStrNameAlreadyExists});
    EXPECT_EQ(m_sink->Shown()[0].text, "rEgIoN 2 already exists. Please enter different name.");
    EXPECT_EQ(list.GetCellText(0, 0), "Region 1");

    // Cleared so that the second refusal is the only id recorded.
    m_sink->Clear();
    list.GetEdit()->setText("");
    EXPECT_FALSE(list.EndEdit(out));
    EXPECT_EQ(m_sink->ShownIds(), std::vector<int>{tvStrEnterValidName});
    EXPECT_EQ(m_sink->Shown()[0].text, "Please enter valid name");
    EXPECT_TRUE(list.IsEditing());

    // Its own label is accepted.
    list.GetEdit()->setText("region 1");
    EXPECT_TRUE(list.EndEdit(out));
    EXPECT_EQ(out, "region 1");
    EXPECT_EQ(list.GetCellText(0, 0), "region 1");
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(list.GetEditSubItem(), -1);
}

TEST_F(tvListCtrlTest, EditCoversTheCellWithItsTextSelected) {
    // Neither -1 nor 7 is an item of a list of three, so no edit opens.
    list.BeginEdit(-1, 0, 10);
    EXPECT_FALSE(list.IsEditing());
    list.BeginEdit(7, 0, 10);
    EXPECT_FALSE(list.IsEditing());

    list.BeginEdit(1, 1, 10);
    ASSERT_TRUE(list.IsEditing());
    EXPECT_EQ(list.GetEditSubItem(), 1);
    QLineEdit* edit = list.GetEdit();
    EXPECT_EQ(edit->text(), "2.00");
    EXPECT_EQ(edit->selectedText(), "2.00");
    EXPECT_EQ(edit->maxLength(), 10);
    QRect cell = list.visualRect(list.model()->index(1, 1));
    // The edit reaches two pixels beyond the cell above and below: a row 20 high gets an edit 24
    // high.
    EXPECT_EQ(edit->geometry(), cell.adjusted(0, -2, 0, 2));
}

TEST_F(tvListCtrlTest, EscapeLeavesTheCellAndEnterStoresIt) {
    list.BeginEdit(2, 0, 40);
    list.GetEdit()->setText("Changed");
    // The key goes to the edit itself, which closes without a call to EndEdit from the test.
    QTest::keyClick(list.GetEdit(), Qt::Key_Escape);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(list.GetCellText(2, 0), "Region 3");

    list.BeginEdit(2, 0, 40);
    QLineEdit* edit = list.GetEdit();
    edit->setText("Rib");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(list.GetCellText(2, 0), "Rib");
    EXPECT_TRUE(m_sink->Shown().empty());
}

TEST_F(tvListCtrlTest, KeysForTheOwner) {
    // The return value says whether the key closed an open edit, and result turns true once the
    // name is stored. With nothing open, result ends up false although it began as true.
    uiInputRecord key;
    key.kind = uiInputKind::KeyDown;
    key.key = uiKeyEscape;
    std::string out;
    bool result = true;
    EXPECT_FALSE(list.HandleEditKey(key, out, result)); // nothing open
    key.key = uiKeyReturn;
    EXPECT_FALSE(list.HandleEditKey(key, out, result));
    EXPECT_FALSE(result);

    list.BeginEdit(0, 0, 40);
    list.GetEdit()->setText("Region 3");
    EXPECT_FALSE(list.HandleEditKey(key, out, result)); // refused name: still open
    EXPECT_TRUE(list.IsEditing());
    list.GetEdit()->setText("Boss");
    EXPECT_TRUE(list.HandleEditKey(key, out, result));
    EXPECT_TRUE(result);
    EXPECT_EQ(out, "Boss");

    list.BeginEdit(0, 0, 40);
    key.key = uiKeyEscape;
    EXPECT_TRUE(list.HandleEditKey(key, out, result));
    EXPECT_FALSE(list.IsEditing());
    key.key = 'A';
    EXPECT_FALSE(list.HandleEditKey(key, out, result));
}

TEST_F(tvListCtrlTest, SortArrowAlternatesOnTheClickedColumn) {
    EXPECT_EQ(list.SortArrowOf(0), 0);
    // The values run 250, 251, 250 over the three calls, and only the column set last keeps an
    // arrow.
    EXPECT_EQ(list.SetSortArrow(0), 250);
    EXPECT_EQ(list.SortArrowOf(0), 250);
    EXPECT_EQ(list.SetSortArrow(0), 251);
    EXPECT_EQ(list.SortArrowOf(0), 251);
    // The toggle is the list's, not the column's.
    EXPECT_EQ(list.SetSortArrow(1), 250);
    EXPECT_EQ(list.SortArrowOf(1), 250);
    EXPECT_EQ(list.SortArrowOf(0), 0);
}

// Pixels of the arrow's colour in the right-hand quarter of a header section.
int ArrowPixels(tvListCtrl& list, int column) {
    QHeaderView* header = list.horizontalHeader();
    QImage image = header->grab().toImage();
    // The last quarter of a 150-pixel section at 0 is x 112 to 149. Header coordinates index the
    // image directly, which needs a device pixel ratio of 1.
    int left = header->sectionViewportPosition(column) + header->sectionSize(column) * 3 / 4;
    int right = header->sectionViewportPosition(column) + header->sectionSize(column);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x)
            if (image.pixelColor(x, y) == QColor(0x40, 0x40, 0x40)) ++count;
    return count;
}

TEST_F(tvListCtrlTest, ArrowIsDrawnOnTheRightOfTheHeading) {
    EXPECT_EQ(ArrowPixels(list, 0), 0);
    list.SetSortArrow(0);
    // Rows of 9, 7, 5, 3 and 1 pixels add up to 25.
    EXPECT_EQ(ArrowPixels(list, 0), 25); // the 9 x 5 triangle
    EXPECT_EQ(ArrowPixels(list, 1), 0);
    list.SetSortArrow(1);
    EXPECT_EQ(ArrowPixels(list, 0), 0);
    EXPECT_EQ(ArrowPixels(list, 1), 25);
}

TEST_F(tvListCtrlTest, FailedAddsAndUnknownItemsChangeNothing) {
    EXPECT_EQ(list.InsertTextItem(-1, "x"), -1);
    EXPECT_EQ(list.GetItemCount(), 3);
    // An index past the end appends, so 99 becomes 3, while a negative one is refused.
    EXPECT_EQ(list.InsertTextItem(99, "Last"), 3);
    EXPECT_EQ(list.GetCellText(3, 0), "Last");
    EXPECT_FALSE(list.DeleteItem(7));
    EXPECT_FALSE(list.DeleteItem(-1));
    EXPECT_FALSE(list.SetCellText(9, 0, "x"));
    EXPECT_FALSE(list.SetCellText(0, 2, "x"));
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.Labels(), (std::vector<std::string>{"Region 1", "Region 2", "Region 3", "Last"}));

    tvListCtrl empty;
    EXPECT_EQ(empty.InsertTextItem(0, "x"), -1);
    EXPECT_EQ(empty.GetItemCount(), 0);
}

TEST_F(tvListCtrlTest, EditFollowsItsItemWhenOthersGo) {
    list.BeginEdit(2, 0, 40);
    ASSERT_TRUE(list.DeleteItem(0));
    // Row 2 moved up to 1 when row 0 went, so the text must land in row 1.
    EXPECT_EQ(list.GetEditItem(), 1);
    list.GetEdit()->setText("Moved");
    std::string out;
    EXPECT_TRUE(list.EndEdit(out));
    EXPECT_EQ(list.GetCellText(1, 0), "Moved");

    list.BeginEdit(0, 0, 40);
    // Deleting the edited row itself closes the edit.
    ASSERT_TRUE(list.DeleteItem(0));
    EXPECT_FALSE(list.IsEditing());
}

} // namespace
