/*
 * Shows the progress of a load and turns the user's wish to stop it into a flag. A button click,
 * Escape and reject() all end in Cancel(), which sets m_cancelled and hides the window without
 * stopping anything itself; the loading has to poll IsCancelled(). Show() clears the flag and the
 * bar, so one dialog can serve several loads.
 */
#include "tvOpenPartNotifyDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

tvOpenPartNotifyDlg::tvOpenPartNotifyDlg(QWidget* parent)
    : tvDialog(parent), m_cancel(new QPushButton("Cancel", this)), m_bar(new QProgressBar(this)),
      m_text(new QLabel(this)) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle("Opening Model...");
    setModal(false);
    m_cancel->setObjectName(QString::number(kCancelId));
    // Without focus and default status no key presses the button.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setAutoDefault(false);
    m_cancel->setDefault(false);
    m_cancel->installEventFilter(this);
    m_bar->setObjectName(QString::number(kProgressId));
    m_text->setObjectName(QString::number(kTextId));
    auto* remaining = new QLabel("Time Remaining :", this);
    remaining->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(remaining);
    layout->addWidget(m_cancel, 0, Qt::AlignCenter);
    connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
}

void tvOpenPartNotifyDlg::Show(QWidget* mainWindow) {
    m_cancelled = false;
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    adjustSize();
    if (mainWindow) {
        const QRect client = mainWindow->geometry();
        // Needs the size settled by adjustSize() above. A client area of 800 x 600 at (100, 100)
        // has its centre at (499, 399), so a 300 x 120 dialog moves to (349, 339).
        move(client.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // Paints at once; show() by itself leaves the drawing to the event loop, which a load running
    // on this thread would hold up.
    repaint();
    if (mainWindow) mainWindow->repaint();
}

void tvOpenPartNotifyDlg::SetPercent(int percent) {
    m_bar->setValue(percent);
}

void tvOpenPartNotifyDlg::reject() {
    Cancel();
}

namespace {
bool IsPressKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}
} // namespace

bool tvOpenPartNotifyDlg::eventFilter(QObject* watched, QEvent* event) {
    // Releases are swallowed as well as presses, because a push button clicks when Space is
    // released.
    if (watched == m_cancel && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        IsPressKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return tvDialog::eventFilter(watched, event);
}

void tvOpenPartNotifyDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        return;
    case Qt::Key_Escape:
        Cancel();
        event->accept();
        return;
    default:
        tvDialog::keyPressEvent(event);
    }
}

void tvOpenPartNotifyDlg::Cancel() {
    m_cancelled = true;
    hide();
}
