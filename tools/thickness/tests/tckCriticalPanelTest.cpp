// The thickness checker's critical regions through its panel and list control, headless: a grooved plate
// measured by the ray method, its thin groove located, listed, sorted, edited, picked and carried through
// an exchange file.
#include "tckFixture.h"
#include "tckGroovePlate.h"

#include "tckCriticalPanelFormView.h"
#include "tvCriticalRegion.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvButton.h"
#include "tvEditRegionDlg.h"
#include "tvICriticalRegionList.h"

#include "hvpexImpExp.h"
#include "tvDisplayPrecision.h"
#include "uiFileDialog.h"
#include "uiMessageSink.h"

#include <pugixml.hpp>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Prepares a measured two-plate model and the tool's panel for each test. The helpers type into
// the panel's controls and read back the cell texts, so the tests check what a user would see as
// well as the region list behind it.
class tckCriticalPanel : public tckFixture {
protected:
    void SetUp() override {
        tckFixture::SetUp();
        // Two plates side by side: the second, 50 along x, is a second body of the model.
        AddBody(GroovePlate(), 0);
        // The copy keeps the first plate's shape, so both grooves give the same size and minimum,
        // and only the position tells their regions apart.
        hvpexTest::Soup second = GroovePlate();
        for (auto& t : second.triangles)
            for (hvpexVec3& p : t)
                p.x += 50;
        AddBody(second, 1);
        Open();
        m_frame->activeView = &m_view;
        Run();
        // The panel is null without a GUI application. The fatal assertion below then keeps the
        // test body from running and using m_panel.
        m_panel = dynamic_cast<tvCriticalPanelFormView*>(Tool()->GetCriticalPanel(nullptr));
        ASSERT_NE(m_panel, nullptr);
        m_panel->Refresh();
    }
    // Works the controls as a user would: the range kind first, then the texts, then Apply. The
    // values stay strings so that a test can also enter a refused one such as "-1". The size is
    // the least area a region needs, and the default "0" filters nothing out by area.
    void Locate(int kind, const char* first, const char* second = "", const char* size = "0") {
        m_panel->OnRangeChanged(kind);
        m_panel->GetFirstEdit()->setText(first);
        m_panel->GetSecondEdit()->setText(second);
        m_panel->GetSizeEdit()->setText(size);
        m_panel->OnApply();
    }
    // Returns the shown texts of one column in row order, with their padding, as in " 40.00".
    // Sorting and filtering therefore show up in the result.
    std::vector<std::string> Column(int c) const {
        std::vector<std::string> out;
        for (int r = 0; r < List().rowCount(); ++r)
            out.push_back(List().GetCellText(r, c));
        return out;
    }
    tvCriticalRegionListCtrl& List() const { return *m_panel->GetListCtrl(); }
    // Holds the located regions whatever the filter, while List() has only the rows shown; the two
    // counts can differ.
    tvICriticalRegionList& Regions() const { return *Tool()->GetCriticalRegionList(); }

    // Not owned here: the tool made the panel and looks after it.
    tvCriticalPanelFormView* m_panel = nullptr;
};

} // namespace

// Follows a located range through the rows, the labels and the region list, then tries inputs that
// leave no region or are refused.
TEST_F(tckCriticalPanel, LocatingBelowTheWallFindsEachGrooveFloor) {
    Locate(0, "1.5");
    EXPECT_EQ(m_panel->GetCountLabel()->text(), "2");
    ASSERT_EQ(List().rowCount(), 2);
    EXPECT_EQ(Column(tvCriticalRegionListCtrl::ColSize), (std::vector<std::string>{" 40.00", " 40.00"}));
    EXPECT_EQ(Column(tvCriticalRegionListCtrl::ColMin), (std::vector<std::string>{" 1.00 ", " 1.00 "}));
    EXPECT_EQ(Column(tvCriticalRegionListCtrl::ColStatus),
              (std::vector<std::string>{"Not Inspected", "Not Inspected"}));
    // The panel rewrites the typed 1.5 with the two displayed decimals.
    EXPECT_EQ(m_panel->GetFirstEdit()->text(), "1.50");
    EXPECT_EQ(List().SortArrowOf(tvCriticalRegionListCtrl::ColMin), 250);
    EXPECT_EQ(m_panel->GetRangeDescription(), "Less Than 1.50");
    // Checks by face id that each region lies on a groove floor and not on a wall, which the size
    // and minimum alone would not show.
    for (int i = 0; i < Regions().GetCount(); ++i)
        EXPECT_EQ(Regions().GetAt(i)->GetRepresentative()->GetFace()->Id(), kGrooveFloorFace);

    // A size above the floors' area leaves none; a wrong second cut-off changes nothing.
    Locate(0, "1.5", "", "40.01");
    // The limit 40.01 is just above the floors' area of 40.00, so both regions drop out.
    EXPECT_EQ(List().rowCount(), 0);
    EXPECT_EQ(m_panel->GetCountLabel()->text(), "0");
    auto sink = std::make_unique<uiScriptedMessageSink>();
    // Ownership moves to the installed sink, so this pointer is good only while that sink lives.
    // The ids are read before the previous sink is put back.
    uiScriptedMessageSink* messages = sink.get();
    auto previous = uiSetMessageSink(std::move(sink));
    Locate(2, "1.5", "1.5");
    Locate(0, "-1");
    // Equal cut-offs and a negative cut-off are both refused, with one message id expected for
    // each, in the order of the calls.
    EXPECT_EQ(messages->ShownIds(), (std::vector<int>{198, 61637}));
    uiSetMessageSink(std::move(previous));
}

// Uses the rule that a click on the current sort column reverses the rows, while a click on
// another column sorts by it.
TEST_F(tckCriticalPanel, ColumnClicksSortReverseAndARenameMakesTheNextClickSort) {
    Locate(1, "1.5"); // everything else: 2 per plate, the walls and caps thicker
    const int n = List().rowCount();
    ASSERT_GE(n, 2);
    const auto minimums = Column(tvCriticalRegionListCtrl::ColMin);
    List().OnColumnClicked(tvCriticalRegionListCtrl::ColMin); // the key already is the minimum: reversed
    auto reversed = Column(tvCriticalRegionListCtrl::ColMin);
    // Reading the new column backwards must give the old one, so the rows were turned round and
    // not sorted again.
    EXPECT_EQ(std::vector<std::string>(reversed.rbegin(), reversed.rend()), minimums);
    List().OnColumnClicked(tvCriticalRegionListCtrl::ColTitle);
    auto titles = Column(tvCriticalRegionListCtrl::ColTitle);
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
    List().BeginEdit(0, tvCriticalRegionListCtrl::ColTitle, 60);
    List().GetEdit()->setText("Zeta");
    ASSERT_TRUE(List().CommitEdit());
    // A new title can break the title order, so the key falls back to -1, which stands for no
    // column. The next click on the title column then sorts instead of reversing.
    EXPECT_EQ(tvGetRegionSortKey(), -1);
    EXPECT_EQ(Column(0)[0], "Zeta");
    List().OnColumnClicked(tvCriticalRegionListCtrl::ColTitle); // sorts rather than reverses
    EXPECT_EQ(Column(0).back(), "Zeta");
    // The sort key lives outside the panel and outlasts this fixture, so it is set again for the
    // tests that follow.
    tvSetRegionSortKey(1);
}

// The presses give row 1 a status of its own, which the filter then uses to show that row alone.
TEST_F(tckCriticalPanel, StatusClicksCycleAndTheFilterRowsFindTheirOwnRegions) {
    Locate(0, "1.5");
    ASSERT_EQ(List().rowCount(), 2);
    // From "Not Inspected" the presses alternate between two values and do not return to the
    // start. After four of them the row is "Irrelevant", which the filter below relies on.
    const std::vector<std::string> cycle = {"Relevant", "Irrelevant", "Relevant", "Irrelevant"};
    for (const std::string& s : cycle) {
        List().OnCellPressed(1, tvCriticalRegionListCtrl::ColStatus);
        EXPECT_EQ(List().GetCellText(1, tvCriticalRegionListCtrl::ColStatus), s);
    }
    // Kept by title because the filter renumbers the rows: row 1 becomes row 0.
    const std::string second = List().GetCellText(1, 0);
    m_panel->OnFilterChanged(3); // "Irrelevant"
    ASSERT_EQ(List().rowCount(), 1);
    // The label counts the located regions, not the rows left by the filter.
    EXPECT_EQ(m_panel->GetCountLabel()->text(), "2");
    // Selecting the one row selects the region of that title, not the region at list position 0.
    List().selectRow(0);
    // Selecting the row is not enough: the click is what makes its region the selected, blinking
    // one.
    List().OnRowClicked(0, Qt::NoModifier);
    ASSERT_NE(Regions().GetSelected(), nullptr);
    EXPECT_EQ(Regions().GetSelected()->GetTitle(), second);
    EXPECT_TRUE(Regions().GetSelected()->IsSelected());
    EXPECT_TRUE(List().IsBlinking());
    m_panel->OnDeselect();
    EXPECT_EQ(Regions().GetSelected(), nullptr);
    EXPECT_FALSE(List().IsBlinking());
}

// A pick must keep the region list and the row selection in step, both on a hit and on a miss.
TEST_F(tckCriticalPanel, APickSelectsTheRowOfTheRegionUnderThePoint) {
    Locate(0, "1.5");
    // Over the groove of the first plate at (20, 5): window (200, 50); the plate's top at (5, 5) is none.
    m_panel->PickRegion(200, 50);
    tvCriticalRegion* picked = Regions().GetSelected();
    ASSERT_NE(picked, nullptr);
    // The second plate's floor lies 50 further along x, so a bound below 25 can only belong to the
    // first plate.
    EXPECT_LT(picked->GetBox()[3], 25.0);
    const QModelIndexList rows = List().selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(List().GetCellText(rows[0].row(), 0), picked->GetTitle());
    // A miss clears the earlier selection instead of leaving it in place.
    m_panel->PickRegion(50, 50);
    EXPECT_EQ(Regions().GetSelected(), nullptr);
    EXPECT_TRUE(List().selectionModel()->selectedRows().isEmpty());
}

// Takes the rows from the panel to records, to a file, to new records and back to the panel, then
// compares every column with the texts saved beforehand.
TEST_F(tckCriticalPanel, RegionsWrittenToAnExchangeFileAreReadBackAsTheSameRows) {
    Locate(3, "1.5", "30");
    ASSERT_GE(List().rowCount(), 4);
    // One row gets another status and the next a comment, so the file has to carry values that
    // locating alone would not produce.
    List().OnCellPressed(0, tvCriticalRegionListCtrl::ColStatus);
    List().selectRow(1);
    List().ApplyEdit("", "check the draft", false, 0);
    std::vector<std::vector<std::string>> before;
    for (int c = 0; c < tvCriticalRegionListCtrl::ColumnCount; ++c)
        before.push_back(Column(c));

    // The test fills in the version and the analysis type itself; WriteRegionRecords adds the
    // regions and the range.
    hvpexImpExpData data;
    std::strcpy(data.version, "2.4");
    std::strcpy(data.main.analysisType, "ThicknessChecker");
    m_panel->WriteRegionRecords(data);
    EXPECT_EQ(data.tck->regions->rangeMode, 3);
    const std::string path = (m_folder / "regions.tvx").string();
    ASSERT_EQ(hvpexWriteExchangeFile(path.c_str(), &data, m_doc.GetLibrary()->GetImpl()), 1);
    // Reading goes into a separate library, which leaves the measured one in the document for the
    // regions to be matched with.
    hvpexLibrary scratch;
    hvpexImpExpData read;
    ASSERT_EQ(hvpexReadExchangeFile(path.c_str(), &read, scratch.GetImpl()), 1);

    // Empties the list first, so the rows compared below can come only from the file.
    m_panel->ResetInputs();
    EXPECT_EQ(List().rowCount(), 0);
    m_panel->ReadRegionRecords(read);
    // The range inputs come back along with the rows: mode 3, the second cut-off 30 shown as
    // 30.00, and its field enabled.
    EXPECT_EQ(m_panel->GetRangeList()->currentIndex(), 3);
    EXPECT_EQ(m_panel->GetSecondEdit()->text(), "30.00");
    EXPECT_TRUE(m_panel->GetSecondEdit()->isEnabled());
    for (int c = 0; c < tvCriticalRegionListCtrl::ColumnCount; ++c)
        EXPECT_EQ(Column(c), before[static_cast<size_t>(c)]) << c;
}

// Runs the computation again without touching the panel, which must locate by itself from the
// inputs it still holds.
TEST_F(tckCriticalPanel, ANewComputationLocatesTheSameRangeAgain) {
    // After the run the panel had nothing typed: it located with 0 and shows it.
    EXPECT_EQ(m_panel->GetFirstEdit()->text(), "0.00");
    Locate(0, "1.5");
    ASSERT_EQ(List().rowCount(), 2);
    auto* doc = static_cast<tckDoc*>(Tool()->GetActiveDoc());
    ASSERT_EQ(doc->ApplyMethodChange(), 1);
    EXPECT_EQ(List().rowCount(), 2);
    // Two and not four: the regions of the earlier computation are replaced, not added to.
    EXPECT_EQ(Regions().GetCount(), 2);
    EXPECT_EQ(m_panel->GetCountLabel()->text(), "2");
}

namespace {
// The edit dialog as the user answers it: `answer` fills the controls, then OK (or Cancel when it says so).
class EditAnswers {
public:
    // Installs a runner that notes the dialog's starting state before the answer changes it. The
    // runner captures this object, so it must stay alive until its destructor puts the previous
    // runner back; the tests use a block scope for that.
    explicit EditAnswers(std::function<bool(tvEditRegionDlg&)> answer)
        : m_previous(tvSetEditRegionRunner([this, answer](tvEditRegionDlg& d) {
              ++opened;
              statusAtStart = d.GetStatusIndex();
              commentAtStart = d.GetCommentEdit()->text().toStdString();
              buttonText = d.GetColorButton()->text().toStdString();
              // A false answer stands for Cancel: accept is not called and the caller gets false.
              if (!answer(d)) return false;
              d.accept();
              // The result is checked because accept can refuse, for example when the comment is
              // too long, and leave the dialog open.
              return d.result() == QDialog::Accepted;
          })) {}
    ~EditAnswers() { tvSetEditRegionRunner(std::move(m_previous)); }
    int opened = 0;
    int statusAtStart = -1;
    std::string commentAtStart, buttonText;

private:
    // Declared last, so the fields the runner writes are already initialised when it is installed.
    tvEditRegionRunner m_previous;
};
} // namespace

// Exports the full list, then a filtered one, then cancels, and reads the two files back with an
// XML parser.
TEST_F(tckCriticalPanel, ExportRegionsWritesTheListedRowsThatReadBack) {
    Locate(0, "1.5");
    ASSERT_EQ(List().rowCount(), 2);
    List().OnCellPressed(1, tvCriticalRegionListCtrl::ColStatus);
    // Two presses are needed: the first gives "Relevant", the second "Irrelevant".
    List().OnCellPressed(1, tvCriticalRegionListCtrl::ColStatus); // "Irrelevant"
    List().selectRow(1);
    // The comment holds characters that XML must escape. The empty first argument leaves the row
    // "Irrelevant", as the filter below needs.
    List().ApplyEdit("", "a <thin> \"floor\" & more", false, 0);
    const std::string irrelevant = List().GetCellText(1, 0);
    const std::vector<std::string> rowTitles = Column(0);
    EXPECT_TRUE(m_panel->GetExportButton()->isEnabled());

    auto runner = std::make_unique<uiScriptedFileDialogRunner>();
    uiScriptedFileDialogRunner* dialogs = runner.get();
    auto previous = uiSetFileDialogRunner(std::move(runner));
    const std::string all = (m_folder / "all.xml").string(),
                      filtered = (m_folder / "irrelevant.xml").string();
    // Queued before the click, because the export asks for its path during the click.
    dialogs->ScriptPath(all);
    m_panel->GetExportButton()->click();
    m_panel->OnFilterChanged(2); // "Relevant": no row, nothing to export
    // The button follows the rows shown: both regions still exist, but the filter leaves none to
    // write.
    EXPECT_FALSE(m_panel->GetExportButton()->isEnabled());
    m_panel->OnFilterChanged(3); // "Irrelevant"
    EXPECT_TRUE(m_panel->GetExportButton()->isEnabled());
    dialogs->ScriptPath(filtered);
    m_panel->OnExportRegions();
    dialogs->Script(std::nullopt); // cancelled: nothing written
    m_panel->OnExportRegions();
    // One request each for the full, the filtered and the cancelled export.
    ASSERT_EQ(dialogs->Requests().size(), 3u);
    EXPECT_EQ(dialogs->Requests()[0].mode, uiFileDialogMode::Save);
    EXPECT_EQ(dialogs->Requests()[0].defaultExtension, "xml");
    EXPECT_TRUE(dialogs->Requests()[0].flags & uiOverwritePrompt);
    uiSetFileDialogRunner(std::move(previous));

    // Every row in row order, each at its groove floor (z = 1; the facet normal points into the material),
    // thickness 1.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(all.c_str()));
    std::vector<std::string> titles;
    for (pugi::xml_node d : doc.child("TVAnnotationData").children("TVAnnotationDetails")) {
        titles.push_back(d.attribute("Title").value());
        EXPECT_STREQ(d.attribute("CoordZ").value(), "1.00");
        EXPECT_STREQ(d.attribute("NormZ").value(), "-1.00");
        EXPECT_STREQ(d.attribute("Thickness").value(), "1.00");
        EXPECT_EQ(d.attribute("Units").value(), tvGetUnitName());
        // Both floors start beyond x = 15, the second one 50 further on, so one lower bound serves
        // for both.
        EXPECT_GE(d.attribute("CoordX").as_double(), 15.0);
    }
    // Compared with the titles read before the filter was used, which also fixes the order of the
    // records.
    EXPECT_EQ(titles, rowTitles);

    // The filtered list exports only its row, the comment read back unchanged.
    ASSERT_TRUE(doc.load_file(filtered.c_str()));
    const auto details = doc.child("TVAnnotationData").children("TVAnnotationDetails");
    ASSERT_EQ(std::distance(details.begin(), details.end()), 1);
    EXPECT_EQ(details.begin()->attribute("Title").value(), irrelevant);
    EXPECT_STREQ(details.begin()->attribute("Comment").value(), "a <thin> \"floor\" & more");

    m_panel->ResetList();
    EXPECT_FALSE(m_panel->GetExportButton()->isEnabled());
}

// Covers the three ways an edit can end: one region takes every answer, several take only what was
// really changed, and a cancelled dialog leaves them alone.
TEST_F(tckCriticalPanel, TheContextMenuEditsOneRegionOrSeveral) {
    Locate(3, "1.5", "30");
    ASSERT_GE(List().rowCount(), 4);
    EXPECT_EQ(List().MakeContextMenu(), nullptr); // no row selected
    // Returns a fixed colour without opening a window; the dialog's button and the colour cell
    // both use this chooser.
    auto previousChooser = tvSetRegionColorChooser([](tvColorRef, QWidget*) { return tvRGB(10, 20, 30); });

    // One region: the dialog starts from its status, comment and colour; the answers replace them.
    List().selectRow(0);
    List().ApplyEdit("", "first", false, 0);
    {
        EditAnswers answers([](tvEditRegionDlg& d) {
            d.OnChooseColor();
            d.GetStatusCombo()->setCurrentIndex(2);
            d.GetCommentEdit()->setText("seen");
            return true;
        });
        std::unique_ptr<QMenu> menu = List().MakeContextMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), "Edit");
        menu->actions()[0]->trigger();
        EXPECT_EQ(answers.opened, 1);
        // Index 1 is "Not Inspected", so the ApplyEdit above changed the comment and kept the
        // status.
        EXPECT_EQ(answers.statusAtStart, 1);
        EXPECT_EQ(answers.commentAtStart, "first");
        EXPECT_EQ(answers.buttonText, "");
    }
    // Kept so that the edit of rows 1 to 3 can be shown to leave this region alone.
    tvCriticalRegion* first = List().RegionOfRow(0);
    EXPECT_EQ(first->GetStatus(), "Relevant");
    EXPECT_EQ(first->GetComment(), "seen");
    EXPECT_EQ(first->GetColor(), tvRGB(10, 20, 30));
    EXPECT_EQ(List().GetCellText(0, tvCriticalRegionListCtrl::ColStatus), "Relevant");
    EXPECT_EQ(List().GetCellText(0, tvCriticalRegionListCtrl::ColComment), "seen");

    // Three regions with their own comments: status "Irrelevant", an empty comment and no colour picked
    // keep each comment and colour.
    std::vector<std::pair<std::string, uint32_t>> kept;
    List().clearSelection();
    for (int r = 1; r <= 3; ++r) {
        // Select adds the row to the selection, so after the loop rows 1 to 3 are selected
        // together.
        List().selectionModel()->select(List().model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Set on the region itself and not through the list, so the check further down reads the
        // region and not the cell.
        List().RegionOfRow(r)->SetComment("own " + std::to_string(r));
        kept.emplace_back(List().RegionOfRow(r)->GetComment(), List().RegionOfRow(r)->GetColor());
    }
    {
        EditAnswers answers([](tvEditRegionDlg& d) {
            d.GetStatusCombo()->setCurrentIndex(3);
            return true;
        });
        List().OnEditCommand();
        // With several regions the dialog starts neutral: blank status, empty comment and "..." on
        // the button. Whatever stays neutral is not applied.
        EXPECT_EQ(answers.statusAtStart, 0);
        EXPECT_EQ(answers.commentAtStart, "");
        EXPECT_EQ(answers.buttonText, "...");
    }
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(List().RegionOfRow(r)->GetStatus(), "Irrelevant");
        EXPECT_EQ(List().GetCellText(r, tvCriticalRegionListCtrl::ColStatus), "Irrelevant");
        // Row r was stored at index r - 1, so row 1 is compared with kept[0].
        EXPECT_EQ(List().RegionOfRow(r)->GetComment(), kept[static_cast<size_t>(r - 1)].first);
        EXPECT_EQ(List().RegionOfRow(r)->GetColor(), kept[static_cast<size_t>(r - 1)].second);
    }
    EXPECT_EQ(first->GetStatus(), "Relevant"); // not selected

    // Cancel changes nothing.
    {
        EditAnswers answers([](tvEditRegionDlg& d) {
            d.GetStatusCombo()->setCurrentIndex(1);
            d.OnChooseColor();
            // The controls were changed before this, so the checks below show that a cancelled
            // dialog's contents are dropped.
            return false;
        });
        List().OnEditCommand();
    }
    EXPECT_EQ(List().RegionOfRow(1)->GetStatus(), "Irrelevant");
    EXPECT_EQ(List().RegionOfRow(1)->GetColor(), kept[0].second);
    // The colour cell asks the same chooser.
    EXPECT_TRUE(List().OnCellPressed(2, tvCriticalRegionListCtrl::ColColor));
    EXPECT_EQ(List().RegionOfRow(2)->GetColor(), tvRGB(10, 20, 30));
    tvSetRegionColorChooser(std::move(previousChooser));
}

// Checks the mapping between status texts and indexes, then the comment limit at 256 and 255
// characters.
TEST(tvEditRegionDlg, StatusTextsAndTheCommentLimit) {
    const std::vector<std::pair<int, std::string>> statuses = {
        {0, ""}, {1, "Not Inspected"}, {2, "Relevant"}, {3, "Irrelevant"}};
    for (const auto& [index, text] : statuses) {
        EXPECT_EQ(tvEditRegionDlg::StatusText(index), text);
        EXPECT_EQ(tvEditRegionDlg::StatusIndex(text), index);
    }
    // The match is case-sensitive, and an unknown text falls back to the blank status 0.
    EXPECT_EQ(tvEditRegionDlg::StatusIndex("relevant"), 0);
    EXPECT_EQ(tvEditRegionDlg::StatusText(4), "");

    auto sink = std::make_unique<uiScriptedMessageSink>();
    uiScriptedMessageSink* messages = sink.get();
    auto previous = uiSetMessageSink(std::move(sink));
    tvEditRegionDlg dialog(2, "kept", tvRGB(1, 2, 3));
    dialog.GetStatusCombo()->setCurrentIndex(3);
    dialog.GetCommentEdit()->setText(QString(256, 'x'));
    dialog.accept(); // too long: stays open, nothing taken
    EXPECT_EQ(messages->ShownIds(), (std::vector<int>{199}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The getters still give the constructor's values, although both controls were changed: accept
    // takes nothing over until the comment has passed the length check.
    EXPECT_EQ(dialog.GetComment(), "kept");
    EXPECT_EQ(dialog.GetStatusIndex(), 2);
    dialog.GetCommentEdit()->setText(QString(255, 'x'));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetComment(), std::string(255, 'x'));
    // The status chosen before the refused attempt was still in the control, so this accept takes
    // it over.
    EXPECT_EQ(dialog.GetStatusText(), "Irrelevant");
    EXPECT_FALSE(dialog.IsColorChanged());
    EXPECT_EQ(dialog.GetColor(), tvRGB(1, 2, 3));
    uiSetMessageSink(std::move(previous));
}
