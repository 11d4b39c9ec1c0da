/*
 * Paints the start-up picture once into an image, shows it in a frameless topmost widget and takes
 * it down by timer or by a key or mouse press. tvEnableSplash has to run before
 * tvShowSplashScreen, which otherwise returns at once. The widget enters itself in g_current when
 * built and leaves it when destroyed; that pointer blocks a second splash and tells the event
 * filter whether there is one to close.
 */
#include "tvSplashScreen.h"

#include "tvMainResources.h"
#include "tvProgramInfo.h"
#include "tvStrings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {
bool g_enabled = false;
tvSplashScreen* g_current = nullptr;

// Where the version text stands, right-aligned.
const QRect kVersionRect(QPoint(50, 25), QPoint(340, 155));
} // namespace

QImage tvPaintSplashPicture() {
    tvRegisterMainResources();
    QImage picture(390, 180, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient shade(0, 0, 0, picture.height());
    shade.setColorAt(0, QColor(235, 238, 246));
    shade.setColorAt(1, QColor(160, 172, 205));
    p.fillRect(picture.rect(), shade);
    p.setRenderHint(QPainter::Antialiasing);
    // A wall in section: two plates with the thickness between them.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(61, 61, 110));
    p.drawRect(24, 120, 150, 10);
    p.setBrush(QColor(200, 60, 50));
    p.drawRect(24, 134, 150, 4);
    QFont title;
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(61, 61, 110));
    p.drawText(QRect(24, 20, 300, 50), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(tvLoadString(tvStrProgramName)));
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::NoBrush);
    // An outline reaches one pixel past its rectangle's size, so 390 x 180 is reduced to 389 x 179
    // to keep the right and bottom edges inside the picture.
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

void tvEnableSplash() {
    g_enabled = true;
}

bool tvIsSplashEnabled() {
    return g_enabled;
}

tvSplashScreen* tvSplashScreen::Current() {
    return g_current;
}

tvSplashScreen::tvSplashScreen(QWidget* owner)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_owner(owner),
      m_picture(tvPaintSplashPicture()) {
    // Closing is what deletes the widget, so no caller has to own the pointer that
    // tvShowSplashScreen creates.
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_picture.size());
    g_current = this;
}

tvSplashScreen::~tvSplashScreen() {
    if (g_current == this) g_current = nullptr;
}

void tvSplashScreen::Close() {
    // Copied to the stack first, so the repaint after close() needs no member of a widget that is
    // due for deletion.
    QPointer<QWidget> owner = m_owner;
    close();
    if (owner) owner->update();
}

void tvSplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
    QFont font(QString::fromStdString(tvLoadString(tvStrSplashFont)));
    font.setPointSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(kVersionRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
               QString::fromStdString(tvGetVersionText()));
}

void tvShowSplashScreen(QWidget* owner) {
    if (!g_enabled || g_current) return;
    auto* splash = new tvSplashScreen(owner);
    // On a 1920 x 1080 screen at the origin: (959, 539) less (194, 89) puts the corner at (765,
    // 450).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        splash->move(screen->geometry().center() - splash->rect().center());
    splash->show();
    // Paints at once, without waiting for the event loop, which start-up may keep from running for
    // a while.
    splash->repaint();
    // A key or mouse press may have deleted the splash before the timer fires; the guard is null
    // then.
    QPointer<tvSplashScreen> guard(splash);
    QTimer::singleShot(tvSplashScreen::kShowMilliseconds, [guard] {
        if (guard) guard->Close();
    });
}

bool tvSplashFilterMessage(QEvent* event) {
    if (!g_current) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress:
        g_current->Close();
        return true;
    default:
        return false;
    }
}
