#pragma once
// The start-up picture with the version text: shown for two seconds, or until the first key or mouse
// button, which it takes for itself.

#include <QPixmap>
#include <QWidget>

class QEvent;

class tvSplashScreen : public QWidget {
public:
    explicit tvSplashScreen(QWidget* parent, QPixmap picture);
    ~tvSplashScreen() override;

    static tvSplashScreen* Instance();
    // How long the picture stays.
    static constexpr int kShowMilliseconds = 2000;
    void StartTimer() { m_timer = startTimer(kShowMilliseconds, Qt::PreciseTimer); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPixmap m_picture;
    int m_timer = 0;
};

// Allows the splash screen to appear (start-up does this unless running in batch mode).
void tvEnableSplash();
// Shows it when allowed and none is shown; parent is the window repainted when it goes.
void tvShowSplashScreen(QWidget* parent);
// True when the event closed the splash screen and is consumed: a mouse button or key press while it shows.
bool tvSplashFilterMessage(QEvent* event);
// The splash picture, painted here (no file to miss).
QPixmap tvSplashPicture();
