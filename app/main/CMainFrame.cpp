#include "CMainFrame.h"

#include "CNativeTVApp.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tv3DView.h"
#include "tvICadSys.h"
#include "tvEdit.h"
#include "tvMainResources.h"
#include "tvStatusBar.h"
#include "tvStrings.h"
#include "tvToolBar.h"
#include "uiCommandActions.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QMenuBar>
#include <QShortcut>

namespace {
constexpr int kCmdExit = 57665;
constexpr int kCmdShowAllBars = 32992;
constexpr int kCmdOptions = 32829;
// The commands behind the hot keys.
constexpr int kCmdChangeMethod = 32806;
constexpr int kCmdThicknessCheckerRun = 32790;
constexpr int kCmdSection2D = 32883;
constexpr int kCmdSection3D = 32803;
constexpr int kCmdAddToReport = 33010;
constexpr int kCmdPrintPreview = 57609;
constexpr int kCmdPrint = 57607;
// Bar toggles of the View menu and the bars they toggle.
const std::pair<int, int> kBarToggles[] = {{32981, 59392}, {33009, 59424}, {32989, 59425}, {32982, 59426},
                                           {32987, 59427}, {32990, 59430}, {32988, 59428}};
constexpr int kBarsList1[] = {59392, 59424, 59425, 59426, 59427, 59430};
constexpr int kBarsList2[] = {59428, 59429};
constexpr int kBarsList3[] = {59431};
// Probe and Locate are shown for every tool.
constexpr int kEveryToolMark = 9;
constexpr tvColorRef kStatusBackground = tvRGB(207, 207, 230);
} // namespace

CMainFrame::CMainFrame() : m_actions(new uiCommandActions(&m_route, this)) {
    tvRegisterMainResources();
    setWindowTitle(QString::fromStdString(tvLoadString(tvStrProgramName)));
    AddCommands();
    RebuildRoute();
    AddHotKeys();
    m_actions->SetIdleInterval(500);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::AddCommands() {
    m_commands.Add(kCmdExit, [this] { close(); });
    for (auto [command, barId] : kBarToggles)
        m_commands.Add(
            command, [this, id = barId] { ToggleBar(id); },
            [this, id = barId](uiCommandState& s) {
                tvToolBar* bar = GetToolBar(id);
                s.SetCheck(bar && bar->isVisible() ? 1 : 0);
            });
    m_commands.Add(kCmdShowAllBars, [this] { ShowBarList1(); });
    // Once settings were loaded, the settings step shows the options sheet.
    m_commands.Add(kCmdOptions, [] {
        if (CNativeTVApp* app = tvGetApp()) app->LoadSettings();
    });
}

void CMainFrame::AddCommandTable(const uiCommandTable* table) {
    m_laterTables.push_back(table);
    RebuildRoute();
}

void CMainFrame::SetViewCommands(const uiCommandTable* table) {
    m_viewCommands = table;
    RebuildRoute();
}

// The active view's commands first, then the frame's, then the application's: like the class library's
// routing from view to frame to application.
void CMainFrame::RebuildRoute() {
    m_route.Clear();
    m_route.Push(m_viewCommands);
    m_route.Push(&m_commands);
    for (const uiCommandTable* table : m_laterTables)
        m_route.Push(table);
}

tvToolBar* CMainFrame::GetToolBar(int barId) const {
    for (tvToolBar* bar : m_bars)
        if (bar->BarId() == barId) return bar;
    return nullptr;
}

void CMainFrame::ToggleBar(int barId) {
    if (tvToolBar* bar = GetToolBar(barId)) bar->setVisible(!bar->isVisible());
}

bool CMainFrame::LoadFrame() {
    for (const tvToolBarSpec& spec : tvMainToolBars()) {
        auto* bar = new tvToolBar(m_actions);
        if (!bar->CreateBar(this, spec.resource, spec.barId, spec.titleId) ||
            !bar->SetImages(spec.images[0], spec.images[1], spec.images[2])) {
            delete bar;
            return false;
        }
        for (int id : bar->Buttons())
            if (QAction* a = m_actions->Find(id)) {
                a->setText(tvButtonTip(id));
                a->setToolTip(tvButtonTip(id));
            }
        m_bars.push_back(bar);
    }
    // Locate on the right, Probe beside it; the others along the top in creation order.
    addToolBar(Qt::RightToolBarArea, GetToolBar(59429));
    addToolBar(Qt::RightToolBarArea, GetToolBar(59428));
    for (int id : kBarsList1)
        m_barList1.push_back(GetToolBar(id));
    for (int id : kBarsList2) {
        GetToolBar(id)->SetToolMark(kEveryToolMark);
        m_barList2.push_back(GetToolBar(id));
    }
    for (int id : kBarsList3)
        m_barList3.push_back(GetToolBar(id));

    m_statusBar = new tvStatusBar(this);
    m_statusBar->setObjectName(QString::number(59393));
    if (!m_statusBar->SetIndicators(tvStatusIndicators())) return false;
    m_statusBar->SetBackgroundColor(kStatusBackground);
    m_statusBar->SetPaneCount(static_cast<int>(tvStatusIndicators().size()));
    m_statusBar->SetPanesStyle(tvPaneStyle::NoBorders);
    setStatusBar(m_statusBar);

    // Bars appear only while a document is open.
    HideBarList1();
    HideBarList2();
    HideBarList3();
    return true;
}

void CMainFrame::HideBarList1() {
    for (tvToolBar* bar : m_barList1)
        bar->hide();
}
void CMainFrame::HideBarList2() {
    for (tvToolBar* bar : m_barList2)
        bar->hide();
}
void CMainFrame::HideBarList3() {
    for (tvToolBar* bar : m_barList3)
        bar->hide();
}
void CMainFrame::ShowBarList1() {
    for (tvToolBar* bar : m_barList1)
        bar->show();
}
void CMainFrame::ShowBarList3() {
    for (tvToolBar* bar : m_barList3)
        bar->show();
}

void CMainFrame::HideAllBars() {
    HideBarList1();
    HideBarList2();
    HideBarList3();
}

void CMainFrame::HideStatusBar() {
    if (m_statusBar) m_statusBar->hide();
}

void CMainFrame::ShowMainWindow(bool visible) {
    if (!visible) return;
    // Without a window manager a maximised window keeps its own size: give it the screen first.
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
}

void CMainFrame::UpdateWindow() {
    if (isVisible()) update();
}

void CMainFrame::ShowDefaultMenu() {
    m_current = m_mainMenu;
    DrawMenuBar();
}

void CMainFrame::DrawMenuBar() {
    m_current.Build(menuBar(), m_actions);
}

void CMainFrame::ShowThicknessReadout(double thickness, const hvpexVec3& point) {
    if (m_statusBar) m_statusBar->ShowThicknessReadout(thickness, point);
}

void CMainFrame::ShowSphereReadout(double contactDistance, double diameter, const hvpexVec3& point) {
    if (m_statusBar) m_statusBar->ShowSphereReadout(contactDistance, diameter, point);
}

void CMainFrame::ClearReadout() {
    if (m_statusBar) m_statusBar->ClearReadout();
}

CNativeTVDoc* CMainFrame::GetActiveDocument() const {
    const auto* view = dynamic_cast<tv3DView*>(centralWidget());
    return view ? view->GetToolDocument() : nullptr;
}

CNativeTVView* CMainFrame::GetActiveTVView() const {
    return dynamic_cast<tv3DView*>(centralWidget());
}

void CMainFrame::AddHotKeys() {
    for (int k = 0; k <= static_cast<int>(tvHotKey::StandardOrientation); ++k) {
        const auto key = static_cast<tvHotKey>(k);
        auto* shortcut = new QShortcut(QKeySequence(QString("Ctrl+") + QChar(tvHotKeyLetter(key))), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { OnHotKey(key); });
    }
}

void CMainFrame::OnHotKey(tvHotKey key) {
    CNativeTVApp* app = tvGetApp();
    auto* view = dynamic_cast<tv3DView*>(centralWidget());
    tvHotKeyContext context;
    context.hasView = view != nullptr;
    context.noHotKeys = app && app->GetGapData() && app->GetGapData()->IsNoHotKeys();
    qmMetaTool* tool = app ? app->GetCurrentTool() : nullptr;
    qmMetaDoc* toolDoc = tool ? tool->GetActiveDoc() : nullptr;
    if (tool) context.currentTool = tool->Name();
    context.hasResults = toolDoc && toolDoc->HasResults();
    context.locateMode = app && app->IsLocateMode();
    tvICadSys* cad = view ? view->GetCadSystem() : nullptr;
    context.acceptsOrientation = cad && cad->AcceptsOrientationHotKey();

    for (tvHotKeyAction action : tvDispatchHotKey(m_hotKeys, key, context)) {
        switch (action) {
        case tvHotKeyAction::ClearPressedInputs:
            if (cad) cad->ClearPressedInputs();
            break;
        case tvHotKeyAction::ChangeMethod:
            if (toolDoc) toolDoc->OnToolCommand(kCmdChangeMethod);
            break;
        case tvHotKeyAction::ThicknessChecker:
            m_route.Execute(kCmdThicknessCheckerRun);
            break;
        case tvHotKeyAction::Section2D:
            m_route.Execute(kCmdSection2D);
            break;
        case tvHotKeyAction::Section3D:
            m_route.Execute(kCmdSection3D);
            break;
        case tvHotKeyAction::AddToReport:
            m_route.Execute(kCmdAddToReport);
            break;
        case tvHotKeyAction::PrintPreview:
            m_route.Execute(kCmdPrintPreview);
            break;
        case tvHotKeyAction::Print:
            m_route.Execute(kCmdPrint);
            break;
        case tvHotKeyAction::ResetView:
            if (view) view->ResetView();
            break;
        }
    }
    tvEndHotKey(m_hotKeys);
}
