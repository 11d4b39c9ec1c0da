/*
 * Builds report XML in memory from fixture entries and checks it in two ways. Two golden tests
 * compare the complete text, so that element order, spacing and prolog are fixed. The others parse
 * the result again with pugixml and look at single values: texts with markup, image names, the
 * edge option and the element layout for each kind of analysis. The Context helper supplies a
 * fixed user and date and a bitmap callback that writes no file, so nothing here touches the disk.
 */
#include "tvReportFixtures.h"
#include "tvReportXml.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

// The callback keeps the pointer, so the vector must outlive the returned context. With null the
// names are dropped and each bitmap still counts as written.
tvReportContext Context(std::vector<std::string>* written = nullptr) {
    tvReportContext c;
    c.userName = "tester";
    c.dateText = "12/26/2026";
    c.writeBitmap = [written](const tvReportEntry&, const std::string& name) {
        if (written) written->push_back(name);
        return true;
    };
    return c;
}

// No line breaks between the parts: the golden tests compare this character by character.
const char* kProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><!--  Edited with XML Spy v4.2  -->"
                      "<?xml-stylesheet type=\"text/xsl\" href=\"right.xsl\"?>";

TEST(tvReportXml, ThickCheckEntryGolden) {
    auto e = tvCheckerEntry("Plate", false);
    std::vector<std::string> written;
    // The numbers 1.5 and 0.1 come out as "1.50 mm" and "0.10 mm", and "ON " keeps its trailing
    // space. The fixture holds probed values too, but with no point selected there is no
    // Pointselection_Parameters element.
    std::string xml = tvBuildReportXml({e.get()}, Context(&written));
    std::string expected =
        std::string(kProlog) +
        "<analysis_root><analysis Type=\"ThickCheck\"><identity>Plate</identity><remarks>Ribs near the "
        "boss</remarks>"
        "<created_by>tester</created_by><created_on>12/26/2026</created_on><input_parameters>"
        "<stl_partname>plate</stl_partname><version>CATIA V5R21, Tavrin 2.4 "
        "SP4</version><isResolution>0</isResolution>"
        "<step_value>1.50 mm</step_value><sag_value>0.10 mm</sag_value><analysis_type>Thickness "
        "Checker</analysis_type>"
        "<intelligent_mode>ON </intelligent_mode><method>Ray "
        "Method</method><isIgnoreThickness>0</isIgnoreThickness>"
        "<ignore_thickness_at_edges_below>-</ignore_thickness_at_edges_below>"
        "<settings_file>tavrinsettings.tvopt</settings_file></input_parameters><results><unitsystem>mm</"
        "unitsystem>"
        "<minimum_thickness>1.00</minimum_thickness><maximum_thickness>3.00</maximum_thickness>"
        "<average_thickness>2.00</average_thickness></results><view><image>Plate.bmp</image></view></"
        "analysis>"
        "</analysis_root>";
    EXPECT_EQ(xml, expected);
    // The callback is asked once, with the same name that the image element carries.
    EXPECT_EQ(written, std::vector<std::string>{"Plate.bmp"});
}

TEST(tvReportXml, CriticalThicknessEntryGolden) {
    auto e = tvCheckerEntry("Plate", true);
    // The analysis type text is the same as in the test before; the added critical data changes
    // the Type attribute. It also brings in the range, the smallest area, the probed point and the
    // region. "&" and "<" in those texts must appear escaped.
    std::string xml = tvBuildReportXml({e.get()}, Context());
    std::string expected =
        std::string(kProlog) +
        "<analysis_root><analysis Type=\"CriticalThickness\"><identity>Plate</identity>"
        "<remarks>Ribs near the "
        "boss</remarks><created_by>tester</created_by><created_on>12/26/2026</created_on>"
        "<input_parameters><stl_partname>plate</stl_partname><version>CATIA V5R21, Tavrin 2.4 SP4</version>"
        "<isResolution>0</isResolution><step_value>1.50 mm</step_value><sag_value>0.10 mm</sag_value>"
        "<analysis_type>Thickness Checker</analysis_type><intelligent_mode>ON </intelligent_mode>"
        "<method>Ray Method</method><isIgnoreThickness>0</isIgnoreThickness>"
        "<ignore_thickness_at_edges_below>-</ignore_thickness_at_edges_below>"
        "<thickness_range>Between 1.00 &amp; 2.00 mm</thickness_range><areas_greater_than>5.00 "
        "</areas_greater_than>"
        "<settings_file>tavrinsettings.tvopt</settings_file></input_parameters><results><unitsystem>mm</"
        "unitsystem>"
        "<minimum_thickness>1.00</minimum_thickness><maximum_thickness>3.00</maximum_thickness>"
        "<average_thickness>2.00</average_thickness></results><Pointselection_Parameters>"
        "<IsPointselected>1</IsPointselected><IsSphereorRayMethod>0</IsSphereorRayMethod><Thickness>2.00</"
        "Thickness>"
        "<CoordinateX>1.00</CoordinateX><CoordinateY>2.00</CoordinateY><CoordinateZ>3.00</CoordinateZ>"
        "</Pointselection_Parameters><region_details><Isregion>1</Isregion><region>Region 1</region>"
        "<minThickness>1.10</minThickness><maxThickness>1.90</maxThickness><area>12.50</area>"
        "<Comments>thin "
        "&lt;rib&gt;</Comments></region_details><view><image>Plate.bmp</image></view></analysis>"
        "</analysis_root>";
    EXPECT_EQ(xml, expected);
}

// Every inserted text reads back as it was given, whatever it holds.
TEST(tvReportXml, TextsReadBackUnchanged) {
    // Holds all the markup characters, a tab, a line break, the end mark of a CDATA section and a
    // two-byte letter. The "&amp;" is plain text here and must come back as these five characters,
    // not as "&".
    const std::string nasty = "A<&\"'>\tB\nC ]]> &amp; \xc3\xa9";
    auto e = tvCheckerEntry(nasty, true);
    e->m_remarks = nasty;
    // The unit is added by the writer after this text, which is why " mm" appears in the value
    // read back.
    e->m_criticalParams->rangeDescription = "Between 1 & 2 <x>";
    e->m_regionDetails->comment = nasty;
    tvReportContext c = Context();
    c.userName = nasty;
    std::string xml = tvBuildReportXml({e.get()}, c);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    pugi::xml_node a = doc.child("analysis_root").child("analysis");
    EXPECT_EQ(a.child_value("identity"), nasty);
    EXPECT_EQ(a.child_value("remarks"), nasty);
    EXPECT_EQ(a.child_value("created_by"), nasty);
    EXPECT_EQ(std::string(a.child("input_parameters").child_value("thickness_range")),
              "Between 1 & 2 <x> mm");
    EXPECT_EQ(a.child("region_details").child_value("Comments"), nasty);
    // The range's "&" is escaped once, not twice.
    EXPECT_NE(xml.find("Between 1 &amp; 2 &lt;x&gt; mm"), std::string::npos);
}

TEST(tvReportXml, ImageNamesTheFileWrittenOrNothing) {
    auto a = tvCheckerEntry("../up/and\\over:", false);
    auto b = tvCheckerEntry("..-up-and-over_", false);
    tvReportContext c = Context();
    std::vector<std::string> names;
    // The name is noted before the result is given: the list has one name on the first call, which
    // succeeds, and two on the second, which fails.
    c.writeBitmap = [&names](const tvReportEntry&, const std::string& name) {
        names.push_back(name);
        return names.size() == 1; // the second cannot be written
    };
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(tvBuildReportXml({a.get(), b.get()}, c).c_str()));
    auto analysis = doc.child("analysis_root").children("analysis").begin();
    // The link must be the very name handed to the callback, whatever was made of the title.
    EXPECT_EQ(std::string(analysis->child("view").child_value("image")), names[0]);
    ++analysis;
    // The element is still there for the failed bitmap but empty, so the report never links to a
    // file that was not written.
    EXPECT_EQ(std::string(analysis->child("view").child_value("image")), "");
}

TEST(tvReportXml, SafeBitmapNames) {
    struct Case {
        const char* title;
        const char* name;
    };
    // Slashes, colons and wildcards each become one underscore, and so does a pair of dots:
    // "../../etc/x" gives four of them before "etc". A dot at either end is replaced as well, "%"
    // and "#" too, which have a meaning of their own in a link. An empty title falls back to
    // "Analysis".
    const Case cases[] = {
        {"Plate", "Plate.bmp"},    {"a/b", "a_b.bmp"},
        {"..", "_.bmp"},           {"../../etc/x", "____etc_x.bmp"},
        {"50% #1", "50_ _1.bmp"},  {"tab\there\n", "tab_here_.bmp"},
        {"C:\\x*?", "C__x__.bmp"}, {".hidden", "_hidden.bmp"},
        {"", "Analysis.bmp"},      {"dot.", "dot_.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh list for each case, so that no name gets a number because of an earlier one.
        std::vector<std::string> used;
        std::string name = tvSafeBitmapName(c.title, used);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find(".."), std::string::npos);
    }
    // Shared by the three calls: each one adds the name it gives out, and the next must avoid it.
    std::vector<std::string> used;
    EXPECT_EQ(tvSafeBitmapName("a/b", used), "a_b.bmp");
    EXPECT_EQ(tvSafeBitmapName("a_b", used), "a_b_2.bmp");
    // Names are compared without regard to case, because some file systems would make A_B.bmp and
    // a_b.bmp one file. The base name and "_2" are taken by then, so the number goes on to 3.
    EXPECT_EQ(tvSafeBitmapName("A_B", used), "A_B_3.bmp");
}

// Only the sphere methods filter edges, and the flag says whether this run did.
TEST(tvReportXml, EdgeOptionFollowsMethodAndFlag) {
    struct Case {
        const char* method;
        int ignore;
        const char* flag;
        const char* below;
    };
    // A sphere method with the flag prints the threshold, a sphere method without it prints "-".
    // The ray method prints "-" and 0 even though its flag is set.
    const Case cases[] = {{"Sphere Method (Diameter)", 1, "1", "0.50 mm"},
                          {"Sphere Method (Contact Distance)", 0, "0", "-"},
                          {"Ray Method", 1, "0", "-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto e = tvCheckerEntry("E", false);
        // The arrow on m_inputParams needs a value to be there; tvCheckerEntry has always set one.
        e->m_inputParams->methodText = c.method;
        e->m_inputParams->ignoreEdges = c.ignore;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(tvBuildReportXml({e.get()}, Context()).c_str()));
        pugi::xml_node in = doc.child("analysis_root").child("analysis").child("input_parameters");
        EXPECT_STREQ(in.child_value("isIgnoreThickness"), c.flag);
        EXPECT_STREQ(in.child_value("ignore_thickness_at_edges_below"), c.below);
    }
}

TEST(tvReportXml, WriterChoiceByTypeAndTool) {
    auto section = tvCheckerEntry("S", false);
    section->m_inputParams->analysisType = "3D Thickness at Section";
    section->m_sectionPlane =
        tvReportSectionPlane{"Three Point", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "Fine", 0.5f};
    // An analysis type that no writer knows.
    auto unknown = tvCheckerEntry("U", false);
    unknown->m_inputParams->analysisType = "Voxel";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(tvBuildReportXml({section.get(), unknown.get()}, Context()).c_str()));
    pugi::xml_node root = doc.child("analysis_root");
    // The unknown entry leaves no element behind and does not stop the section entry from being
    // written.
    ASSERT_EQ(std::distance(root.children().begin(), root.children().end()), 1);
    pugi::xml_node a = root.child("analysis");
    EXPECT_STREQ(a.attribute("Type").value(), "ThickAtSection");
    pugi::xml_node in = a.child("input_parameters");
    // The section writer puts in this fixed text; the entry's own methodText still says "Ray
    // Method".
    EXPECT_STREQ(in.child_value("method"), "Advancing WaveFront");
    EXPECT_STREQ(in.child_value("IsThreePoint"), "1");
    // The second of the three points, with six decimals for each coordinate.
    EXPECT_STREQ(in.child_value("point2"), "1.000000,0.000000,0.000000");
    // The leading space is part of the written format.
    EXPECT_STREQ(in.child_value("profile_resolution"), " Fine");
    // Left out for a section although the fixture entry has the mode set to "ON".
    EXPECT_FALSE(in.child("intelligent_mode"));

    // Built by hand, as a gap entry has neither the part information nor the input parameters that
    // tvCheckerEntry fills in.
    auto gap = std::make_unique<tvReportEntry>("G", "", tvTestPicture());
    gap->m_gapInfo = tvReportGapInfo{"ref.stl", "cmp.STL", "-", "-", "mm", 0.25};
    gap->m_gapResults = tvReportGapResults{"0.10", "0.90"};
    gap->m_statistics = tvReportStatistics{};
    tvReportContext c = Context();
    // The gap layout is asked for in the context, so it applies to the whole report and not to one
    // entry.
    c.gapAnalysis = true;
    // Loading again discards the old tree and with it the nodes root, a and in; a is therefore
    // fetched anew below.
    ASSERT_TRUE(doc.load_string(tvBuildReportXml({gap.get()}, c).c_str()));
    a = doc.child("analysis_root").child("analysis");
    EXPECT_STREQ(a.attribute("Type").value(), "GapAnalysisCheck");
    // Here the unit follows without a space, unlike the "1.50 mm" of the thickness entries.
    EXPECT_STREQ(a.child("input_parameters").child_value("minimum_deviation"), "0.25mm");
    EXPECT_STREQ(a.child("results").child_value("maximum_deviation"), "0.90");
    EXPECT_STREQ(a.child("view").child_value("image"), "G.bmp");
}

} // namespace
