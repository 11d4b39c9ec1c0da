#pragma once
// "Report Manager": the entries of a model's report store, a preview of the selected one's picture,
// retitling, re-describing and deleting in the list, and publishing all or the selected entries.

#include "tvDialog.h"

#include <functional>
#include <vector>

class QPushButton;
class tvImageCtrl;
class tvReportEntry;
class tvReportManagerList;
class tvReportStore;

class tvReportManagerDlg : public tvDialog {
public:
    enum ControlId {
        kListId = 1278,
        kImageId = 1282,
        kPublishSelectedId = 1281,
        kPublishAllId = 3,
        kCloseId = 1280
    };

    // Publishing goes through publish (tvPublishReport unless given).
    using Publisher = std::function<bool(const std::vector<const tvReportEntry*>&)>;
    explicit tvReportManagerDlg(tvReportStore& store, QWidget* parent = nullptr, Publisher publish = {});

    tvReportManagerList* List() const { return m_list; }
    tvImageCtrl* Preview() const { return m_preview; }
    QPushButton* PublishSelectedButton() const { return m_publishSelected; }
    QPushButton* PublishAllButton() const { return m_publishAll; }

    void PublishAll();
    void PublishSelected();
    // The Delete key: asks, then removes the selected rows with their entries.
    void DeleteSelected();

private:
    void Fill();
    void SelectionChanged();
    void Commit(int row, int column, const std::string& text);

    tvReportStore& m_store;
    Publisher m_publish;
    tvReportManagerList* m_list;
    tvImageCtrl* m_preview;
    QPushButton* m_publishSelected;
    QPushButton* m_publishAll;
    bool m_afterDelete = false;
};

// Report Manager (command 33011): the manager when the store holds an entry, else "Report Manager does
// not contain any analysis data." with its hint.
void tvRunReportManager(tvReportStore& store, QWidget* parent);
