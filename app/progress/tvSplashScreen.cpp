/*
 * Draws the start-up picture with the version text and takes it down again after a timer or the
 * first key or mouse press. Showing needs tvEnableSplash first and does nothing while a splash is
 * up. The global pointer marks the splash as showing, and both ways of closing clear it and
 * repaint the parent. An application-wide filter feeds events to tvSplashFilterMessage and is
 * removed by the widget's destructor.
 */
#include "tvSplashScreen.h"

#include "tvProgramInfo.h"
#include "tvProgressStrings.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {
bool g_splashEnabled = false;
tvSplashScreen* g_splash = nullptr;
// Goes null if the parent is destroyed first, which turns the later repaint into a no-op.
QPointer<QWidget> g_splashParent;

// Hands the application's events to the splash filter while the splash shows.
class SplashFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return tvSplashFilterMessage(event); }
};
SplashFilter* g_filter = nullptr;

void RepaintParent() {
    if (g_splashParent) g_splashParent->update();
}
} // namespace

tvSplashScreen::tvSplashScreen(QWidget* parent, QPixmap picture)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(std::move(picture)) {
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_picture.size());
    g_splash = this;
}

tvSplashScreen::~tvSplashScreen() {
    if (g_splash == this) g_splash = nullptr;
    if (g_filter) {
        qApp->removeEventFilter(g_filter);
        delete g_filter;
        g_filter = nullptr;
    }
}

tvSplashScreen* tvSplashScreen::Instance() {
    return g_splash;
}

void tvSplashScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    QFont font(QString::fromStdString(tvLoadProgressString(kTvStrSplashFont)));
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The two points are the corners, both included, so the text area is 291 by 131 pixels.
    painter.drawText(QRect(QPoint(50, 25), QPoint(340, 155)),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(tvGetVersionText()));
}

void tvSplashScreen::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer) return;
    killTimer(m_timer);
    RepaintParent();
    // Deferred, because the widget is still inside its own event handler; hide() alone wouldn't
    // trigger WA_DeleteOnClose.
    deleteLater();
    hide();
    g_splash = nullptr;
}

void tvEnableSplash() {
    g_splashEnabled = true;
}

void tvShowSplashScreen(QWidget* parent) {
    if (!g_splashEnabled || g_splash) return;
    QPixmap picture = tvSplashPicture();
    if (picture.isNull()) return;
    g_splashParent = parent;
    auto* splash = new tvSplashScreen(parent, std::move(picture));
    splash->setAttribute(Qt::WA_DeleteOnClose);
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = splash->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        splash->move(frame.topLeft());
    }
    splash->show();
    // Paints at once instead of waiting for the event loop, so the picture is there while start-up
    // goes on. The timer starts after that.
    splash->repaint();
    splash->StartTimer();
    if (!g_filter) {
        g_filter = new SplashFilter;
        qApp->installEventFilter(g_filter);
    }
}

bool tvSplashFilterMessage(QEvent* event) {
    if (!g_splash || !event) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress: {
        tvSplashScreen* splash = g_splash;
        // Cleared before close(), so events sent while closing, or a second press before the
        // deferred deletion, pass through to the program.
        g_splash = nullptr;
        splash->close();
        RepaintParent();
        return true;
    }
    default:
        return false;
    }
}

QPixmap tvSplashPicture() {
    QPixmap picture(400, 180);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 180);
    sky.setColorAt(0.0, QColor(214, 226, 240));
    sky.setColorAt(1.0, QColor(150, 176, 206));
    painter.fillRect(picture.rect(), sky);
    // A wall in section, thick to thin: what the program measures.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor bands[] = {QColor(40, 80, 200), QColor(40, 170, 90), QColor(230, 200, 40),
                            QColor(210, 60, 40)};
    // Each bar starts 22 pixels further right and is 6 taller, and all end at y = 160: the first
    // spans 140 to 160, the last 122 to 160.
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect(20 + i * 22, 140 - i * 6, 22, 20 + i * 6), bands[i]);
    painter.setPen(QColor(20, 30, 60));
    QFont title(QStringLiteral("DejaVu Sans"), 26, QFont::Bold);
    painter.setFont(title);
    painter.drawText(QRect(20, 20, 360, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavrin"));
    QFont line(QStringLiteral("DejaVu Sans"), 10);
    painter.setFont(line);
    painter.drawText(QRect(20, 66, 360, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Wall thickness analysis"));
    painter.setPen(QColor(20, 30, 60, 120));
    // An outline one pixel wide lies on the far edge of its rectangle, so without the shrink its
    // right and bottom lines would fall outside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}
