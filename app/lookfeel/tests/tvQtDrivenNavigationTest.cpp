#include "tvCatiaSys.h"
#include "tvProESys.h"

#include "tvLookFeelTestView.h"

#include "uiQtInput.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Qt's events through the program's input adapter, as the 3D view will hand them on: the buttons held
// after the event, the modifiers, and the key's own bit decided by its press or release.
class QtInput {
public:
    explicit QtInput(tvICadSys& cadSys) : m_cadSys(cadSys) {}
    void Press(Qt::MouseButton button, int x, int y) {
        m_buttons |= button;
        Mouse(QEvent::MouseButtonPress, button, x, y);
    }
    void Release(Qt::MouseButton button, int x, int y) {
        m_buttons &= ~Qt::MouseButtons(button);
        Mouse(QEvent::MouseButtonRelease, button, x, y);
    }
    void Move(int x, int y) { Mouse(QEvent::MouseMove, Qt::NoButton, x, y); }
    void Key(QEvent::Type type, Qt::Key key, Qt::KeyboardModifier modifier) {
        if (type == QEvent::KeyPress)
            m_modifiers |= modifier;
        else
            m_modifiers &= ~Qt::KeyboardModifiers(modifier);
        QKeyEvent e(type, key, m_modifiers);
        Dispatch(m_cadSys, uiInputFromKeyEvent(e));
    }
    void Hold(Qt::KeyboardModifier modifier) { m_modifiers |= modifier; }

private:
    void Mouse(QEvent::Type type, Qt::MouseButton button, int x, int y) {
        QMouseEvent e(type, QPointF(x, y), QPointF(x, y), button, m_buttons, m_modifiers);
        Dispatch(m_cadSys, uiInputFromMouseEvent(e));
    }

    tvICadSys& m_cadSys;
    Qt::MouseButtons m_buttons;
    Qt::KeyboardModifiers m_modifiers;
};

TEST(tvQtDrivenNavigation, CatiaMiddleAndLeftDragTurnsThenZooms) {
    TestView view;
    tvCatiaSys catia(view.Binding());
    QtInput qt(catia);
    double before[16];
    std::memcpy(before, view.camera.m_modelView, sizeof before);
    qt.Press(Qt::MiddleButton, 100, 100);
    qt.Move(110, 100);
    EXPECT_EQ(catia.GetMode(), tvModePan);
    qt.Press(Qt::LeftButton, 110, 100);
    qt.Move(470, 100); // 360 pixels at s = 1: a quarter turn about Y
    EXPECT_EQ(catia.GetMode(), tvModeRotate);
    EXPECT_NEAR(view.camera.m_modelView[0], 0.0, 1e-12);
    EXPECT_NEAR(view.camera.m_modelView[2], -1.0, 1e-12);
    qt.Release(Qt::LeftButton, 470, 100);
    EXPECT_EQ(catia.GetMode(), tvModeZoomDynamic);
    qt.Move(470, 110);
    EXPECT_NEAR(view.camera.m_right, 10.4, 1e-12);
    qt.Release(Qt::MiddleButton, 470, 110);
    EXPECT_EQ(catia.GetMode(), tvModeSelect);
    EXPECT_FALSE(catia.IsNavigating());

    // Ctrl pressed and released during a middle drag: rotate, then zoom.
    qt.Press(Qt::MiddleButton, 100, 100);
    qt.Key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(catia.GetMode(), tvModeRotate);
    qt.Key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(catia.GetMode(), tvModeZoomDynamic);
    qt.Release(Qt::MiddleButton, 100, 100);
    EXPECT_EQ(catia.GetEvents().Count(), 0);
}

TEST(tvQtDrivenNavigation, ProECtrlMiddleDragSpinsOrZooms) {
    TestView view;
    tvProESys proe(view.Binding(), "Pro/ENGINEER");
    QtInput qt(proe);
    qt.Hold(Qt::ControlModifier);
    qt.Press(Qt::MiddleButton, 100, 100);
    qt.Move(104, 103);
    EXPECT_TRUE(proe.IsSpinning());
    // A spin turns about the view axis only.
    EXPECT_NE(view.camera.m_modelView[1], 0.0);
    EXPECT_DOUBLE_EQ(view.camera.m_modelView[10], 1.0);
    qt.Release(Qt::MiddleButton, 104, 103);

    qt.Press(Qt::MiddleButton, 100, 100);
    qt.Move(103, 103);
    EXPECT_EQ(proe.GetMode(), tvModeZoomDynamic);
    qt.Release(Qt::MiddleButton, 103, 103);

    // With the right button held as well the drag chooses nothing.
    qt.Press(Qt::RightButton, 100, 100);
    qt.Press(Qt::MiddleButton, 100, 100);
    qt.Move(120, 100);
    EXPECT_EQ(proe.GetMode(), tvModeSelect);
    EXPECT_FALSE(proe.IsNavigating());
}

} // namespace
