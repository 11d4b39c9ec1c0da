/*
 * Publishes two prepared entries into a temporary folder and compares the files found there with
 * the exact set expected, with and without the default stylesheet. The fixture replaces the
 * message sink, so that refusals can be read back as message ids. The chooser and the opener are
 * replaced in the same way to run the whole publish command. The bitmap tests need no fixture:
 * they read a written file byte by byte and check the size and capture of the view's picture.
 */
#include "tvReportBitmap.h"
#include "tvReportFixtures.h"
#include "tvReportPublish.h"
#include "tvReportStrings.h"

#include "uiMessageSink.h"
#include "uiShell.h"

#include <pugixml.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector, which the size check of the caller then
// reports.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Lowest byte first: 36 00 00 00 in hex is 54. The top byte is cast before its shift, because
    // a byte of 128 or more moved up by 24 does not fit a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// A set makes the comparison independent of the order in which the directory is read. Subfolders
// are listed too, and a missing folder throws.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

class tvReportPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto sink = std::make_unique<uiScriptedMessageSink>();
        m_sink = sink.get();
        m_previous = uiSetMessageSink(std::move(sink));
        // No installation: the program's own support files are written.
        unsetenv("ENV_PEX_CATIA");
        unsetenv("ENV_TV_PROE");
        ASSERT_TRUE(m_dir.isValid());
        root = m_dir.path().toStdString();
        m_a = tvCheckerEntry("Plate A", false);
        m_b = tvCheckerEntry("Plate <B> & co", true);
        // Borrowed pointers in publishing order; m_a and m_b own the entries for the length of the
        // test.
        entries = {m_a.get(), m_b.get()};
        context.userName = "tester";
        context.dateText = "12/26/2026";
    }
    void TearDown() override { uiSetMessageSink(std::move(m_previous)); }

    QTemporaryDir m_dir;
    std::string root;
    std::unique_ptr<tvReportEntry> m_a, m_b;
    std::vector<const tvReportEntry*> entries;
    tvReportContext context;
    uiScriptedMessageSink* m_sink = nullptr;
    std::unique_ptr<uiMessageSink> m_previous;
};

TEST_F(tvReportPackageTest, WithDefaultXslEveryImageNamesAWrittenFile) {
    std::string mainPage;
    ASSERT_EQ(tvWriteReportPackage(entries, root + "/rep.xml", true, context, &mainPage),
              tvPublishResult::Written);
    // The folder takes the name of the chosen file without ".xml".
    const fs::path folder = fs::path(root) / "rep";
    EXPECT_EQ(mainPage, (folder / "main.htm").string());
    // The whole set is compared, so a stray file fails as well as a missing one. In the second
    // title "<" and ">" become underscores, while the spaces and "&" are kept.
    EXPECT_EQ(FilesIn(folder),
              (std::set<std::string>{"right.xml", "Tavrin_logo.gif", "tavrin.css", "right.xsl", "top.htm",
                                     "left.htm", "main.htm", "Plate A.bmp", "Plate _B_ & co.bmp"}));
    // The chosen path itself is never written; its XML is right.xml inside the folder.
    EXPECT_FALSE(fs::exists(fs::path(root) / "rep.xml"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((folder / "right.xml").c_str()));
    int images = 0;
    for (pugi::xpath_node n : doc.select_nodes("//image")) {
        ++images;
        // child_value gives the text with "&amp;" already turned back into "&", so it can be used
        // directly as a file name.
        EXPECT_TRUE(fs::is_regular_file(folder / n.node().child_value())) << n.node().child_value();
    }
    EXPECT_EQ(images, 2);
    pugi::xml_document xsl;
    // The stylesheet is XML itself and has to parse, or a browser would show nothing of the
    // report.
    EXPECT_TRUE(xsl.load_file((folder / "right.xsl").c_str()));
    EXPECT_TRUE(m_sink->Shown().empty());
}

TEST_F(tvReportPackageTest, WithoutDefaultXslOnlyTheXmlAndBitmaps) {
    std::string mainPage;
    ASSERT_EQ(tvWriteReportPackage(entries, root + "/rep.xml", false, context, &mainPage),
              tvPublishResult::Written);
    // The main page belongs to the default stylesheet's files, so without them no path is returned
    // and the XML keeps the chosen name.
    EXPECT_TRUE(mainPage.empty());
    EXPECT_EQ(FilesIn(fs::path(root) / "rep"),
              (std::set<std::string>{"rep.xml", "Plate A.bmp", "Plate _B_ & co.bmp"}));
}

TEST_F(tvReportPackageTest, RefusedNamesAndFoldersWriteNothing) {
    // The extension must be exactly ".xml": capitals are refused, and so is a longer extension
    // that merely starts with it.
    EXPECT_EQ(tvWriteReportPackage(entries, root + "/rep.XML", true, context, nullptr),
              tvPublishResult::NotXml);
    EXPECT_EQ(tvWriteReportPackage(entries, root + "/rep.xmlx", true, context, nullptr),
              tvPublishResult::NotXml);
    // The temporary stream is closed at the end of this statement, so the file is there when the
    // package is tried. No folder can be created below a plain file.
    std::ofstream(root + "/file") << "x"; // a file where the folder's parent should be
    EXPECT_EQ(tvWriteReportPackage(entries, root + "/file/rep.xml", true, context, nullptr),
              tvPublishResult::FolderFailed);
    // Only the failed folder is reported to the user; the two refused names come back as a result
    // without a message.
    EXPECT_EQ(m_sink->ShownIds(), std::vector<int>{tvStrCouldNotCreateDirectory});
    EXPECT_EQ(FilesIn(root), std::set<std::string>{"file"});
}

TEST_F(tvReportPackageTest, PublishOpensMainPageThroughTheChooser) {
    std::vector<std::string> opened;
    // Records the path in place of starting a browser.
    uiSetDocumentOpener([&opened](const std::string& p) {
        opened.push_back(p);
        return uiShellResult::Opened;
    });
    tvSetReportFileChooser([&](std::string* path, bool* xsl) {
        *path = root + "/pub.xml";
        *xsl = true;
        return true;
    });
    EXPECT_TRUE(tvPublishReport(entries));
    EXPECT_EQ(opened, std::vector<std::string>{root + "/pub/main.htm"});
    // A chooser returning false is a cancelled dialog: publishing reports false as well.
    tvSetReportFileChooser([](std::string*, bool*) { return false; });
    EXPECT_FALSE(tvPublishReport(entries));
    // Both hooks are global and hold references to locals of this test, so they are emptied before
    // it ends.
    tvSetReportFileChooser({});
    uiSetDocumentOpener({});
}

// An odd width needs row padding: decoded here by hand, not by the writer's own reader.
TEST(tvReportBitmap, OddWidthBmpDecodesIndependently) {
    QTemporaryDir dir;
    const QImage picture = tvTestPicture(5, 3);
    const fs::path path = fs::path(dir.path().toStdString()) / "p.bmp";
    ASSERT_TRUE(tvWriteBitmapFile(picture, path.string()));
    std::vector<uint8_t> b = ReadBytes(path);
    const uint32_t stride = 16; // 5 * 3 = 15 bytes, padded to 16
    // 14 bytes of file header and 40 of info header come before the three rows: 54 + 48 = 102
    // bytes.
    ASSERT_EQ(b.size(), 54u + stride * 3);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size());
    // Offset 10 holds the start of the pixels and offset 14 the size of the info header; width and
    // height follow at 18 and 22. The height is positive, which means that the bottom row is
    // stored first.
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 5u);
    EXPECT_EQ(U32(b, 22), 3u);
    EXPECT_EQ(U16(b, 26), 1);
    // 24 bits per pixel and, at offset 30, no compression; hence there is no colour table and the
    // pixels start right after the headers.
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 30), 0u);
    EXPECT_EQ(U32(b, 34), stride * 3);
    // Picture row 0 is the last one stored and starts at 54 + 2 * 16 = 86, row 2 starts at 54.
    // Pixel (4, 0) is thus found at 86 + 12 = 98.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Bottom-up rows of blue, green, red.
            const size_t at = 54 + (2 - y) * stride + 3 * x;
            const QRgb expected = picture.pixel(x, y);
            EXPECT_EQ(b[at], qBlue(expected));
            EXPECT_EQ(b[at + 1], qGreen(expected));
            EXPECT_EQ(b[at + 2], qRed(expected));
        }
    // The sixteenth byte of the first stored row is the padding and is written as zero.
    EXPECT_EQ(b[54 + 15], 0);
    // An empty name, an empty picture and a folder that does not exist each give false.
    EXPECT_FALSE(tvWriteBitmapFile(picture, ""));
    EXPECT_FALSE(tvWriteBitmapFile(QImage(), (path.parent_path() / "q.bmp").string()));
    EXPECT_FALSE(tvWriteBitmapFile(picture, (path.parent_path() / "no" / "q.bmp").string()));
}

TEST(tvReportBitmap, CaptureSize) {
    auto sink = std::make_unique<uiScriptedMessageSink>();
    // Valid only as long as the scripted sink is installed, so it is read before the previous one
    // is put back.
    uiScriptedMessageSink* shown = sink.get();
    auto previous = uiSetMessageSink(std::move(sink));
    int w = 0, h = 0;
    ASSERT_TRUE(tvReportPictureSize(800, 599, &w, &h));
    EXPECT_EQ(w, 410);
    EXPECT_EQ(h, 306); // 410 * 599 / 800 = 306.99
    // A width of zero has no aspect ratio to divide by, so it is refused, and without a message.
    EXPECT_FALSE(tvReportPictureSize(0, 600, &w, &h));
    QImage out;
    // The cast picks the overload that takes a widget; the next call tests the one that takes an
    // image.
    EXPECT_FALSE(tvCaptureViewBitmap(static_cast<QWidget*>(nullptr), 410, 300, &out));
    EXPECT_FALSE(tvCaptureViewBitmap(QImage(), 410, 300, &out));
    // One message for each failed capture and none for the refused size above.
    EXPECT_EQ(shown->ShownIds(), (std::vector<int>{tvStrErrorGeneratingView, tvStrErrorGeneratingView}));
    // Twice the wanted size in both directions, so the result shows that the picture is scaled
    // down to exactly what was asked for.
    ASSERT_TRUE(tvCaptureViewBitmap(tvTestPicture(820, 600), 410, 300, &out));
    EXPECT_EQ(out.size(), QSize(410, 300));
    uiSetMessageSink(std::move(previous));
}

} // namespace
