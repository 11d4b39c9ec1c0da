/*
 * Shows the model's progress in a Qt dialog and passes Cancel back to the model. Reports arrive on
 * whatever thread does the work; bar updates are always queued to the window's thread, while texts
 * run at once there and are queued from elsewhere. Cancel, Escape and the close button all end in
 * the model's Cancel and leave the window open, so that it goes only when its owner destroys it.
 * Each live dialog also filters the whole application's events to hold back quit and close.
 */
#include "tvMultiProgressDlg.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {
// Becomes null by itself when the widget is destroyed, so MainWindow then falls back to the active
// window.
QPointer<QWidget> g_mainWindow;
std::atomic<int> g_openDialogs{0};

QWidget* MainWindow() {
    return g_mainWindow ? g_mainWindow.data() : QApplication::activeWindow();
}
} // namespace

tvMultiProgressDlg::tvMultiProgressDlg(tvProgressDialogModel& model, QWidget* mainWindow)
    : m_model(model), m_mainWindow(mainWindow) {
    setWindowTitle(QStringLiteral("Processing..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    for (int line = 0; line < 2; ++line) {
        auto* row = new QHBoxLayout;
        m_fields[2 * line] = new QLabel(this);
        m_fields[2 * line + 1] = new QLabel(this);
        m_fields[2 * line + 1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(m_fields[2 * line], 1);
        row->addWidget(m_fields[2 * line + 1]);
        layout->addLayout(row);
    }
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    m_note = new QLabel(this);
    m_note->setAlignment(Qt::AlignCenter);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Never the default button, never focused: Return and Space cannot press it.
    m_cancel->setAutoDefault(false);
    m_cancel->setDefault(false);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->installEventFilter(this);
    buttons->addWidget(m_note, 1);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model.Cancel(); });
    g_openDialogs.fetch_add(1);
    // On the application object the filter sees events of other windows too; the destructor must
    // take it off again.
    qApp->installEventFilter(this);
}

tvMultiProgressDlg::~tvMultiProgressDlg() {
    qApp->removeEventFilter(this);
    g_openDialogs.fetch_sub(1);
}

QLabel* tvMultiProgressDlg::Field(int field) const {
    return field >= 0 && field < 4 ? m_fields[field] : nullptr;
}

void tvMultiProgressDlg::Show() {
    if (m_mainWindow) {
        m_mainWindow->setEnabled(true);
        m_mainWindow->setFocus();
    }
    // Sized first, because the centring below needs the final frame.
    adjustSize();
    QRect around = m_mainWindow ? m_mainWindow->frameGeometry()
                                : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    QRect frame = frameGeometry();
    frame.moveCenter(around.center());
    move(frame.topLeft());
    // Qt ignores a change of modality on a visible window, so this comes before show().
    setWindowModality(Qt::ApplicationModal);
    show();
}

// A queued f runs after the caller has returned, so it must own its data: SetText and SetCaption
// capture a QString copy. With this as the context object, Qt drops the call if the dialog dies
// first.
template <class F> void tvMultiProgressDlg::OnOwnThread(F f) {
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void tvMultiProgressDlg::PostBarUpdate() {
    // Always posted, even from the window's own thread: a report never waits for the bar.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Taking the position also lets the model post again. If workers report 41, 42 and 43
            // before this runs, the bar goes straight to 43. The model doesn't bound positions, so
            // a stageless report of 150 is cut to 100 here.
            m_bar->setValue(std::clamp(m_model.TakeBarPosition(), 0, 100));
            m_handled.fetch_add(1);
        },
        Qt::QueuedConnection);
}

void tvMultiProgressDlg::SetText(int field, const std::string& text) {
    if (field < 0 || field >= 4) return;
    OnOwnThread([this, field, t = QString::fromStdString(text)] { m_fields[field]->setText(t); });
}

void tvMultiProgressDlg::SetCaption(const std::string& text) {
    OnOwnThread([this, t = QString::fromStdString(text)] { setWindowTitle(t); });
}

void tvMultiProgressDlg::ProcessEvents() {
    QCoreApplication::processEvents();
}

// Doesn't call QDialog::reject, which would hide the window while the work still runs.
void tvMultiProgressDlg::reject() {
    m_model.Cancel();
}

void tvMultiProgressDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event); // Escape rejects: Cancel
    }
}

void tvMultiProgressDlg::closeEvent(QCloseEvent* event) {
    m_model.Cancel();
    event->ignore();
}

bool tvMultiProgressDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_cancel && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    // While busy, quitting and closing other windows are ignored.
    if (event->type() == QEvent::Quit) return true;
    // Only plain top-level windows are held open: a dialog's windowType is Qt::Dialog, so its
    // close passes through.
    if (event->type() == QEvent::Close && watched != this && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->windowType() == Qt::Window) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void tvSetProgressMainWindow(QWidget* mainWindow) {
    g_mainWindow = mainWindow;
}

void tvInstallProgressWindows() {
    tvSetProgressViewFactory([](tvProgressDialogModel& model) -> std::unique_ptr<tvProgressView> {
        // Widgets may only be made on the application's thread. Null leaves the dialog without a
        // window, and its model then takes bar positions itself.
        if (!qApp || QThread::currentThread() != qApp->thread()) return nullptr;
        return std::make_unique<tvMultiProgressDlg>(model, MainWindow());
    });
}

bool tvIsProgressBusy() {
    return g_openDialogs.load() > 0;
}
