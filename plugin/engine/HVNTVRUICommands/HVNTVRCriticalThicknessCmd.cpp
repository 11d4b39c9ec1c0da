// The critical-thickness command: a range definition and a table of regions whose status and comment the
// user edits, filters and sorts. Apply fills the table with its fixed rows; nothing is stored.
#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

#include "cadCommand.h"
#include "cadDialog.h"
#include "cadMsgCatalog.h"

namespace {

constexpr const char* kCatalog = "HVNTVRCriticalThicknessDlg";
constexpr int kColumns = 6;
// Column indices count from 0, while the title keys in the catalogue count from 1: the status is
// column 3 here and ColumnTitle4 there.
constexpr int kStatusColumn = 3;
constexpr int kCommentColumn = 5;
using Row = std::array<std::string, kColumns>;

const bool s_texts = [] {
    cadMsgCatalog::Register(kCatalog, {{"FrmDefinition.CmbRangeLess", "Less than"},
                                       {"FrmDefinition.CmbRangeGreater", "Greater than"},
                                       {"FrmResults.CmbFilterAllstatus", "All Status"},
                                       {"FrmResults.CmbFilterNotInspected", "Not Inspected"},
                                       {"FrmResults.CmbFilterRelevant", "Relevant"},
                                       {"FrmResults.CmbFilterIrrelevant", "Irrelevant"},
                                       {"FrmResults.MlstResults.ColumnTitle1", "Region"},
                                       {"FrmResults.MlstResults.ColumnTitle2", "Minimum"},
                                       {"FrmResults.MlstResults.ColumnTitle3", "Maximum"},
                                       {"FrmResults.MlstResults.ColumnTitle4", "Status"},
                                       {"FrmResults.MlstResults.ColumnTitle5", ""},
                                       {"FrmResults.MlstResults.ColumnTitle6", "Comment"}});
    return true;
}();

std::string Text(const char* key) {
    return cadMsgCatalog::BuildMessage(kCatalog, key, "");
}

// A table row as the list shows it: its cells joined by tabs.
std::string Join(const Row& row) {
    std::string out;
    for (int i = 0; i < kColumns; ++i)
        out += (i ? "\t" : "") + row[i];
    return out;
}

// Reverses Join. Missing cells at the end stay empty, and a cell must hold no tab, since it would
// be read back as a column break.
Row Split(const std::string& text) {
    Row row;
    std::istringstream in(text);
    for (int i = 0; i < kColumns; ++i)
        std::getline(in, row[i], '\t');
    return row;
}

// Text that does not start with a number leaves the 0 in place, so such a cell sorts as 0.
double Number(const std::string& text) {
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

} // namespace

// Every control callback fires a named agent, and the graph from BuildGraph maps that agent to one
// of the private methods. Two sets of rows are kept: m_copy holds the whole table with the user's
// edits, while the list holds only what is shown, filtered or sorted. Edits are written to both,
// so they survive a change of filter.
class HVNTVRCriticalThicknessCmd : public cadStateCommand {
public:
    HVNTVRCriticalThicknessCmd()
        : cadStateCommand("HVNTVRCriticalThicknessCmd"),
          m_dlg(cadDlgKind::Dialog, "HVNTVRCriticalThicknessDlg"),
          m_commentDlg(cadDlgKind::Dialog, "HVNTVRCriticalThickCommentDlg") {
        // The agent name must equal one given in BuildGraph. The callback keeps only the pointer,
        // so pass string literals, which outlive it.
        auto fire = [this](const char* agent) { return [this, agent] { Valuate(agent, agent); }; };
        m_comment = m_commentDlg.Add(cadDlgKind::Editor, "EdtComment");
        m_commentDlg.onOk = fire("CriticalThickCommentDlgOK");
        m_commentDlg.onCancel = fire("CriticalThickCommentDlgCANCEL");
        m_commentDlg.onClose = m_commentDlg.onCancel;

        cadDlgControl* def = m_dlg.Add(cadDlgKind::Frame, "FrmDefinition");
        for (const char* label : {"LblThicknessChecker", "LblMinThick", "LblMaxThick", "LblRange"})
            def->Add(cadDlgKind::Label, label);
        def->Add(cadDlgKind::SelectorList, "SlrThicknessChecker");
        def->Add(cadDlgKind::Label, "Lblmm1");
        def->Add(cadDlgKind::Label, "Lblmm2");
        m_range = def->Add(cadDlgKind::Combo, "CmbRange");
        m_range->onActivate = fire("RangeSelectionAgent");
        m_value = def->Add(cadDlgKind::Editor, "EdtThicknessChecker");
        m_value->onActivate = fire("TckCheckerEditAgent");
        m_apply = def->Add(cadDlgKind::PushButton, "PBApply");
        m_apply->onActivate = fire("ApplyMethod");
        cadDlgControl* results = m_dlg.Add(cadDlgKind::Frame, "FrmResults");
        results->Add(cadDlgKind::Label, "LblNumofRegions");
        m_count = results->Add(cadDlgKind::Label, "LblNum");
        results->Add(cadDlgKind::Label, "LblFilter");
        m_filter = results->Add(cadDlgKind::Combo, "CmbFilter");
        m_filter->onActivate = [this] { Valuate("FilterSelection", "CmbFilter"); };
        m_list = results->Add(cadDlgKind::MultiList, "MlstResults");
        // The titles are joined by tabs in the same way as the rows, so both split into the same
        // six columns.
        for (int i = 1; i <= kColumns; ++i)
            m_list->title += (i > 1 ? "\t" : "") +
                             Text(("FrmResults.MlstResults.ColumnTitle" + std::to_string(i)).c_str());
        m_list->onActivate = fire("MultiListResultsAgent");
        m_list->onColumn = [this](int column) {
            // Stored before the agent fires, because Sort takes no argument and reads the column
            // from here.
            m_sortColumn = column;
            Valuate("MultiListResultsColumn", "MlstResults");
        };
        results->Add(cadDlgKind::PushButton, "PBDeselect")->onActivate = fire("DeselectMethod");
        results->Add(cadDlgKind::Label, "LblModelVisibility");
        cadDlgControl* slider = results->Add(cadDlgKind::Slider, "SldModelVisibility");
        slider->minimum = 1;
        slider->maximum = 100;
        slider->step = 5;
        slider->value = 1;
        m_dlg.Add(cadDlgKind::PushButton, "PBReset")->onActivate = fire("ResetMethod");
        m_dlg.onOk = fire("CriticalThicknessDlgOK");
        m_dlg.onCancel = fire("CriticalThicknessDlgCANCEL");
        m_dlg.onClose = m_dlg.onCancel;
        FillCombos();
        cadShowDialog(&m_dlg);
    }
    // Hides both dialogs again for a command destroyed without passing through End.
    ~HVNTVRCriticalThicknessCmd() override {
        cadHideDialog(&m_dlg);
        cadHideDialog(&m_commentDlg);
    }

    void Cancel() override { End(); }

    // There is a single working state: all actions return to it, and only OK and Cancel of the
    // main dialog lead to the end.
    void BuildGraph() override {
        const char* state = "ResultState";
        SetInitialState(state);
        auto same = [&](const char* agent, std::function<void()> action) {
            AddTransition(state, state, AddAgent(agent), nullptr, std::move(action));
        };
        // A new value makes the table out of date, so OK stays locked until Apply has run.
        same("TckCheckerEditAgent", [this] {
            m_apply->enabled = true;
            m_dlg.okEnabled = false;
        });
        same("ResetMethod", [this] { Reset(); });
        same("DeselectMethod", [this] { m_list->selected = -1; });
        // Choosing a range has no action of its own; the transition just keeps the command in its
        // state.
        same("RangeSelectionAgent", nullptr);
        // The filter combo shares the range combo's agent on the platform; here each control has its own.
        same("FilterSelection", [this] { Filter(); });
        same("MultiListResultsAgent", [this] { CellPicked(); });
        same("MultiListResultsColumn", [this] { Sort(); });
        same("ApplyMethod", [this] { Apply(); });
        AddTransition(state, "end", AddAgent("CriticalThicknessDlgOK"), nullptr, [this] { End(); });
        AddTransition(state, "end", AddAgent("CriticalThicknessDlgCANCEL"), nullptr, [this] { End(); });
        same("CriticalThickCommentDlgOK", [this] { CommentEntered(); });
        same("CriticalThickCommentDlgCANCEL", [this] { cadHideDialog(&m_commentDlg); });
        m_dlg.okEnabled = false;
    }

private:
    // Filter compares the chosen text with the status cells, so the last three filter texts must
    // match the statuses written by Apply and CellPicked letter for letter.
    void FillCombos() {
        m_range->choices = {Text("FrmDefinition.CmbRangeLess"), Text("FrmDefinition.CmbRangeGreater")};
        m_filter->choices = {Text("FrmResults.CmbFilterAllstatus"), Text("FrmResults.CmbFilterNotInspected"),
                             Text("FrmResults.CmbFilterRelevant"), Text("FrmResults.CmbFilterIrrelevant")};
        m_range->selected = m_filter->selected = 0;
    }
    // Replaces only the list and sets the count to the rows shown, not to the size of m_copy.
    void Show(const std::vector<Row>& rows) {
        m_list->choices.clear();
        for (const Row& r : rows)
            m_list->choices.push_back(Join(r));
        m_count->lines = {std::to_string(rows.size())};
    }
    // Replaces m_copy as a whole, so statuses and comments entered earlier are lost. The count
    // then reads 4.
    void Apply() {
        m_copy = {{"1", "4", "9", "Not Inspected", "", ""},
                  {"2", "6", "5", "Not Inspected", "", ""},
                  {"3", "2", "3", "Not Inspected", "", ""},
                  {"4", "8", "7", "Not Inspected", "", ""}};
        Show(m_copy);
        m_dlg.okEnabled = true;
    }
    // Starts from m_copy, not from the list, so rows hidden by an earlier filter can return. They
    // come back in the order of m_copy, which undoes a sort. If only region 2 is "Relevant", that
    // filter shows one row and a count of 1.
    void Filter() {
        const std::string filter = m_filter->selected >= 0 ? m_filter->choices[m_filter->selected] : "";
        std::vector<Row> rows;
        for (const Row& r : m_copy)
            if (filter == "All Status" || r[kStatusColumn] == filter) rows.push_back(r);
        Show(rows);
    }
    void CellPicked() {
        // Row and column are remembered in members because the comment arrives later, in
        // CommentEntered, once the second dialog is confirmed.
        m_row = m_list->selected;
        m_column = m_list->pickedColumn;
        if (m_row < 0 || m_column < 0 || m_column >= kColumns) return;
        Row row = Split(m_list->choices[m_row]);
        // The tests below look at this copy of the old text, not at the changed cell, so one pick
        // moves a status one step: "Not Inspected" to "Relevant", then "Irrelevant", then
        // "Relevant" again.
        const std::string text = row[m_column];
        m_comment->lines = {text};
        if (text == "Not Inspected") row[m_column] = "Relevant";
        if (m_column == kCommentColumn) cadShowDialog(&m_commentDlg);
        if (m_column == kStatusColumn && text == "Relevant") row[m_column] = "Irrelevant";
        if (m_column == kStatusColumn && text == "Irrelevant") row[m_column] = "Relevant";
        SetCell(row, m_column);
    }
    void CommentEntered() {
        // The list may have become shorter since the cell was picked, so the row is checked
        // against its present length.
        if (m_row >= 0 && m_row < static_cast<int>(m_list->choices.size())) {
            Row row = Split(m_list->choices[m_row]);
            row[m_column] = m_comment->lines.empty() ? std::string() : m_comment->lines.front();
            SetCell(row, m_column);
        }
        cadHideDialog(&m_commentDlg);
    }
    // Writes the row into the list and the cell into every row of the copy with the same region number.
    void SetCell(const Row& row, int column) {
        m_list->choices[m_row] = Join(row);
        // Matched by region number, because a filtered or sorted list has other row positions than
        // m_copy.
        for (Row& r : m_copy)
            if (r[0] == row[0]) r[column] = row[column];
    }
    void Sort() {
        // Only the minimum and maximum columns can be sorted; picking another title changes
        // nothing.
        if (m_sortColumn != 1 && m_sortColumn != 2) return;
        std::vector<Row> rows;
        for (const std::string& text : m_list->choices)
            rows.push_back(Split(text));
        // Compares as numbers, since as text "10" would come before "9". Equal values keep their
        // order. Sorting the fixed rows by minimum (4, 6, 2, 8) lists regions 3, 1, 2, 4; m_copy
        // keeps its own order.
        std::stable_sort(rows.begin(), rows.end(), [c = m_sortColumn](const Row& a, const Row& b) {
            return Number(a[c]) < Number(b[c]);
        });
        Show(rows);
    }
    void Reset() {
        m_range->choices.clear();
        m_filter->choices.clear();
        m_list->choices.clear();
        m_value->lines.clear();
        for (Row& r : m_copy)
            r = Row{};
        // Needed after the clearing above: it restores the choices of both combos and selects the
        // first of each.
        FillCombos();
    }
    // The comment dialog may still be open when the main one ends, so both are hidden. Destruction
    // is delayed because the call comes from a dialog callback of this very object.
    void End() {
        cadHideDialog(&m_commentDlg);
        cadHideDialog(&m_dlg);
        RequestDelayedDestruction();
    }

    cadDlgControl m_dlg, m_commentDlg;
    // Controls inside the two dialogs, set by the constructor before the main dialog is shown.
    cadDlgControl *m_comment = nullptr, *m_range = nullptr, *m_value = nullptr, *m_apply = nullptr,
                  *m_count = nullptr, *m_filter = nullptr, *m_list = nullptr;
    std::vector<Row> m_copy;
    // -1 means that nothing has been picked yet; CommentEntered and Sort then change no row.
    int m_row = -1, m_column = -1, m_sortColumn = -1;
};

[[maybe_unused]] static const bool s_registered =
    (cadRegisterCommand("HVNTVRCriticalThicknessCmd", [] { return new HVNTVRCriticalThicknessCmd; }), true);
