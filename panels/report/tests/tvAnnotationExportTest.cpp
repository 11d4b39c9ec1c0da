/*
 * Tests the export of annotation regions to XML, first as exact text and then by parsing the
 * result again. All tests start from the same two rows, one with awkward characters and one
 * without a location. The last test records messages through a scripted sink and checks that a
 * failed save leaves what was at the target path.
 */
#include "tvAnnotationExport.h"
#include "tvReportStrings.h"

#include "uiMessageSink.h"

#include <pugixml.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// The first title and comment hold markup characters, quotes, a line break and a tab, which the
// export has to escape. The second row keeps its defaults apart from the title.
std::vector<tvAnnotationRegion> Rows() {
    tvAnnotationRegion a;
    a.title = "Region <1> & \"2\" 'x'";
    a.hasLocation = true;
    a.point = {1.5, 12, -3};
    a.normal = {0, 0, 1};
    a.thickness = 0.755;
    a.comment = "line one\nline\ttwo";
    tvAnnotationRegion b;
    b.title = "No facet";
    return {a, b};
}

TEST(tvAnnotationExport, GoldenText) {
    // Inside the attributes ">" and the apostrophe stay as they are, while the line break and tab
    // become numeric references. The thickness 0.755 is rounded to "0.76". The row without a
    // location has empty numbers but still carries its unit.
    const std::string expected =
        "<TVAnnotationData>\n"
        "\t<TVAnnotationDetails Title=\"Region &lt;1> &amp; &quot;2&quot; 'x'\" CoordX=\"1.50\" "
        "CoordY=\"12.00\" "
        "CoordZ=\"-3.00\" NormX=\"0.00\" NormY=\"0.00\" NormZ=\"1.00\" Thickness=\"0.76\" Units=\"mm\" "
        "Comment=\"line one&#10;line&#09;two\" />\n"
        "\t<TVAnnotationDetails Title=\"No facet\" CoordX=\"\" CoordY=\"\" CoordZ=\"\" NormX=\"\" NormY=\"\" "
        "NormZ=\"\" "
        "Thickness=\"\" Units=\"mm\" Comment=\"\" />\n"
        "</TVAnnotationData>\n";
    EXPECT_EQ(tvAnnotationXml(Rows(), "mm", 2), expected);
}

TEST(tvAnnotationExport, ZeroDecimalsPadToFourCharacters) {
    std::vector<tvAnnotationRegion> rows = Rows();
    rows[0].point = {3, -2, 1234.4};
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(tvAnnotationXml(rows, "in", 0).c_str()));
    pugi::xml_node d = doc.child("TVAnnotationData").child("TVAnnotationDetails");
    // Four characters is a minimum width: 3 gets three leading spaces and -2 gets two, while
    // 1234.4 rounds to "1234" and needs none.
    EXPECT_STREQ(d.attribute("CoordX").value(), "   3");
    EXPECT_STREQ(d.attribute("CoordY").value(), "  -2");
    EXPECT_STREQ(d.attribute("CoordZ").value(), "1234");
}

TEST(tvAnnotationExport, FileReadsBackUnchangedInOrder) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/regions.xml";
    ASSERT_TRUE(tvWriteAnnotationFile(path, Rows(), "mm", 2));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    // Nothing but the document element at the top level.
    EXPECT_EQ(doc.first_child(), doc.last_child());
    pugi::xml_node d = doc.child("TVAnnotationData").child("TVAnnotationDetails");
    const char* order[] = {"Title", "CoordX", "CoordY",    "CoordZ", "NormX",
                           "NormY", "NormZ",  "Thickness", "Units",  "Comment"};
    int i = 0;
    for (pugi::xml_attribute a : d.attributes())
        EXPECT_STREQ(a.name(), order[i++]);
    // The loop alone would also pass with attributes missing at the end, so the count is checked
    // too.
    EXPECT_EQ(i, 10);
    EXPECT_EQ(std::string(d.attribute("Title").value()), Rows()[0].title);
    // A raw line break or tab in an attribute would be read back as a space, so equality shows
    // that the references work.
    EXPECT_EQ(std::string(d.attribute("Comment").value()), Rows()[0].comment);
}

TEST(tvAnnotationExport, FailedSaveIsReportedAndKeepsTheOldFile) {
    auto sink = std::make_unique<uiScriptedMessageSink>();
    uiScriptedMessageSink* shown = sink.get();
    // The previous sink is kept for the end of the test; shown may be used until it is put back.
    auto previous = uiSetMessageSink(std::move(sink));
    QTemporaryDir dir;
    const std::string missing = dir.path().toStdString() + "/no/such/folder/r.xml";
    EXPECT_FALSE(tvWriteAnnotationFile(missing, Rows(), "mm", 2));
    EXPECT_EQ(shown->ShownIds(), std::vector<int>{tvStrCouldNotExportRegions});
    // A folder in the file's place: the write fails and the folder stays.
    const std::string blocked = dir.path().toStdString() + "/taken.xml";
    // Creating the inner folder turns taken.xml itself into a folder that is not empty.
    std::filesystem::create_directories(blocked + "/inner");
    EXPECT_FALSE(tvWriteAnnotationFile(blocked, Rows(), "mm", 2));
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inner"));
    // The failed write must not leave a ".part" file beside the target.
    EXPECT_FALSE(std::filesystem::exists(blocked + ".part"));
    uiSetMessageSink(std::move(previous));
}

} // namespace
