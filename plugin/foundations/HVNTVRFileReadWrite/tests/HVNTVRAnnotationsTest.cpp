/*
 * Checks the path from an exported annotation file to annotations in a part. The first test covers
 * parsing alone, including missing attributes and malformed input; the second creates annotations
 * from the same export and checks that they survive saving and reloading. Both write their input
 * to the system's temporary folder and remove it at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HVNTVRAnnotations.h"
#include "HVNTVRReadXml.h"
#include "cadDocument.h"
#include "cadSession.h"

namespace {

// The process id in the name keeps test processes running side by side apart. The temporary stream
// is closed at the end of its statement, so the file is complete when the path is returned.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
    std::ofstream(path) << text;
    return path;
}

// As the program exports its regions (numbers with the decimals in force, padded to four characters),
// one element nested deeper and one without its comment and normal.
const char* kExport =
    "<TVAnnotationData>"
    "<TVAnnotationDetails Title=\"Region &lt;1&gt;\" CoordX=\"1.50\" CoordY=\"-2.25\" CoordZ=\"   3\" "
    "NormX=\"0.00\""
    " NormY=\"0.00\" NormZ=\"1.00\" Thickness=\"1.25\" Units=\"mm\" Comment=\"\"/>"
    "<Group><TVAnnotationDetails Title=\"Region2\" CoordX=\"4.00\" CoordY=\"5.00\" CoordZ=\"6.00\" "
    "NormX=\"1.00\""
    " NormY=\"0.00\" NormZ=\"0.00\" Thickness=\"0.80\" Units=\"mm\" Comment=\"too &amp; thin\"/></Group>"
    "<TVAnnotationDetails Title=\"Region3\" CoordX=\"x\" Thickness=\"2.00\"/>"
    "</TVAnnotationData>";

TEST(HVNTVRReadXml, ReadsEveryRegionWhereverItStands) {
    const std::string path = WriteFile("regions.xml", kExport);
    // One record stands in the list beforehand, so the three elements of the export end up at
    // indices 1 to 3.
    std::vector<HVNTVRStructXml> records(1); // records are appended
    ASSERT_EQ(HVNTVRReadXml::ReadXmlFile(path, records), 1);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].GetTitle(), "Region <1>");
    EXPECT_DOUBLE_EQ(records[1].GetCoordX(), 1.5);
    EXPECT_DOUBLE_EQ(records[1].GetCoordY(), -2.25);
    // The value is padded with three blanks in the export, which the conversion has to skip.
    EXPECT_DOUBLE_EQ(records[1].GetCoordZ(), 3.0);
    EXPECT_DOUBLE_EQ(records[1].GetNormZ(), 1.0);
    EXPECT_EQ(records[1].GetThickness(), "1.25");
    // This element sits inside a Group, so finding it shows that nesting does not matter.
    EXPECT_EQ(records[2].GetComment(), "too & thin");
    // A missing attribute reads empty or zero, never the previous element's value.
    EXPECT_EQ(records[3].GetComment(), "");
    EXPECT_EQ(records[3].GetUnits(), "");
    // The attribute is present here but holds "x", which is no number and reads as 0.
    EXPECT_DOUBLE_EQ(records[3].GetCoordX(), 0.0);
    EXPECT_DOUBLE_EQ(records[3].GetNormX(), 0.0);
    std::filesystem::remove(path);

    struct Case {
        const char* text;
        // A document without regions still parses and gives 1; a cut-off element and an empty file
        // give 0. None of them may append a record.
        unsigned char result;
    } cases[] = {{"<TVAnnotationData/>", 1}, {"<TVAnnotationData><TVAnnotationDetails", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string file = WriteFile("case.xml", c.text);
        std::vector<HVNTVRStructXml> none;
        EXPECT_EQ(HVNTVRReadXml::ReadXmlFile(file, none), c.result);
        EXPECT_TRUE(none.empty());
        std::filesystem::remove(file);
    }
    std::vector<HVNTVRStructXml> none;
    EXPECT_EQ(HVNTVRReadXml::ReadXmlFile("/nonexistent/regions.xml", none), 0);
}

TEST(HVNTVRAnnotations, EveryRegionBecomesADatumPointWithItsTextAndComesBackFromTheFile) {
    EXPECT_EQ(HVNTVRAnnotations::CreateAnnotations({}), 0); // no part
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadSession::Get().OpenEditor(doc.get());
    EXPECT_EQ(HVNTVRAnnotations::CreateAnnotations({}), 0); // no record
    const std::string path = WriteFile("regions.xml", kExport);
    std::vector<HVNTVRStructXml> records;
    ASSERT_EQ(HVNTVRReadXml::ReadXmlFile(path, records), 1);
    ASSERT_EQ(HVNTVRAnnotations::CreateAnnotations(records), 1);
    const cadPart* part = doc->GetPart();
    ASSERT_EQ(part->GetAnnotations().size(), 3u);
    ASSERT_EQ(part->GetDatumPoints().size(), 3u);
    // The text is thickness, units, a dash and then the title, because this region's comment is
    // empty.
    EXPECT_EQ(part->GetAnnotations()[0].text, "1.25mm-Region <1>");
    EXPECT_EQ(part->GetAnnotations()[0].name, "Region <1>");
    EXPECT_EQ(part->GetAnnotations()[1].text, "0.80mm-too & thin"); // the comment, not the title
    EXPECT_EQ(part->GetAnnotations()[1].name, "Region2");
    EXPECT_DOUBLE_EQ(part->GetDatumPoints()[1].xyz[2], 6.0);
    EXPECT_DOUBLE_EQ(part->GetAnnotations()[1].normal[0], 1.0);

    // The empty file only supplies a unique path, which Save then fills.
    const std::string saved = WriteFile("annotated.CATPart", "");
    ASSERT_EQ(doc->Save(saved), 1);
    cadRef<cadDocument> reopened = cadMake<cadDocument>();
    ASSERT_EQ(reopened->Load(saved), 1);
    ASSERT_EQ(reopened->GetPart()->GetAnnotations().size(), 3u);
    // With neither units nor comment, the thickness is followed directly by the dash and the
    // title.
    EXPECT_EQ(reopened->GetPart()->GetAnnotations()[2].text, "2.00-Region3");
    // Datum numbers count from 1, so the annotation at index 2 refers to datum 3.
    EXPECT_EQ(reopened->GetPart()->GetAnnotations()[2].datum, 3);
    EXPECT_DOUBLE_EQ(reopened->GetPart()->GetDatumPoints()[0].xyz[1], -2.25);
    // The session is shared by the whole process, so the test takes its document out of the editor
    // before it ends.
    cadSession::Get().OpenEditor(nullptr);
    std::filesystem::remove(path);
    std::filesystem::remove(saved);
}

} // namespace
