// The published package as a browser shows it: the stylesheet turns right.xml into a page with the
// analyses' tables and pictures.
#include "tvReportFixtures.h"
#include "tvReportPublish.h"

#include "uiMessageSink.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

class tvReportRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = uiSetMessageSink(std::make_unique<uiScriptedMessageSink>());
        unsetenv("ENV_PEX_CATIA");
        unsetenv("ENV_TV_PROE");
        ASSERT_TRUE(m_dir.isValid());
        m_entry = tvCheckerEntry("Plate & <Rib>", true);
        m_entry->m_picture = tvTestPicture(200, 120);
        m_second = tvCheckerEntry("Second plate", false);
        tvReportContext c;
        c.userName = "tester";
        c.dateText = "12/26/2026";
        ASSERT_EQ(tvWriteReportPackage({m_entry.get(), m_second.get()},
                                       m_dir.path().toStdString() + "/rep.xml", true, c, nullptr),
                  tvPublishResult::Written);
        folder = fs::path(m_dir.path().toStdString()) / "rep";
    }
    void TearDown() override { uiSetMessageSink(std::move(m_previous)); }

    QTemporaryDir m_dir;
    std::unique_ptr<tvReportEntry> m_entry, m_second;
    fs::path folder;
    std::unique_ptr<uiMessageSink> m_previous;
};

TEST_F(tvReportRenderTest, StylesheetGivesTablesAndPictures) {
    const std::string xsltproc = TAVRIN_XSLTPROC;
    if (xsltproc.empty() || xsltproc.find("NOTFOUND") != std::string::npos)
        GTEST_SKIP() << "xsltproc not installed";
    const fs::path html = folder / "out.html";
    const std::string cmd = Quoted(xsltproc) + " -o " + Quoted(html.string()) + " " +
                            Quoted((folder / "right.xsl").string()) + " " +
                            Quoted((folder / "right.xml").string());
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string page = ReadText(html);
    EXPECT_NE(page.find("<h2>Plate &amp; &lt;Rib&gt;</h2>"), std::string::npos) << page;
    EXPECT_NE(page.find("<table"), std::string::npos);
    EXPECT_NE(page.find("Between 1.00 &amp; 2.00 mm"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(page, m, std::regex("<img src=\"([^\"]+)\""))) << page;
    // The page's address of the picture, as a browser resolves it.
    std::string src =
        std::regex_replace(std::regex_replace(m[1].str(), std::regex("&amp;"), "&"), std::regex("%20"), " ");
    EXPECT_TRUE(fs::is_regular_file(folder / src)) << src;
}

// Headless Chromium draws the page: the titles' bars hold light text pixels. (Chromium lays a notice
// about XSLT over the top of the page, so the second analysis' title is the one seen whole.)
TEST_F(tvReportRenderTest, BrowserDrawsTheTitle) {
    const char* browsers[] = {"/usr/bin/chromium", "/usr/bin/chromium-browser"};
    std::string browser;
    for (const char* b : browsers)
        if (fs::exists(b)) browser = b;
    if (browser.empty()) GTEST_SKIP() << "chromium not installed";
    const fs::path shot = folder / "shot.png";
    const std::string profile = (fs::path(m_dir.path().toStdString()) / "profile").string();
    // Local XSL needs file access between local files, which Chromium only grants on request.
    const std::string cmd =
        "timeout 90 " + Quoted(browser) +
        " --headless --no-sandbox --log-level=3 --disable-gpu --allow-file-access-from-files"
        " --hide-scrollbars --user-data-dir=" +
        Quoted(profile) + " --window-size=800,2400 --screenshot=" + Quoted(shot.string()) + " " +
        Quoted("file://" + (folder / "right.xml").string()) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    // The title bar: rows of the heading colour (#1f3c73) with white text drawn over them.
    int bannerRows = 0, textPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        int banner = 0, light = 0;
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - 0x1f) < 8 && std::abs(qGreen(p) - 0x3c) < 8 &&
                std::abs(qBlue(p) - 0x73) < 8)
                ++banner;
            else if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200)
                ++light;
        }
        if (banner > image.width() / 2) {
            ++bannerRows;
            textPixels += light;
        }
    }
    EXPECT_GT(bannerRows, 10);
    EXPECT_GT(textPixels, 30);
    // The picture of the view is drawn too: its blue (200) shows below the banner.
    int pictureBlue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qBlue(image.pixel(x, y)) == 200 && qRed(image.pixel(x, y)) < 40 &&
                qGreen(image.pixel(x, y)) < 40)
                ++pictureBlue;
    EXPECT_GT(pictureBlue, 4);
}

} // namespace
