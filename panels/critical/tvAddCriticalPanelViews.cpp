/*
 * Builds the tool panels lazily through factories given to the splitter. The order of the calls
 * matters, because it settles the view ids.
 */
#include "tvAddCriticalPanelViews.h"

#include "CNativeTVApp.h"
#include "gaCriticalPanelFormView.h"
#include "sec2dCriticalPanelFormView.h"
#include "sec3dCriticalPanelFormView.h"
#include "tckCriticalPanelFormView.h"
#include "tvSplitterWnd.h"

#include <memory>

namespace {
// The factory captures the tool pointer by value, so it doesn't depend on this function's locals
// when the splitter runs it. Without an application the pointer is null.
template <class Panel> void AddPanel(tvSplitterWnd& splitter, CNativeTVApp* app, const char* toolName) {
    qmMetaTool* tool = app ? app->FindTool(toolName) : nullptr;
    splitter.AddView(0, 0, [tool] {
        auto panel = std::make_unique<Panel>(tool);
        // The splitter's arrows open the column by the panel's own width.
        tvSplitterWnd::SetPanelBaseWidth(panel->sizeHint().width());
        return panel;
    });
}
} // namespace

void tvAddCriticalPanelViews(tvSplitterWnd& splitter, CNativeTVApp* app) {
    AddPanel<tckCriticalPanelFormView>(splitter, app, "Thickness Checker");
    AddPanel<sec2dCriticalPanelFormView>(splitter, app, "Section 2D");
    AddPanel<sec3dCriticalPanelFormView>(splitter, app, "Section Thickness");
    AddPanel<gaCriticalPanelFormView>(splitter, app, "Gap Analysis ...");
}
