/*
 * Builds empty, fixed-size panel dialogs for two side panel sections. Each factory pairs an
 * interface type with its section's template and passes ownership of the new dialog to the caller.
 */
#include "tckPlaceholderPanels.h"

#include "tvPanelDlg.h"

#include <new>

namespace {
constexpr int kPlaceholderWidth = 220;
constexpr int kPlaceholderHeight = 40;

class tckMethodPlaceholder : public tvPanelDlg<tvIPanelDlgCalculateMethod> {
public:
    explicit tckMethodPlaceholder(qmMetaDoc* document) : tvPanelDlg(document, tckMethodTemplate) {
        resize(kPlaceholderWidth, kPlaceholderHeight);
    }
};

class tckSummaryPlaceholder : public tvPanelDlg<tvIPanelDlgSummary> {
public:
    explicit tckSummaryPlaceholder(qmMetaDoc* document) : tvPanelDlg(document, tckSummaryTemplate) {
        resize(kPlaceholderWidth, kPlaceholderHeight);
    }
    void Refresh() override {}
};
} // namespace

// With the non-throwing new, a failed allocation of the dialog gives null instead of an exception.
tvIPanelDlgCalculateMethod* tckNewPlaceholderMethodPanel(qmMetaDoc* document) {
    return new (std::nothrow) tckMethodPlaceholder(document);
}

tvIPanelDlgSummary* tckNewPlaceholderSummaryPanel(qmMetaDoc* document) {
    return new (std::nothrow) tckSummaryPlaceholder(document);
}
