/*
 * Drives both dialogs and the comparator's document without a user, using small tetrahedra written
 * to a temporary folder. A scripted message sink replaces the installed one for each test, so
 * refusals can be read as text instead of appearing on screen. The first test walks through the
 * browse dialog's checks in order; the second goes from files through Compute() to the labels of
 * the result dialog.
 */
#include "pexToolVoxelComparator.h"
#include "pexVoxelComparison.h"
#include "pexVoxelDialogs.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "tvDisplayPrecision.h"
#include "uiMessageSink.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class pexVoxelDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto sink = std::make_unique<uiScriptedMessageSink>();
        // The raw pointer is taken before ownership moves to uiSetMessageSink(), and it serves the
        // tests until TearDown() puts the previous sink back.
        m_sink = sink.get();
        m_previous = uiSetMessageSink(std::move(sink));
        // Fixes the number format, since the label checks compare texts such as "2.00".
        tvSetDecimalPlaces(2);
        folder = dir.path().toStdString();
    }
    void TearDown() override { uiSetMessageSink(std::move(m_previous)); }

    // Writes a tetrahedron with three edges of length 10 along the axes, so its box is a 10-cube.
    // All four facets share one thickness, which makes the mean in any touched voxel equal to it.
    std::string WriteTetra(const std::string& name, double thickness) {
        hvpexLibBody body(0, nullptr);
        hvpexLibFace* f = body.AddFace(0, 0);
        auto* a = f->AddVertex(0, 0, 0, 0);
        auto* b = f->AddVertex(10, 0, 0, 0);
        auto* c = f->AddVertex(0, 10, 0, 0);
        auto* d = f->AddVertex(0, 0, 10, 0);
        for (auto tri : {std::array{a, c, b}, std::array{a, b, d}, std::array{a, d, c}, std::array{b, c, d}})
            f->AddFacet(tri[0], tri[1], tri[2], f->GetFacetCount(), 0)->SetThickness(thickness);
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(body.ExportByExtension(path.c_str()));
        return path;
    }

    QTemporaryDir dir;
    std::string folder;
    uiScriptedMessageSink* m_sink = nullptr;
    std::unique_ptr<uiMessageSink> m_previous;
};

TEST_F(pexVoxelDialogsTest, BrowseDialogChecksResolutionThenBaseThenCurrent) {
    const std::string good = WriteTetra("good.xml", 1.0);
    pexVoxelComparatorDlg dlg;
    EXPECT_EQ(dlg.ResolutionEdit()->text(), "5.0");
    dlg.CurrentEdit()->setText(QString::fromStdString(folder + "/gone-current.xml"));
    dlg.BaseEdit()->setText(QString::fromStdString(folder + "/gone-base.xml"));
    struct Case {
        const char* resolution;
        bool refused;
    };
    for (const Case& c : {Case{"0.4", true}, Case{"100.1", true}, Case{"abc", true}, Case{"", true}}) {
        SCOPED_TRACE(c.resolution);
        m_sink->Clear();
        dlg.ResolutionEdit()->setText(c.resolution);
        dlg.accept();
        ASSERT_EQ(m_sink->Shown().size(), 1u);
        // Both paths are missing too, so a message without "Cannot read" shows that the resolution
        // is checked first.
        EXPECT_EQ(m_sink->Shown()[0].text.find("Cannot read"), std::string::npos);
    }
    m_sink->Clear();
    // The lower limit itself is valid, so the check moves on to the files and names the base
    // before the current one.
    dlg.ResolutionEdit()->setText("0.5");
    dlg.accept();
    ASSERT_EQ(m_sink->Shown().size(), 1u);
    EXPECT_EQ(m_sink->Shown()[0].text, "Cannot read " + folder + "/gone-base.xml");
    dlg.BaseEdit()->setText(QString::fromStdString(good));
    m_sink->Clear();
    dlg.accept();
    EXPECT_EQ(m_sink->Shown()[0].text, "Cannot read " + folder + "/gone-current.xml");
    dlg.CurrentEdit()->setText(QString::fromStdString(good));
    m_sink->Clear();
    dlg.accept();
    EXPECT_TRUE(m_sink->Shown().empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dlg.Resolution(), 0.5);
}

TEST_F(pexVoxelDialogsTest, DocumentComparesAndShowsTheRange) {
    const std::string current = WriteTetra("current.xml", 3.0), base = WriteTetra("base.xml", 1.0);
    // The file can be opened but its XML is cut short, so SetInputs() has to fail on the content.
    // Compute() must then refuse to run.
    std::ofstream(folder + "/junk.xml") << "<SESSION><TRIANGLE>";
    pexToolVoxelComparator tool(nullptr);
    pexVocDoc doc(nullptr, &tool);
    EXPECT_FALSE(doc.SetInputs(folder + "/junk.xml", base, 5));
    EXPECT_EQ(m_sink->Shown().back().text, "Cannot read " + folder + "/junk.xml");
    EXPECT_FALSE(doc.Compute());
    ASSERT_TRUE(doc.SetInputs(current, base, 25));
    ASSERT_TRUE(doc.Compute());
    // The longest extent is 10, so 25 % gives an edge of 2.5 and 10 / 2.5 = 4 voxels.
    EXPECT_EQ(doc.GetComparison()->Grid().Nx(), 4);
    doc.ShowResults();
    VoxResultDlg* result = doc.GetResultDialog();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->Labels().size(), 7u);
    // A range of one value: every label shows it.
    EXPECT_EQ(result->Labels()[0]->text().trimmed().toStdString().substr(0, 4), "2.00");
    EXPECT_EQ(result->Labels()[6]->text().trimmed().toStdString().substr(0, 4), "2.00");
    // Calculate takes the range from the edits.
    result->findChild<QLineEdit*>(QString::number(VoxResultDlg::kTopId))->setText("0");
    // With 0 at the top and 8 at the bottom the step is 1, so the first label is 1.00 and the
    // seventh 7.00.
    result->findChild<QLineEdit*>(QString::number(VoxResultDlg::kBottomId))->setText("8");
    result->Calculate();
    EXPECT_EQ(result->Labels()[0]->text().trimmed().toStdString().substr(0, 4), "1.00");
    EXPECT_EQ(result->Labels()[6]->text().trimmed().toStdString().substr(0, 4), "7.00");
    doc.ShowResults();
    // Showing the results again must reuse the same dialog object.
    EXPECT_EQ(doc.GetResultDialog(), result);
}

} // namespace
