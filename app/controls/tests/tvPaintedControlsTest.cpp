// Colours and pixels of the painted controls, read back with QWidget::grab.

#include "tvButton.h"
#include "tvColorFormView.h"
#include "tvControlColors.h"
#include "tvDialog.h"
#include "tvImageCtrl.h"

#include "lmoCamera.h"
#include "tvCadSysFactory.h"
#include "tvCadViewHost.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// grab renders the widget at once, without waiting for the event loop, so each call also makes the
// control paint. Image coordinates match widget ones at a device pixel ratio of 1.
QColor PixelAt(QWidget& w, int x, int y) {
    return w.grab().toImage().pixelColor(x, y);
}

TEST(tvImageCtrl, WideBitmapIsDrawnCentredAtItsFittedSize) {
    tvImageCtrl ctrl;
    ctrl.resize(100, 100);
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ctrl.SetImage(red);
    ASSERT_TRUE(ctrl.HasImage());
    // The width is the limit: 100 / 200 = 0.5 gives 100 x 50, with (100 - 50) / 2 = 25 rows above.
    // The picture fills rows 25 to 74, and the pixels read below include both end rows.
    EXPECT_EQ(ctrl.ScaledSize(), QSize(100, 50));
    EXPECT_EQ(ctrl.Target().top, 25);
    EXPECT_EQ(ctrl.Target().left, 0);

    // A null image does not clear the picture; ClearImage below does, and the background shows
    // again.
    ctrl.SetImage(QImage()); // ignored
    EXPECT_TRUE(ctrl.HasImage());
    EXPECT_EQ(PixelAt(ctrl, 50, 50), QColor(255, 0, 0));
    EXPECT_EQ(PixelAt(ctrl, 50, 25), QColor(255, 0, 0));
    EXPECT_EQ(PixelAt(ctrl, 50, 74), QColor(255, 0, 0));

    ctrl.ClearImage();
    EXPECT_FALSE(ctrl.HasImage());
    EXPECT_EQ(PixelAt(ctrl, 50, 50), QColor(236, 233, 216));

    tvImageCtrl empty; // no size: no copy
    empty.resize(0, 0);
    empty.SetImage(red);
    EXPECT_FALSE(empty.HasImage());
}

TEST(tvButton, DisabledSwatchIsCheckeredWithTheButtonFace) {
    // No caption here, so the enabled swatch must be one flat colour.
    tvButton button;
    button.resize(40, 24);
    button.SetColor(tvRGB(200, 0, 0));
    const QColor face = button.palette().color(QPalette::Button);
    // Were the face the same red, the checker could not be told from a plain swatch.
    ASSERT_NE(face, QColor(200, 0, 0));

    QImage enabled = button.grab().toImage();
    button.setEnabled(false);
    QImage disabled = button.grab().toImage();
    QRect swatch = button.SwatchRect();
    ASSERT_FALSE(swatch.isEmpty());
    for (int y = swatch.top(); y <= swatch.bottom(); ++y)
        for (int x = swatch.left(); x <= swatch.right(); ++x) {
            ASSERT_EQ(enabled.pixelColor(x, y), QColor(200, 0, 0)) << x << "," << y;
            // The pattern follows widget coordinates: (4, 4) has an even sum and shows the face,
            // (4, 5) the colour.
            QColor expected = (x + y) % 2 == 0 ? face : QColor(200, 0, 0);
            ASSERT_EQ(disabled.pixelColor(x, y), expected) << x << "," << y;
        }
    // The ring outside the frame is the button face.
    EXPECT_EQ(disabled.pixelColor(0, 0), face);
    EXPECT_EQ(disabled.pixelColor(1, 12), face);
}

TEST(tvButton, DisabledTextIsEmbossed) {
    tvButton button("Colour");
    button.resize(120, 40);
    button.SetColor(tvRGB(255, 255, 255));
    button.setEnabled(false);
    QImage image = button.grab().toImage();
    const QColor light = button.palette().color(QPalette::Light);
    const QColor grey = button.palette().color(QPalette::Disabled, QPalette::ButtonText);
    int lightPixels = 0, greyPixels = 0;
    QRect swatch = button.SwatchRect();
    for (int y = swatch.top(); y <= swatch.bottom(); ++y)
        for (int x = swatch.left(); x <= swatch.right(); ++x) {
            // A white highlight cannot be told from the white swatch, so light pixels count only
            // when the palette's light colour differs.
            if (image.pixelColor(x, y) == light && light != QColor(255, 255, 255)) ++lightPixels;
            if (image.pixelColor(x, y) == grey) ++greyPixels;
        }
    EXPECT_GT(greyPixels, 0);
    if (light != QColor(255, 255, 255)) {
        EXPECT_GT(lightPixels, 0);
    }
}

// Makes a view the active one for its own lifetime. camera is declared before host because members
// are built in that order and host's binding takes its address. The source captures this, so the
// object must not be copied or moved, and the destructor removes the source before host goes.
struct ActiveView {
    ActiveView() : camera(nullptr, 100, 100), host(tvCadViewBinding{nullptr, &camera, nullptr}) {
        tvSetActiveCadViewSource([this] { return &host; });
    }
    ~ActiveView() { tvSetActiveCadViewSource({}); }
    lmoCamera camera;
    tvCadViewHost host;
};

TEST(tvDialog, TakesTheActiveLookAndFeelsColoursAtEveryErase) {
    tvDialog dialog;
    dialog.resize(200, 100);
    auto* label = new QLabel("Thickness", &dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->move(0, 50);
    const QColor editBase = edit->palette().color(QPalette::Base);

    EXPECT_FALSE(dialog.Brush().has_value());
    EXPECT_EQ(dialog.ControlColor(nullptr, tvControlKind::Static), std::nullopt); // before the first erase

    // The grab does the erase that sets the brush and recolours the label, so it has to come
    // before the checks on both. (199, 99) is the last pixel, clear of the label and the edit.
    EXPECT_EQ(PixelAt(dialog, 199, 99), QColor(236, 233, 216)); // no model open
    ASSERT_TRUE(dialog.Brush().has_value());
    EXPECT_EQ(*dialog.Brush(), tvRGB(236, 233, 216));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(236, 233, 216));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));

    ActiveView view;
    tvCreateCadSystem("CATIA", view.host);
    // No call tells the dialog of the new view; the next erase fetches the colours.
    EXPECT_EQ(PixelAt(dialog, 199, 99), QColor(247, 231, 198));
    EXPECT_EQ(*dialog.Brush(), tvRGB(247, 231, 198));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(247, 231, 198));
    EXPECT_EQ(dialog.ControlColor(nullptr, tvControlKind::Button), tvRGB(247, 231, 198));
    // Edits keep the system's colours.
    EXPECT_EQ(dialog.ControlColor(edit, tvControlKind::Edit), std::nullopt);
    EXPECT_EQ(edit->palette().color(QPalette::Base), editBase);
}

TEST(tvColorFormView, PaintsItsOwnColourBehindStaticTexts) {
    tvColorFormView form;
    form.resize(120, 80);
    EXPECT_EQ(form.GetBackgroundColor(), tvFromQColor(QApplication::palette().color(QPalette::Button)));
    auto* label = new QLabel("Regions", &form);
    auto* button = new QPushButton("Go", &form);
    button->move(0, 40);
    const QColor buttonFace = button->palette().color(QPalette::Button);
    form.SetBackgroundColor(tvRGB(10, 20, 200));
    // Painting comes before the palette checks here as well, and (119, 79) is the last pixel,
    // clear of both children.
    EXPECT_EQ(PixelAt(form, 119, 79), QColor(10, 20, 200));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(10, 20, 200));
    EXPECT_EQ(label->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(button->palette().color(QPalette::Button), buttonFace);
    // Unlike tvDialog, which gives buttons its colour too, the form has none for them. Static
    // texts take the form's background but keep the palette's text colour.
    EXPECT_EQ(form.ControlColor(nullptr, tvControlKind::Button), std::nullopt);
}

} // namespace
