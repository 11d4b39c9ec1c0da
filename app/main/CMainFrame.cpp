/*
 * Runs the main window and keeps its menu, tool bars and command route in step with the model's
 * frame. The constructor sets up commands and shortcuts; LoadFrame then makes the bars and the
 * status bar, so it must succeed before a frame is shown. ShowFrame replaces the old frame,
 * activates the new one and brings up its bars and menu, and OnFrameGone takes them away when the
 * frame is destroyed. Menus, buttons and accelerators share m_route, which is rebuilt whenever
 * m_active changes. Hot keys are decided by tvDispatchHotKey and carried out in OnHotKey.
 */
#include "CMainFrame.h"

#include "CChildFrame.h"
#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "tvCloseWarningMsgDlg.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvICadSys.h"
#include "tvEdit.h"
#include "tvMainResources.h"
#include "tvStatusBar.h"
#include "tvStrings.h"
#include "tvToolBar.h"
#include "tvProgramInfo.h"
#include "uiCommandActions.h"
#include "uiSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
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
// The first list comes up with a model's frame, the second with a tool through ShowToolBars, and
// the third with a frame in QA test mode.
constexpr int kBarsList1[] = {59392, 59424, 59425, 59426, 59427, 59430};
constexpr int kBarsList2[] = {59428, 59429};
constexpr int kBarsList3[] = {59431};
// Probe and Locate are shown for every tool.
constexpr int kEveryToolMark = 9;
constexpr tvColorRef kStatusBackground = tvRGB(207, 207, 230);
constexpr int kMenuBarsPopup = 312;
// The QA Testing bar's code: five capital letters and three digits.
constexpr const char* kQaTestCode = "QUINT906";
} // namespace

// m_actions is given the address of m_route, so the route is refilled in place and has to be
// declared before it.
CMainFrame::CMainFrame() : m_actions(new uiCommandActions(&m_route, this)) {
    tvRegisterMainResources();
    setWindowTitle(QString::fromStdString(tvLoadString(tvStrProgramName)));
    AddCommands();
    RebuildRoute();
    AddHotKeys();
    AddAccelerators();
    m_actions->SetIdleInterval(500);
}

CMainFrame::~CMainFrame() {
    // Without bars, as when LoadFrame was not run, saving would replace the stored docking with an
    // empty one.
    if (!m_bars.empty()) SaveBarState();
    // The model's frame goes while the route and bars it reaches are still here.
    m_destroying = true;
    // Left to the base class, the child widget would be deleted after this class's members. The
    // flag set above keeps its destroyed signal from reaching OnFrameGone.
    delete m_frame.data();
}

// The table is kept by pointer, so it must stay alive as long as the route can use it. Adding the
// same one twice puts it on the route twice.
void CMainFrame::AddCommandTable(const uiCommandTable* table) {
    m_laterTables.push_back(table);
    RebuildRoute();
}

void CMainFrame::RebuildRoute() {
    // The route is refilled from nothing because it is given the addresses of tables owned by the
    // active frame and its view. An entry left from a deleted frame would dangle.
    m_route.Clear();
    if (CChildFrame* frame = m_active.data()) {
        m_route.Push(&frame->GetCommands());
        if (CNativeTVView* view = frame->GetTVView()) m_route.Push(&view->GetCommands());
    }
    m_route.Push(&m_commands);
    for (const uiCommandTable* table : m_laterTables)
        m_route.Push(table);
}

void CMainFrame::ActivateFrame(CChildFrame* frame) {
    // Compared before m_active is overwritten. Activating the same frame again rebuilds the route
    // but does not notify the application a second time.
    const bool changed = frame != m_active;
    m_active = frame;
    RebuildRoute();
    // As a frame's activation does: before its model loads, so an imported analysis stays running.
    if (changed && frame)
        if (CNativeTVApp* app = tvGetApp()) app->NotifyDocumentActivated();
}

void CMainFrame::ShowFrame(CChildFrame* frame) {
    if (!frame || frame == m_frame) return;
    if (m_frame) {
        HideAllBars();
        // The delete emits destroyed and so runs OnFrameGone at once. If m_active is already the
        // new frame, that call stops after the route; otherwise it draws the default menu, which
        // the document menu replaces further down.
        delete m_frame.data();
    }
    m_frame = frame;
    connect(frame, &QObject::destroyed, this, [this] {
        if (!m_destroying) OnFrameGone();
    });
    setCentralWidget(frame);
    // A frame that was activated while its model loaded is found unchanged here, so no second
    // notification goes out.
    ActivateFrame(frame);
    ShowBarList1();
    if (IsQaTestMode()) ShowBarList3();
    m_current = m_documentMenu;
    DrawMenuBar();
    frame->show();
}

void CMainFrame::OnFrameGone() {
    // The QPointers are null already. A frame that goes while another opens leaves that one's bars.
    RebuildRoute();
    if (m_active) return;
    HideAllBars();
    ShowDefaultMenu();
}

void CMainFrame::LoadBarState() {
    uiSettings settings;
    std::string saved;
    if (!settings.ReadString(tvGetControlBarSection(), "State", &saved) || saved.empty()) return;
    std::string names;
    // With an empty list of names the check below has nothing to object to and the state is
    // restored. An entry that is not a number is looked up as bar 0.
    settings.ReadString(tvGetControlBarSection(), "Bars", &names);
    // A state that names a bar this frame does not have is ignored whole.
    for (const QString& id : QString::fromStdString(names).split(',', Qt::SkipEmptyParts))
        if (!GetToolBar(id.toInt())) return;
    restoreState(QByteArray::fromBase64(QByteArray::fromStdString(saved)));
}

void CMainFrame::SaveBarState() {
    QStringList names;
    for (tvToolBar* bar : m_bars)
        names << QString::number(bar->BarId());
    uiSettings settings;
    // The ids, joined as in "59392,59424", let the next run check that it has these bars before it
    // trusts the state.
    settings.WriteString(tvGetControlBarSection(), "Bars", names.join(',').toStdString());
    // saveState gives raw bytes; base64 turns them into text for the settings, and LoadBarState
    // decodes them again.
    settings.WriteString(tvGetControlBarSection(), "State", saveState().toBase64().toStdString());
}

QMenu* CMainFrame::createPopupMenu() {
    // QMainWindow asks for this menu on a right click and takes it over, so a new one is made for
    // each call. Its items are the shared actions, so a click takes the same route as one in the
    // menu bar. Null means that no popup appears.
    tvMenu popup;
    if (!popup.LoadMenu(kMenuBarsPopup) || popup.Count() < 1) return nullptr;
    auto* menu = new QMenu(this);
    for (const tvMenuItem& item : popup.Popups()[0].items) {
        if (item.IsSeparator())
            menu->addSeparator();
        else
            menu->addAction(m_actions->Action(item.id, QString::fromStdString(item.text)));
    }
    m_actions->WatchMenu(menu);
    return menu;
}

void CMainFrame::DetachMenu() {
    m_current.Clear();
    menuBar()->clear();
}

void CMainFrame::ReloadDocumentMenu() {
    tvMenu document;
    // Read afresh from the resource, so a menu given earlier through SetDocumentMenu or
    // SetDefaultMenu is replaced as well.
    document.LoadMenu(tvMenuDocument);
    m_documentMenu = document;
    m_mainMenu = document;
    m_current = document;
    DrawMenuBar();
}

void CMainFrame::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

bool CMainFrame::IsQaTestMode() {
    const char* code = std::getenv("QA_TESTING");
    // getenv gives null for an unset variable, and a std::string must not be made from null, so
    // the pointer is tested first.
    return code && std::string(code) == kQaTestCode;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (tvCloseWarningMsgDlg::Confirm())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::AddCommands() {
    // close() sends a close event, so the exit command asks the same question as the window's own
    // close button.
    m_commands.Add(kCmdExit, [this] { close(); });
    for (auto [command, barId] : kBarToggles)
        m_commands.Add(
            command, [this, id = barId] { ToggleBar(id); },
            [this, id = barId](uiCommandState& s) {
                // The mark is read from the bar each time the state is asked for, so it stays
                // right when a bar is shown or hidden by other means. A missing bar reads as
                // unchecked.
                tvToolBar* bar = GetToolBar(id);
                s.SetCheck(bar && bar->isVisible() ? 1 : 0);
            });
    m_commands.Add(kCmdShowAllBars, [this] { ShowBarList1(); });
    // Once settings were loaded, the settings step shows the options sheet.
    m_commands.Add(kCmdOptions, [] {
        if (CNativeTVApp* app = tvGetApp()) app->LoadSettings();
    });
}

tvToolBar* CMainFrame::GetToolBar(int barId) const {
    for (tvToolBar* bar : m_bars)
        if (bar->BarId() == barId) return bar;
    return nullptr;
}

void CMainFrame::ToggleBar(int barId) {
    if (tvToolBar* bar = GetToolBar(barId)) bar->setVisible(!bar->isVisible());
}

// Returns false at the first bar or indicator set that cannot be made. Bars finished before that
// stay in m_bars as children of the window.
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

    // restoreState also brings back whether each bar was visible. It has to come before the
    // hiding, or bars left showing in the last run would appear without a model.
    LoadBarState();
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

void CMainFrame::ShowToolBars(int tool) {
    // This adds bars and hides none, so the bars of an earlier tool must be hidden by the caller.
    // LoadFrame gives both bars of this list the mark 9, so they answer to any tool number.
    for (tvToolBar* bar : m_barList2)
        if (bar->ToolMark() == tool || bar->ToolMark() == kEveryToolMark) bar->show();
}

void CMainFrame::HideAllBars() {
    HideBarList1();
    HideBarList2();
    HideBarList3();
}

void CMainFrame::HideStatusBar() {
    // m_statusBar is null until LoadFrame makes it, so this method and the read-out methods test
    // it first.
    if (m_statusBar) m_statusBar->hide();
}

void CMainFrame::ShowMainWindow(bool visible) {
    // False leaves the window as it is and does not hide it.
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
    // The QPointer turns null when the frame is deleted, so callers then get null and not a
    // dangling model.
    return m_active ? m_active->GetDocument() : nullptr;
}

tvView* CMainFrame::GetActiveView() const {
    return GetActiveTVView();
}

CNativeTVView* CMainFrame::GetActiveTVView() const {
    return m_active ? m_active->GetTVView() : nullptr;
}

void CMainFrame::AddHotKeys() {
    // Relies on the values of tvHotKey running without gaps from 0 to StandardOrientation. A key
    // added after that one gets no shortcut unless this bound moves too.
    for (int k = 0; k <= static_cast<int>(tvHotKey::StandardOrientation); ++k) {
        const auto key = static_cast<tvHotKey>(k);
        auto* shortcut = new QShortcut(QKeySequence(QString("Ctrl+") + QChar(tvHotKeyLetter(key))), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { OnHotKey(key); });
    }
}

void CMainFrame::AddAccelerators() {
    // The accelerator table's keys that no hot key takes; the edit keys stay with the edit controls.
    for (const tvAccelerator& a : tvMainAccelerators()) {
        const QKeySequence keys(QString::fromLatin1(a.keys));
        // Qt treats two shortcuts with the same keys in one window as ambiguous and activates
        // neither in the normal way, so a key that already has a hot key must be left out.
        if (tvIsMainHotKey(keys) || tvIsEditCommand(a.command)) continue;
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id = a.command] {
            // The shortcut stays active whatever the command's state is, so the route is asked at
            // the moment of the key press.
            if (m_route.Update(id).IsEnabled()) m_route.Execute(id);
        });
    }
}

// Gathers the state of application, view and tool into a context, lets tvDispatchHotKey choose the
// actions, and carries them out in the order given. With no application, view or tool the matching
// conditions are simply false.
void CMainFrame::OnHotKey(tvHotKey key) {
    CNativeTVApp* app = tvGetApp();
    CNativeTVView* view = GetActiveTVView();
    tvHotKeyContext context;
    context.hasView = view != nullptr;
    context.printPreview = view && view->IsPrintPreview();
    context.noHotKeys = app && app->GetGapData() && app->GetGapData()->IsNoHotKeys();
    qmMetaTool* tool = app ? app->GetCurrentTool() : nullptr;
    qmMetaDoc* toolDoc = tool ? tool->GetActiveDoc() : nullptr;
    if (tool) context.currentTool = tool->Name();
    context.hasResults = toolDoc && toolDoc->HasResults();
    context.locateMode = app && app->IsLocateMode();
    tvICadSys* cad = view ? view->GetLookFeel() : nullptr;
    context.acceptsOrientation = cad && cad->AcceptsOrientationHotKey();

    for (tvHotKeyAction action : tvDispatchHotKey(m_hotKeys, key, context)) {
        switch (action) {
        case tvHotKeyAction::ClearPressedInputs:
            if (cad) cad->ClearPressedInputs();
            break;
        case tvHotKeyAction::ChangeMethod:
            // This goes straight to the current tool's document, past the route, and does nothing
            // when there is none.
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
    // An action may run a modal dialog, as print preview does, so this is reached after that
    // dialog closes. Until then m_hotKeys is still in use for this key.
    tvEndHotKey(m_hotKeys);
}
