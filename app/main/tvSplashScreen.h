#pragma once
// The start-up picture with the version text: shown for two seconds on a timer (the program goes on
// starting meanwhile), or until the first key or mouse press, which it takes for itself.

#include <QWidget>

class QEvent;

class tvSplashScreen : public QWidget {
public:
    ~tvSplashScreen() override;
    // The one splash screen while it shows; null otherwise.
    static tvSplashScreen* Current();

    // How long it shows.
    static constexpr int kShowMilliseconds = 2000;
    // Closes it and repaints its owner.
    void Close();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit tvSplashScreen(QWidget* owner);
    friend void tvShowSplashScreen(QWidget* owner);

    QWidget* m_owner;
    QImage m_picture;
};

// Allows the splash screen to appear (start-up outside batch mode).
void tvEnableSplash();
bool tvIsSplashEnabled();
// Shows it when allowed and none shows yet.
void tvShowSplashScreen(QWidget* owner);
// A key or mouse press while it shows closes it and is consumed (true); everything else passes.
bool tvSplashFilterMessage(QEvent* event);
// Our own picture of the splash screen, without the version text.
QImage tvPaintSplashPicture();
