#pragma once
// The base of the option pages' windows: controls found by their id (the object name), the page painted
// in the dialog background of the active look-and-feel, and the page told of the window while it lives.

#include "tvOptionsPage.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

class tvOptionsPageWnd : public QWidget, public tvIPageWindow {
public:
    tvOptionsPageWnd(tvOptionsPage* page, QWidget* parent);
    ~tvOptionsPageWnd() override;

    std::string ControlText(int controlId) const override;
    void FocusControl(int controlId) override;
    // The control of that id; null when the page has none.
    QWidget* Control(int controlId) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Named controls, each with its id.
    template <class W, class... A> W* Make(int controlId, A&&... args) {
        W* w = new W(std::forward<A>(args)..., this);
        w->setObjectName(QString::number(controlId));
        return w;
    }
    // Two radio buttons of one group, ids 0 and 1.
    QButtonGroup* MakeRadioPair(int firstId, const char* first, int secondId, const char* second);
    static void CheckIndex(QButtonGroup* group, int index);
    static int CheckedIndex(const QButtonGroup* group);

private:
    tvOptionsPage* m_page; // the sheet's
};
