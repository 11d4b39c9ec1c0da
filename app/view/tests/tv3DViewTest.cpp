// The 3D view as a person sees it: a loaded box drawn grey over the custom background, read back from
// the GL window (an X11 child window under Xvfb, or the off-screen image without a display).
#include "ILumoApi.h"
#include "ILumoCamera.h"
#include "hvpexLibrary.h"
#include "tv3DView.h"
#include "tvCadModes.h"
#include "tvICadSys.h"
#include "tvDocumentOpener.h"
#include "tvModelDoc.h"
#include "tvModelDocument.h"
#include "uiMessageSink.h"

#include "../../model/tests/tvQuietOpeningHost.h"
#include "../../model/tests/tvTestModelFile.h"

#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct OpenedBox {
    OpenedBox() {
        fs::path dir = fs::temp_directory_path() / ("tvview_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        tvtest::Model m;
        m.parts = {{tvtest::UnitBox()}};
        const std::string path = (dir / "box.tv").string();
        tvtest::WriteFile(path, tvtest::Write(m));
        LumoInit(&api);
        doc = std::make_unique<tvModelDocument>(library, api);
        tvQuietOpeningHost host;
        opened = doc->OnOpenDocument(path, host);
        cadName = host.cadName;
        fs::remove_all(dir);
    }
    ILumoApi* api = nullptr;
    hvpexLibrary library;
    std::unique_ptr<tvModelDocument> doc;
    bool opened = false;
    std::string cadName; // the file's CAD system, as the opening handed it to the view's host
};

bool Is(QRgb p, int r, int g, int b, int tol = 3) {
    return std::abs(qRed(p) - r) <= tol && std::abs(qGreen(p) - g) <= tol && std::abs(qBlue(p) - b) <= tol;
}

// A column-major GL matrix as four printed rows.
std::string MatrixText(const double m[16]) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(6);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            out << (col ? " " : "  [") << m[col * 4 + row];
        out << "]\n";
    }
    return out.str();
}

// a * b for column-major 4 x 4 matrices.
void Multiply(const double a[16], const double b[16], double out[16]) {
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            out[col * 4 + row] = 0.0;
            for (int k = 0; k < 4; ++k)
                out[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
        }
}

// The inverse of a rotation followed by a translation: the transposed rotation, the translation undone.
void RigidInverse(const double m[16], double out[16]) {
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            out[col * 4 + row] = m[row * 4 + col];
    for (int row = 0; row < 3; ++row) {
        out[12 + row] = 0.0;
        for (int k = 0; k < 3; ++k)
            out[12 + row] -= out[k * 4 + row] * m[12 + k];
        out[row * 4 + 3] = 0.0;
    }
    out[15] = 1.0;
}

int CountChangedPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += Is(a.pixel(x, y), qRed(b.pixel(x, y)), qGreen(b.pixel(x, y)), qBlue(b.pixel(x, y)), 8) ? 0
                                                                                                        : 1;
    return n;
}

} // namespace

TEST(tv3DView, ClearsToTheBackgroundAndDrawsTheBox) {
    OpenedBox box;
    ASSERT_TRUE(box.opened);
    QWidget top;
    top.resize(240, 180);
    auto* view = new tv3DView(box.doc.get(), &top);
    view->setGeometry(0, 0, 240, 180);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    ASSERT_TRUE(view->InitialUpdate());
    view->SetCustomBackground(tvRGB(20, 60, 200));
    view->ResetView();
    QApplication::processEvents();
    view->Render();
    const QImage frame = view->GrabFrame();
    ASSERT_EQ(frame.size(), QSize(240, 180));
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) frame.save(keep);
    // The corners inside the viewer's black border: the background.
    EXPECT_TRUE(Is(frame.pixel(12, 12), 20, 60, 200)) << std::hex << frame.pixel(12, 12);
    EXPECT_TRUE(Is(frame.pixel(227, 167), 20, 60, 200));
    // The middle: the box, shaded grey.
    const QRgb middle = frame.pixel(120, 90);
    EXPECT_EQ(qRed(middle), qGreen(middle));
    EXPECT_EQ(qGreen(middle), qBlue(middle));
    EXPECT_GT(qRed(middle), 40);
    EXPECT_LT(qRed(middle), 230);

    // Resized, the frame follows the window.
    top.resize(300, 200);
    view->setGeometry(0, 0, 300, 200);
    QApplication::processEvents();
    view->Render();
    const QImage larger = view->GrabFrame();
    EXPECT_EQ(larger.size(), QSize(300, 200));
    EXPECT_TRUE(Is(larger.pixel(290, 100), 20, 60, 200));
    const QRgb centre = larger.pixel(150, 100);
    EXPECT_EQ(qRed(centre), qBlue(centre));
    EXPECT_LT(qRed(centre), 230);
}

// A part made in CATIA navigates like CATIA: a drag with the middle button held and the left one pressed
// turns the model about the window's vertical axis, a quarter degree per pixel on a fitted view.
TEST(tv3DView, CatiaMiddleAndLeftDragTurnsThePart) {
    OpenedBox box;
    ASSERT_TRUE(box.opened);
    ASSERT_EQ(box.cadName, "CATIA");
    QWidget top;
    top.resize(240, 180);
    auto* view = new tv3DView(box.doc.get(), &top);
    view->setGeometry(0, 0, 240, 180);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    ASSERT_TRUE(view->InitialUpdate());
    view->SetCadSystem(box.cadName);
    ASSERT_NE(view->GetCadSystem(), nullptr);
    EXPECT_EQ(view->GetCadSystem()->GetDisplayName(), std::string("CATIA"));
    view->ResetView();
    QApplication::processEvents();
    view->Render();
    const QImage before = view->GrabFrame();
    double m0[16];
    ASSERT_EQ(view->GetCamera()->GetModelView(m0), LUMO_OK);

    const int x0 = 100, y = 90, dx = 60;
    QTest::mousePress(view, Qt::MiddleButton, {}, QPoint(x0, y));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x0, y));
    EXPECT_EQ(view->GetCadMode(), tvModeRotate);
    for (int x = x0 + 10; x <= x0 + dx; x += 10)
        QTest::mouseMove(view, QPoint(x, y));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x0 + dx, y));
    QTest::mouseRelease(view, Qt::MiddleButton, {}, QPoint(x0 + dx, y));
    EXPECT_EQ(view->GetCadMode(), tvModeSelect);
    QApplication::processEvents();
    view->Render();
    const QImage after = view->GrabFrame();
    double m1[16];
    ASSERT_EQ(view->GetCamera()->GetModelView(m1), LUMO_OK);

    std::cout << "modelview before the drag:\n"
              << MatrixText(m0) << "modelview after the drag:\n"
              << MatrixText(m1);
    RecordProperty("modelview_before", MatrixText(m0));
    RecordProperty("modelview_after", MatrixText(m1));

    // Still a rotation: orthonormal columns.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double dot = 0.0;
            for (int k = 0; k < 3; ++k)
                dot += m1[i * 4 + k] * m1[j * 4 + k];
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-9) << "columns " << i << ", " << j;
        }
    // The change is the turn about the eye's Y axis by 60 px * 0.25 degrees, to the right: after * before^-1.
    double inverse[16], turn[16];
    RigidInverse(m0, inverse);
    Multiply(m1, inverse, turn);
    const double a = dx * 0.25 * std::numbers::pi / 180.0;
    const double expected[16] = {std::cos(a), 0, -std::sin(a), 0, 0, 1, 0, 0,
                                 std::sin(a), 0, std::cos(a),  0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(turn[i], expected[i], 1e-9) << "element " << i;
    EXPECT_GT(std::abs(turn[8]), 0.2); // not the identity

    ASSERT_EQ(after.size(), before.size());
    EXPECT_GT(CountChangedPixels(before, after), 1000) << "the turned part draws as before";
}

// The view prints itself on white paper: the model in the middle of the page, no background.
TEST(tv3DView, PrintsTheModelOnWhitePaper) {
    OpenedBox box;
    ASSERT_TRUE(box.opened);
    QWidget top;
    top.resize(200, 200);
    auto* view = new tv3DView(box.doc.get(), &top);
    view->setGeometry(0, 0, 200, 200);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    ASSERT_TRUE(view->InitialUpdate());
    view->SetCustomBackground(tvRGB(20, 60, 200));
    view->SetModelName("box");
    const std::string pdf =
        (fs::temp_directory_path() / ("tvview_print_" + std::to_string(::getpid()) + ".pdf")).string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setResolution(100);
    ASSERT_TRUE(view->Print(printer));
    const std::string png = pdf + "-page";
    ASSERT_EQ(std::system(("pdftoppm -r 40 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
    const QImage page = QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    const QRgb middle = page.pixel(page.width() / 2, page.height() / 2);
    EXPECT_EQ(qRed(middle), qBlue(middle));
    EXPECT_LT(qRed(middle), 230);
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            blue += Is(page.pixel(x, y), 20, 60, 200, 30) ? 1 : 0;
    EXPECT_EQ(blue, 0);
    fs::remove(pdf);
    fs::remove(png + ".png");
}

// A failed opening keeps the model already open; a missing file says so.
TEST(tvDocumentOpener, FailureKeepsWhatIsOpen) {
    const fs::path dir = fs::temp_directory_path() / ("tvopener_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    auto owned = std::make_unique<uiScriptedMessageSink>();
    uiScriptedMessageSink* sink = owned.get();
    uiSetMessageSink(std::move(owned));
    tvtest::Model m;
    m.parts = {{tvtest::UnitBox()}};
    tvtest::Bytes bytes = tvtest::Write(m);
    tvtest::WriteFile((dir / "good.tv").string(), bytes);
    bytes.push_back(0);
    tvtest::WriteFile((dir / "bad.tv").string(), bytes);

    tvDocumentOpener opener;
    CNativeTVDoc* first = opener.OpenDocumentFile((dir / "good.tv").string());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(opener.GetDocument()->Model().GetFacetCount(), 12);
    EXPECT_EQ(opener.OpenDocumentFile((dir / "bad.tv").string()), nullptr);
    EXPECT_EQ(opener.OpenDocumentFile((dir / "none.tv").string()), nullptr);
    EXPECT_EQ(sink->ShownIds(), (std::vector<int>{61547, 61550}));
    EXPECT_EQ(static_cast<CNativeTVDoc*>(opener.GetDocument()), first);
    EXPECT_NE(opener.GetView(), nullptr);
    EXPECT_TRUE(fs::exists(dir / "bad.tv"));
    uiSetMessageSink(nullptr);
    fs::remove_all(dir);
}

// The current 3D view is the most recent one alive; destroying it clears it.
TEST(tv3DView, CurrentViewClearedWhenDestroyed) {
    auto first = std::make_unique<tv3DView>(nullptr);
    EXPECT_EQ(tv3DView::GetCurrent(), first.get());
    {
        tv3DView second(nullptr);
        EXPECT_EQ(tv3DView::GetCurrent(), &second);
    }
    EXPECT_EQ(tv3DView::GetCurrent(), nullptr);
    first.reset();
    EXPECT_EQ(tv3DView::GetCurrent(), nullptr);
}

// The options changed: the probe mode is read again on every refresh.
TEST(tv3DView, ProbeModeReadOnEveryRefresh) {
    tv3DView view(nullptr);
    int mode = 1;
    int reads = 0;
    view.SetProbeModeSource([&] {
        ++reads;
        return mode;
    });
    view.OnOptionsChanged();
    EXPECT_EQ(view.GetProbeMode(), 1);
    mode = 0;
    view.OnOptionsChanged();
    EXPECT_EQ(view.GetProbeMode(), 0);
    EXPECT_EQ(reads, 2);
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--gtest_list_tests") {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS(); // lists only; the build machine may have no display
        }
    setenv("QT_QPA_PLATFORM", TAVRIN_QPA_PLATFORM, 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
