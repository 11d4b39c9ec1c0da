/*
 * Checks the XML document and node wrappers through real files: reading numbers, finding and
 * listing children, saving and loading, failed loads and misuse of the tree. The fixture gives
 * each test a fresh temporary directory and swaps in a scripted message sink, so that a test can
 * inspect which messages were shown. Input text goes through Write to a file and comes back
 * through Load, so the parser's own treatment of blanks and comments is part of what is tested.
 */
#include "tvXmlDocument.h"
#include "tvXmlError.h"
#include "uiMessageSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
class tvXml : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavrin-xml-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs the string's own writable
        // buffer, and the path is taken from pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        auto s = std::make_unique<uiScriptedMessageSink>();
        // The raw pointer is taken before ownership moves to the message system, so the tests can
        // still read what was shown.
        sink = s.get();
        previous = uiSetMessageSink(std::move(s));
    }
    void TearDown() override {
        uiSetMessageSink(std::move(previous));
        // With an error code, a directory that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string p = dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the path is handed to Load.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // The root of a document loaded from text.
    tvXmlNode* Parse(tvXmlDocument& doc, const std::string& text) {
        return doc.Load(Write("in.xml", text), false);
    }

    std::string dir;
    uiScriptedMessageSink* sink = nullptr;
    std::unique_ptr<uiMessageSink> previous;
};
} // namespace

TEST_F(tvXml, IntegerTextsReadAsByScanf) {
    struct Case {
        const char* text;
        bool ok;
        int value; // 55 = untouched
    };
    // Reading stops at the first character that cannot belong to the number, so "1.9" gives 1.
    // After one sign a digit must follow, which fails "-" and "+-4". 99999999999 is a valid number
    // but too large for int. The lowest int is written as a subtraction because 2147483648 alone
    // does not fit an int.
    const Case cases[] = {
        {"", true, 55},
        {"   ", true, 55},
        {"abc", false, 55},
        {"12abc", true, 12},
        {" -7", true, -7},
        {"+3", true, 3},
        {"1.9", true, 1},
        {"-", false, 55},
        {"+-4", false, 55},
        {"99999999999", false, 55},
        {"-2147483648", true, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tvXmlDocument doc;
        tvXmlNode* root = Parse(doc, std::string("<v>") + c.text + "</v>");
        ASSERT_NE(root, nullptr);
        // Set anew for each case, so a blank or failed read shows up as the value still being
        // there.
        int v = 55;
        EXPECT_EQ(root->GetInt(&v), c.ok);
        EXPECT_EQ(v, c.value);
    }
}

TEST_F(tvXml, DoubleTextsReadAsByScanf) {
    struct Case {
        const char* text;
        bool ok;
        double value; // 5.5 = untouched
    };
    // As for integers, blank text succeeds without storing anything and trailing characters are
    // ignored: "2.5e1x" gives 25, and the comma in "1,5" ends the number at 1.
    const Case cases[] = {
        {"", true, 5.5},   {"2.5e1x", true, 25.0}, {"abc", false, 5.5}, {" -0.25", true, -0.25},
        {".5", true, 0.5}, {"1,5", true, 1.0},     {"-", false, 5.5},   {"1e-3", true, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tvXmlDocument doc;
        tvXmlNode* root = Parse(doc, std::string("<v>") + c.text + "</v>");
        ASSERT_NE(root, nullptr);
        double v = 5.5;
        EXPECT_EQ(root->GetDouble(&v), c.ok);
        EXPECT_DOUBLE_EQ(v, c.value);
    }
}

TEST_F(tvXml, FindChildLooksAtChildrenOnly) {
    tvXmlDocument doc;
    tvXmlNode* root =
        Parse(doc, "<p:Root xmlns:p='urn:x'><A>first<G>grand</G></A><B/><A>second</A></p:Root>");
    ASSERT_NE(root, nullptr);
    // The namespace prefix is dropped from the name.
    EXPECT_EQ(root->GetName(), "Root");
    auto a = root->FindChild("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetText(), "firstgrand"); // the text of all descendants
    EXPECT_EQ(root->FindChild("G"), nullptr);
    EXPECT_EQ(root->FindChild("A/G"), nullptr); // names are names, not queries
    EXPECT_EQ(root->FindChild("*"), nullptr);
    EXPECT_NE(a->FindChild("G"), nullptr);
    // Reading the text of an empty node gives an empty string, whereas changing one raises
    // tvXmlError.
    EXPECT_EQ(tvXmlNode().GetText(), "");
}

TEST_F(tvXml, ChildListsAndRemovingEveryChild) {
    tvXmlDocument doc;
    tvXmlNode* root = Parse(doc, "<ColorBand><Band>1</Band>loose text<Band>2</Band><!--c--><X/></ColorBand>");
    ASSERT_NE(root, nullptr);
    tvXmlNodeList list = root->GetChildElements();
    ASSERT_EQ(list.GetCount(), 4); // comments are not kept; the text is an empty node
    EXPECT_EQ(list.Get(0)->GetName(), "Band");
    EXPECT_TRUE(list.Get(1)->IsEmpty());
    EXPECT_EQ(list.Get(3)->GetName(), "X");
    EXPECT_EQ(list.Get(4), nullptr);
    // As the Color Band page clears its element: remove each entry, then drop the list.
    for (int i = 0; i < list.GetCount(); ++i) {
        // Noted before the removal, because RemoveChild empties the wrapper it is given. The list
        // keeps its own entries, so its count and indices hold while the tree shrinks.
        const bool element = !list.Get(i)->IsEmpty();
        EXPECT_EQ(root->RemoveChild(list.Get(i)), element);
    }
    list.DeleteAll();
    EXPECT_EQ(root->FindChild("Band"), nullptr);
    // The text's wrapper is empty, so RemoveChild returned false for it and the text stayed in the
    // tree.
    EXPECT_EQ(root->GetText(), "loose text");
    EXPECT_FALSE(root->RemoveChild(nullptr));
}

TEST_F(tvXml, SaveAndLoadRoundTrip) {
    std::string path = dir + "/settings.tvopt";
    {
        tvXmlDocument doc;
        tvXmlNode* root = doc.SetRoot(doc.CreateElement("TavrinSettings"));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(doc.GetRoot(), root);
        EXPECT_TRUE(root->SetAttribute("version", "2.4"));
        auto prefs = doc.CreateElement("Preferences");
        // Appending moves the element within the document's tree, so prefs still refers to it and
        // can take children afterwards.
        root->AppendChild(prefs.get());
        auto method = doc.CreateElement("Method");
        method->SetText("2");
        prefs->AppendChild(method.get()); // appended after its parent went into the tree
        auto unit = doc.CreateElement("Unit");
        unit->SetText("µm & <inch> \"quoted\"");
        prefs->AppendChild(unit.get());
        auto display = doc.CreateElement("Display");
        auto places = doc.CreateElement("DecimalPlaces");
        places->SetText("3");
        display->AppendChild(places.get()); // built apart, then appended
        root->AppendChild(display.get());
        // Never appended, so it stays under the document's holder element, which Save skips.
        auto stray = doc.CreateElement("NeverAppended");
        EXPECT_TRUE(doc.Save(path));
    }
    tvXmlDocument doc;
    tvXmlNode* root = doc.Load(path, true);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(sink->Shown().empty());
    EXPECT_EQ(root->GetName(), "TavrinSettings");
    EXPECT_STREQ(root->Handle().attribute("version").value(), "2.4");
    auto prefs = root->FindChild("Preferences");
    ASSERT_NE(prefs, nullptr);
    int method = 0;
    ASSERT_NE(prefs->FindChild("Method"), nullptr);
    EXPECT_TRUE(prefs->FindChild("Method")->GetInt(&method));
    EXPECT_EQ(method, 2);
    // The ampersand, angle brackets and quotes must be escaped on saving and restored on loading,
    // and the micro sign must survive as UTF-8.
    EXPECT_EQ(prefs->FindChild("Unit")->GetText(), "µm & <inch> \"quoted\"");
    auto display = root->FindChild("Display");
    ASSERT_NE(display, nullptr);
    int places = 0;
    EXPECT_TRUE(display->FindChild("DecimalPlaces")->GetInt(&places));
    EXPECT_EQ(places, 3);
    EXPECT_EQ(root->FindChild("NeverAppended"), nullptr);
    // Preferences and Display; the element that was never appended does not count.
    EXPECT_EQ(root->GetChildElements().GetCount(), 2);

    // Saved again unchanged, the file is the same.
    std::string again = dir + "/again.tvopt";
    doc.Save(again);
    std::ifstream a(path), b(again);
    std::stringstream sa, sb;
    sa << a.rdbuf();
    sb << b.rdbuf();
    EXPECT_EQ(sa.str(), sb.str());
}

TEST_F(tvXml, LoadFailuresShowMessage173WhenAsked) {
    struct Case {
        const char* name;
        const char* text; // null: no file
    };
    // Four ways to fail: no file, text that is not XML, an empty file, and elements left open at
    // the end.
    const Case cases[] = {{"missing.tvopt", nullptr},
                          {"garbage.tvopt", "not xml at all <"},
                          {"empty.tvopt", ""},
                          {"truncated.tvopt", "<TavrinSettings><Display>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.text ? Write(c.name, c.text) : dir + "/" + c.name;
        // Shown messages are dropped for each case, so the checks below see those of this case
        // alone.
        sink->Clear();
        tvXmlDocument doc;
        EXPECT_EQ(doc.Load(path, false), nullptr);
        EXPECT_TRUE(sink->Shown().empty());
        EXPECT_EQ(doc.Load(path, true), nullptr);
        // The silent load came first, so exactly one id proves that the message depends on the
        // flag.
        ASSERT_EQ(sink->ShownIds(), std::vector<int>{173});
        EXPECT_EQ(sink->Shown()[0].text, "Could not read the settings file.");
        EXPECT_EQ(doc.GetRoot(), nullptr);
    }
}

TEST_F(tvXml, TreeMistakesRaiseTheWrappersError) {
    tvXmlDocument doc;
    tvXmlNode* root = doc.SetRoot(doc.CreateElement("Root"));
    EXPECT_THROW(doc.SetRoot(doc.CreateElement("Second")), tvXmlError);
    // A null node is ignored and the existing root comes back.
    EXPECT_EQ(doc.SetRoot(nullptr), root);
    EXPECT_THROW(root->AppendChild(root), tvXmlError);
    auto child = doc.CreateElement("Child");
    root->AppendChild(child.get());
    // root already holds child, so this would close a loop in the tree.
    EXPECT_THROW(child->AppendChild(root), tvXmlError); // its own ancestor
    auto other = doc.CreateElement("Other");
    // other belongs to the same document but sits under the holder, so root is not its parent.
    EXPECT_THROW(root->RemoveChild(other.get()), tvXmlError);
    EXPECT_THROW(doc.CreateElement(""), tvXmlError);
    tvXmlNode empty;
    EXPECT_THROW(empty.SetText("x"), tvXmlError);
    EXPECT_THROW(empty.SetAttribute("a", "b"), tvXmlError);
    EXPECT_THROW(root->SetAttribute("", "b"), tvXmlError);
    root->AppendChild(&empty); // ignored
    root->AppendChild(nullptr);
    // Saving does not create folders, so the file cannot be opened.
    EXPECT_THROW(doc.Save(dir + "/no/such/folder/x.xml"), tvXmlError);

    // SetText replaces child elements as well.
    child->SetText("plain");
    EXPECT_EQ(root->GetText(), "plain");
    EXPECT_EQ(root->GetChildElements().GetCount(), 1);
}
