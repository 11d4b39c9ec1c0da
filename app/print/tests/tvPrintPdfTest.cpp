// A print of a loaded box to PDF, rasterised with pdftoppm: the model in the middle of the image, the
// legend bar in the band colours, white paper around. Off-screen GL, no X server.
#include "ILumoApi.h"
#include "ILumoView.h"
#include "ILumoViewListener.h"
#include "glOffscreenSurface.h"
#include "hvpexLibrary.h"
#include "tvDisplayMesh.h"
#include "tvGLObj.h"
#include "tvModelDocument.h"
#include "tvTestBands.h"
#include "uiMessageSink.h"

#include "../../model/tests/tvQuietOpeningHost.h"
#include "../../model/tests/tvTestModelFile.h"

#include <GL/gl.h>
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A view of an opened box on an off-screen "window", printed as the 3D view prints itself.
class BoxView : public tvIPrintSource, public ILumoViewListener {
public:
    BoxView(const std::string& dir, int w, int h) : m_w(w), m_h(h) {
        tvtest::Model m;
        m.parts = {{tvtest::UnitBox()}};
        const std::string path = dir + "/box.tv";
        tvtest::WriteFile(path, tvtest::Write(m));
        LumoInit(&m_api);
        m_doc = std::make_unique<tvModelDocument>(m_library, m_api);
        tvQuietOpeningHost host;
        opened = m_doc->OnOpenDocument(path, host);
        m_window = glOffscreenSurface::Create(w, h);
        if (!m_window) return;
        m_view.reset(m_api->CreateView(m_window.get()));
        m_view->Initialize();
        m_view->AddViewListener(this);
        m_view->SetScene(m_doc->GetModelScene());
        m_view->Resize(w, h);
    }
    ~BoxView() override {
        if (m_view) m_view->SetScene(nullptr);
    }
    bool Ready() const { return opened && m_view != nullptr; }

    // The scene pass: the display mesh, lit by the view's lights.
    void OnDraw() override {
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        m_doc->DrawMesh(false);
    }
    void OnPresent() override {}

    void GetImageSize(int& w, int& h) const override {
        w = m_w;
        h = m_h;
    }
    void GetViewportSize(int& w, int& h) const override { GetImageSize(w, h); }
    void ReleaseDisplayLists() override {
        if (m_doc->GetDisplayMesh()) m_doc->GetDisplayMesh()->ReleaseDisplayLists();
        ++releases;
    }
    void RebuildColors() override { bands.Rebuild(0); }
    void DrawScene() override { m_view->Draw(); }
    const tvIPanelDlgColorBand* GetLegendBands() const override { return withLegend ? &bands : nullptr; }
    bool ShowOutsideRange() const override { return false; }
    bool LegendWithShares() const override { return true; }
    std::string GetUnitName() const override { return "mm"; }
    std::string GetModelName() const override { return "box"; }

    tvTestBands bands{3, 1, 4, {{255, 0, 0}, {0, 200, 0}, {0, 0, 255}}};
    bool withLegend = true;
    bool opened = false;
    int releases = 0;

private:
    int m_w, m_h;
    ILumoApi* m_api = nullptr;
    hvpexLibrary m_library;
    std::unique_ptr<tvModelDocument> m_doc;
    std::unique_ptr<glOffscreenSurface> m_window;
    std::unique_ptr<ILumoView> m_view;
};

std::string ScratchDir() {
    fs::path dir = fs::temp_directory_path() / ("tvprint_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir.string();
}

QImage Rasterise(const std::string& pdf) {
    const std::string prefix = pdf + "-page";
    const std::string command = "pdftoppm -r 50 -png -singlefile '" + pdf + "' '" + prefix + "'";
    if (std::system(command.c_str()) != 0) return QImage();
    return QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_RGB32);
}

bool Near(QRgb p, int r, int g, int b, int tol = 40) {
    return std::abs(qRed(p) - r) <= tol && std::abs(qGreen(p) - g) <= tol && std::abs(qBlue(p) - b) <= tol;
}

int Count(const QImage& image, const std::function<bool(QRgb)>& test, QRect area = QRect()) {
    if (area.isNull()) area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y))) ++n;
    return n;
}

} // namespace

TEST(tvPrintPdf, ModelAndLegendOnThePage) {
    const std::string dir = ScratchDir();
    BoxView view(dir, 320, 240);
    ASSERT_TRUE(view.Ready());
    const std::string pdf = dir + "/print.pdf";
    ASSERT_TRUE(tvPrintToPdf(pdf, view));
    EXPECT_EQ(view.bands.rebuilds, 1);
    EXPECT_EQ(view.releases, 2); // in the window's context before, in the print context after

    const QImage page = Rasterise(pdf);
    ASSERT_FALSE(page.isNull());
    // The wide view fills the portrait page's width and stands in its middle: white above and below.
    const int w = page.width(), h = page.height();
    const int imageTop = (h - w * 240 / 320) / 2;
    EXPECT_EQ(Count(
                  page, [](QRgb p) { return !Near(p, 255, 255, 255, 2); }, QRect(0, 0, w, imageTop - 4)),
              0);
    // The box: shaded grey in the middle of the image.
    const QRect middle(w / 2 - w / 20, h / 2 - w / 20, w / 10, w / 10);
    EXPECT_GT(Count(
                  page, [](QRgb p) { return qRed(p) == qGreen(p) && qRed(p) < 230 && qRed(p) > 40; }, middle),
              middle.width() * middle.height() / 2);
    // The legend bar: each band colour shows on the left of the image.
    const QRect left(0, imageTop, w / 4, h - 2 * imageTop);
    EXPECT_GT(Count(
                  page, [](QRgb p) { return Near(p, 255, 0, 0); }, left),
              4);
    EXPECT_GT(Count(
                  page, [](QRgb p) { return Near(p, 0, 200, 0); }, left),
              4);
    EXPECT_GT(Count(
                  page, [](QRgb p) { return Near(p, 0, 0, 255); }, left),
              4);
    fs::remove_all(dir);
}

TEST(tvPrintPdf, NoLegendWithoutResults) {
    const std::string dir = ScratchDir();
    BoxView view(dir, 240, 320);
    ASSERT_TRUE(view.Ready());
    view.withLegend = false;
    const std::string pdf = dir + "/plain.pdf";
    ASSERT_TRUE(tvPrintToPdf(pdf, view));
    const QImage page = Rasterise(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(Count(page, [](QRgb p) { return Near(p, 255, 0, 0) || Near(p, 0, 0, 255); }), 0);
    fs::remove_all(dir);
}

// An off-screen image that cannot be had: reported, nothing drawn, the current context kept.
TEST(tvPrintPdf, FailedSetUpStopsTheJob) {
    tvGLObj print;
    EXPECT_FALSE(print.BeginOffscreen(0, 100));
    EXPECT_FALSE(print.BeginOffscreen(100000, 100));
    EXPECT_TRUE(print.EndOffscreen().isNull());
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
