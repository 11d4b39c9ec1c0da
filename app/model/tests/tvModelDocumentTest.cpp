// The opening of a document with a recording host in place of the windows and tools.
#include "ILumoApi.h"
#include "ILumoScene.h"
#include "convTestFiles.h"
#include "hvpexLibrary.h"
#include "tvDisplayMesh.h"
#include "tvModelDocument.h"
#include "tvModelStrings.h"
#include "tvTestModelFile.h"
#include "uiMessageSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class RecordingHost : public tvIOpeningHost {
public:
    bool IsImportMode() const override { return importMode; }
    void SetImportMode(bool on) override { importMode = on; }
    bool IsBatchMode() const override { return batch; }
    void SetCadSystem(const std::string& name) override { cadSystems.push_back(name); }
    void ShowOpeningDialog(bool shown) override { dialog.push_back(shown); }
    bool ShowLoadProgress(int percent) override {
        percents.push_back(percent);
        return !cancel;
    }
    void CreateToolDocs() override { ++toolDocs; }
    void UpdateAllViews() override { ++updates; }
    void AddRecentFile(const std::string& path) override { recent.push_back(path); }
    void CreateAnimation(int facets) override { animation = facets; }
    void InitClippingPlane(ILumoScene&) override {}
    void RestoreImportedAnalysis(hvpexImpExpData&) override { ++restores; }

    bool importMode = false, batch = false, cancel = false;
    std::vector<std::string> cadSystems, recent;
    std::vector<bool> dialog;
    std::vector<int> percents;
    int toolDocs = 0, updates = 0, animation = -1, restores = 0;
};

// Each test gets a temporary folder of its own (TMPDIR), so temporary copies left behind show.
class tvModelDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tvdoc_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "tmp");
        m_oldTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        setenv("TMPDIR", (m_dir / "tmp").c_str(), 1);
        auto owned = std::make_unique<uiScriptedMessageSink>();
        sink = owned.get();
        uiSetMessageSink(std::move(owned));
        LumoInit(&api);
    }
    void TearDown() override {
        uiSetMessageSink(nullptr);
        if (m_oldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
        fs::remove_all(m_dir);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    bool TemporaryFolderEmpty() const { return fs::is_empty(m_dir / "tmp"); }

    std::string BoxFile(const std::string& name, bool corrupt = false) {
        tvtest::Model m;
        m.parts = {{tvtest::UnitBox()}};
        tvtest::Bytes b = tvtest::Write(m);
        if (corrupt) b.push_back(0);
        tvtest::WriteFile(Path(name), b);
        return Path(name);
    }

    uiScriptedMessageSink* sink = nullptr;
    ILumoApi* api = nullptr;

private:
    fs::path m_dir;
    std::string m_oldTmp;
};

} // namespace

TEST_F(tvModelDocumentTest, ModelFileDeletedOnlyOnSuccess) {
    struct Case {
        const char* name;
        bool corrupt, cancel, batch;
        bool opened;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"good", false, false, false, true, {}},
        {"good, batch", false, false, true, true, {}},
        {"corrupt", true, false, false, false, {tvStrCouldNotLoadModel}},
        {"cancelled", false, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->Clear();
        const std::string path = BoxFile("model.tv", c.corrupt);
        hvpexLibrary library;
        tvModelDocument doc(library, api);
        RecordingHost host;
        host.cancel = c.cancel;
        host.batch = c.batch;
        EXPECT_EQ(doc.OnOpenDocument(path, host), c.opened);
        EXPECT_EQ(sink->ShownIds(), c.messages);
        EXPECT_EQ(fs::exists(path), !c.opened);
        EXPECT_EQ(host.cadSystems, std::vector<std::string>{"CATIA"});
        EXPECT_EQ(host.toolDocs, 1);
        // The dialog comes and goes outside batch mode, never in it.
        EXPECT_EQ(host.dialog, c.batch ? std::vector<bool>{} : (std::vector<bool>{true, false}));
        if (c.opened) {
            EXPECT_EQ(host.recent, std::vector<std::string>{path});
            EXPECT_EQ(doc.GetFacetCount(), 12);
            EXPECT_EQ(host.animation, 12);
            EXPECT_NE(doc.GetDisplayMesh(), nullptr);
            EXPECT_EQ(std::string(doc.GetInfo().cadVersion), "V5R21");
        } else {
            EXPECT_TRUE(host.recent.empty());
        }
        for (int p : host.percents)
            EXPECT_LE(p, 100);
        fs::remove(path);
    }
}

// An old exchange file is converted into a temporary copy that is read and removed; the recent-file
// list names the file the user opened. Import mode ends with the opening.
TEST_F(tvModelDocumentTest, OldExchangeFileThroughATemporaryCopy) {
    const std::string path = Path("old.tvx");
    convtest::WriteFile(path, convtest::Write20(convtest::ThicknessCheckerModel()));
    hvpexLibrary library;
    tvModelDocument doc(library, api);
    RecordingHost host;
    host.importMode = true;
    EXPECT_TRUE(doc.OnOpenDocument(path, host));
    EXPECT_TRUE(sink->ShownIds().empty());
    EXPECT_EQ(host.restores, 1);
    EXPECT_GT(library.GetBodyCount(), 0);
    EXPECT_EQ(host.recent, std::vector<std::string>{path});
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(fs::exists(path)); // an exchange file stays
    EXPECT_TRUE(TemporaryFolderEmpty());
    EXPECT_FALSE(host.importMode);
    EXPECT_TRUE(host.dialog.empty()); // import shows no opening dialog
}

TEST_F(tvModelDocumentTest, FailedImportEndsImportMode) {
    struct Case {
        const char* name;
        std::string version;
        int message;
    };
    const Case cases[] = {{"newer", "2.5", 111}, {"older", "1.9", 107}, {"corrupt 2.0", "2.0", 106}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->Clear();
        std::string bytes = c.version;
        bytes.resize(15, '\0');
        bytes += "START TVX";
        bytes.resize(40, '\0');
        std::ofstream(Path("bad.tvx"), std::ios::binary) << bytes;
        hvpexLibrary library;
        tvModelDocument doc(library, api);
        RecordingHost host;
        host.importMode = true;
        EXPECT_FALSE(doc.OnOpenDocument(Path("bad.tvx"), host));
        EXPECT_EQ(sink->ShownIds(), std::vector<int>{c.message});
        EXPECT_FALSE(host.importMode);
        EXPECT_EQ(host.toolDocs, 0);
        EXPECT_TRUE(TemporaryFolderEmpty());
    }
    // A ".tv" opened next is read as a model file.
    sink->Clear();
    hvpexLibrary library;
    tvModelDocument doc(library, api);
    RecordingHost host;
    EXPECT_TRUE(doc.OnOpenDocument(BoxFile("next.tv"), host));
}

TEST_F(tvModelDocumentTest, StlKeepsTheFileAndTheDefaultLookAndFeel) {
    const std::string path = Path("plate.stl");
    fs::copy_file(TAVRIN_EXAMPLES "/plate_with_hole.stl", path);
    hvpexLibrary library;
    tvModelDocument doc(library, api);
    RecordingHost host;
    EXPECT_TRUE(doc.OnOpenDocument(path, host));
    EXPECT_EQ(host.cadSystems, std::vector<std::string>{""});
    EXPECT_TRUE(fs::exists(path));
}

// The bar's total is the CAD side's (faces of the body x bodies of the part), so a later body of fewer
// faces would carry the count past it: the percent stops at 100 and starts again at every opening.
TEST_F(tvModelDocumentTest, ProgressNeverPassesAHundred) {
    tvtest::Model m;
    m.parts = {{tvtest::UnitBox(), {tvtest::Square(3, 0)}}};
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        tvtest::WriteFile(Path("two.tv"), tvtest::Write(m));
        hvpexLibrary library;
        tvModelDocument doc(library, api);
        RecordingHost host;
        ASSERT_TRUE(doc.OnOpenDocument(Path("two.tv"), host));
        EXPECT_EQ(host.percents, (std::vector<int>{8, 16, 25, 33, 41, 50, 100}));
    }
    struct Case {
        int step, total, percent;
    };
    for (const Case& c : {Case{0, 10, 0}, Case{5, 10, 50}, Case{11, 10, 100}, Case{3, 0, 0}, Case{1, -4, 0}})
        EXPECT_EQ(tvLoadPercent(c.step, c.total), c.percent);
}

// Gap analysis: the reference surface joins the opened document; the loader's result is returned.
TEST_F(tvModelDocumentTest, ReferenceModelJoinsTheDocument) {
    hvpexLibrary library;
    tvModelDocument doc(library, api);
    RecordingHost host;
    ASSERT_TRUE(doc.OnOpenDocument(BoxFile("compare.tv"), host));
    tvtest::Model far;
    tvtest::Body moved = tvtest::UnitBox();
    for (tvtest::Face& f : moved)
        for (size_t i = 0; i < f.vertices.size(); i += 3)
            f.vertices[i] += 5;
    far.parts = {{moved}};
    tvtest::WriteFile(Path("reference.tv"), tvtest::Write(far));
    EXPECT_TRUE(doc.LoadReferenceModel(Path("reference.tv"), host));
    ASSERT_EQ(library.GetBodyCount(), 2);
    EXPECT_EQ(doc.GetLoader()->GetCompareBodies(), std::vector<hvpexLibBody*>{library.GetBody(0)});
    EXPECT_EQ(doc.GetLoader()->GetReferenceBodies(), std::vector<hvpexLibBody*>{library.GetBody(1)});
    double box[6];
    ASSERT_EQ(doc.GetSecondScene()->GetBoundBox(box), 0);
    EXPECT_EQ(box[3], 6.0);
    // The display mesh of the reference alone.
    ASSERT_TRUE(doc.BuildDisplayMesh());
    EXPECT_EQ(doc.GetDisplayMesh()->GetFacetCount(), 24);
    ASSERT_TRUE(doc.BuildDisplayMeshFromLoader());
    EXPECT_EQ(doc.GetDisplayMesh()->GetFacetCount(), 12);
    // A reference that cannot be read: the loader's false and its message.
    EXPECT_FALSE(doc.LoadReferenceModel(BoxFile("bad.tv", true), host));
    EXPECT_EQ(sink->ShownIds(), std::vector<int>{tvStrCouldNotLoadModel});
}

TEST(tvModelDocumentColors, QueuedTablesCoalesceAndARebuildWinsOverPreviews) {
    hvpexLibrary library;
    tvModelDocument doc(library, nullptr);
    tvMeshColorTable preview, rebuild;
    preview.preview = true;
    preview.texels = {{1, 2, 3, 0x66}};
    rebuild.texels = {{4, 5, 6, 0x66}, {7, 8, 9, 0x66}};
    doc.QueueMeshValues(preview);
    doc.QueueMeshValues(preview);
    ASSERT_TRUE(doc.QueuedMeshValues());
    EXPECT_TRUE(doc.QueuedMeshValues()->preview);
    // The latest table is the one applied, rebuilding the lists when any queued table asked for it.
    doc.QueueMeshValues(rebuild);
    doc.QueueMeshValues(preview);
    EXPECT_FALSE(doc.QueuedMeshValues()->preview);
    EXPECT_EQ(doc.QueuedMeshValues()->texels, preview.texels);
    // Without a display mesh a draw takes nothing and keeps the table for the mesh to come.
    doc.DrawMesh(false);
    EXPECT_TRUE(doc.QueuedMeshValues());
}
