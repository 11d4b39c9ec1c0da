/*
 * Checks the binary file of thickness results and the bundle that packs several result files into
 * one. For the first, a test fills an HVNTVRDataTck, writes it, and compares the bytes or reads
 * them into the library made by SmallModel, whose facet order has to match the record order. For
 * the second, PutRecord builds a bundle by hand, either as the output expected of SaveResults or
 * as input for LoadResults. Both groups run on the TempFolder fixture, which sets the session's
 * temporary folder first, because loading restores files only into that folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HVNTVRDataTck.h"
#include "HVNTVRReadTck.h"
#include "HVNTVRSaveLoad.h"
#include "HVNTVRWriteTck.h"
#include "cadSession.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"

namespace fs = std::filesystem;

namespace {

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class T> T At(const std::vector<char>& bytes, size_t offset) {
    T v{};
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// A fresh temporary folder for the session, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tck_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        cadSession::Get().SetTempFolder(m_dir.string() + "/");
    }
    void TearDown() override {
        // The session is shared by the whole process, so the folder is taken back before it is
        // deleted; otherwise the session would go on naming a folder that is gone.
        cadSession::Get().SetTempFolder("");
        fs::remove_all(m_dir);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    fs::path m_dir;
};

// One body of two faces: face 0 holds facets 0 and 1, face 1 facet 2 (ids per face from 0).
void SmallModel(hvpexLibrary& lib) {
    hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
    hvpexLibFace* f0 = body->AddFace(0, 1);
    hvpexLibVertex* a = body->AddVertex(0, 0, 0, 0);
    hvpexLibVertex* b = body->AddVertex(1, 0, 0, 0);
    hvpexLibVertex* c = body->AddVertex(0, 1, 0, 0);
    hvpexLibVertex* d = body->AddVertex(1, 1, 0, 0);
    f0->AddFacet(a, b, c, 0, 0);
    f0->AddFacet(b, d, c, 1, 0);
    hvpexLibFace* f1 = body->AddFace(1, 1);
    // Facet ids start again at 0 in this face, so a facet is named by the pair of face and facet
    // id: (1, 0) is the third record of a result file.
    f1->AddFacet(body->AddVertex(0, 0, 2, 0), body->AddVertex(0, 1, 2, 0), body->AddVertex(1, 0, 2, 0), 0, 0);
}

using ResultFile = TempFolder;

} // namespace

TEST_F(ResultFile, ThreeFacetsMakeA180ByteFileLaidOutFieldByField) {
    HVNTVRDataTck data;
    tvStructTckFacet* f = data.CreateFacets(3);
    f[0] = {2.5, 1, 0, 1.25, 1, 0};
    f[1] = {-2, -1, -1, -1, 0, 1};
    f[2] = {3.0, 0, 1, 0.5, 0, 0};
    data.GetCommonData().count = 3;
    const std::string path = Path("r.tck");
    ASSERT_EQ(HVNTVRWriteTck::WriteTckFile(path.c_str(), &data), 1);
    const std::vector<char> bytes = Bytes(path);
    // A record takes 32 bytes: thickness at 0, hit face at 8, hit facet at 12, contact distance at
    // 16, edge flag at 24 and steep flag at 28. With 10 + 64 bytes in front, the records start at
    // 74, 106 and 138 and the end field at 170, which gives 180.
    ASSERT_EQ(bytes.size(), 180u);
    EXPECT_EQ(std::string(bytes.data(), 10), std::string("STARTTCK\0\0", 10));
    EXPECT_EQ(At<int>(bytes, 10 + 60), 3);
    EXPECT_EQ(At<double>(bytes, 74), 2.5);
    EXPECT_EQ(At<int>(bytes, 74 + 8), 1);
    EXPECT_EQ(At<double>(bytes, 74 + 16), 1.25);
    EXPECT_EQ(At<int>(bytes, 74 + 24), 1);
    EXPECT_EQ(At<int>(bytes, 74 + 32 + 28), 1);
    EXPECT_EQ(At<int>(bytes, 74 + 64 + 12), 1);
    EXPECT_EQ(std::string(bytes.data() + 170, 7), std::string("ENDTCK\0", 7));

    EXPECT_EQ(HVNTVRWriteTck::WriteTckFile(Path("no/such/folder.tck").c_str(), &data), 0);
    data.GetCommonData().count = 4; // more than the container holds
    EXPECT_EQ(HVNTVRWriteTck::WriteTckFile(path.c_str(), &data), 0);
    if (fs::exists("/dev/full")) {
        EXPECT_EQ(HVNTVRWriteTck::WriteTckFile("/dev/full", nullptr), 0);
    }
}

TEST_F(ResultFile, RoundTripRestoresValuesFlagsAndOppositeFacets) {
    HVNTVRDataTck data;
    tvStructTckFacet* f = data.CreateFacets(3);
    f[0] = {2.5, 1, 0, 1.25, 1, 0}; // hits face 1, facet 0
    f[1] = {-2, 1, 0, -1, 0, 1};    // no wall: the hit is not taken
    f[2] = {2.0, 0, 1, 0.5, 0, 0};  // hits face 0, facet 1
    data.GetCommonData().count = 3;
    std::string path = Path("r.tck");
    ASSERT_EQ(HVNTVRWriteTck::WriteTckFile(path.c_str(), &data), 1);
    // The begin tag is compared without regard to case.
    std::vector<char> bytes = Bytes(path);
    std::memcpy(bytes.data(), "starttck", 8);
    WriteBytes(path, bytes);

    hvpexLibrary lib;
    SmallModel(lib);
    ASSERT_EQ(HVNTVRReadTck::ReadTckFile(path.c_str(), &lib), 1);
    hvpexLibBody* body = lib.GetBody(0);
    hvpexLibFacet* a = body->GetFace(0)->GetFacet(0);
    hvpexLibFacet* b = body->GetFace(0)->GetFacet(1);
    hvpexLibFacet* c = body->GetFace(1)->GetFacet(0);
    EXPECT_EQ(a->GetThickness(), 2.5);
    EXPECT_EQ(a->GetContactDistance(), 1.25);
    EXPECT_EQ(a->GetEdgeFlag(), 1);
    EXPECT_EQ(a->GetOppositeFacet(), c);
    EXPECT_EQ(b->GetThickness(), -2);
    EXPECT_EQ(b->GetSteepFlag(), 1);
    EXPECT_EQ(b->GetOppositeFacet(), nullptr);
    // Opposite facets need not be mutual: a points to c, c points to b, and b points nowhere.
    // Facet b is a valid target although it has no wall of its own.
    EXPECT_EQ(c->GetOppositeFacet(), b);

    // Written back from the restored library, the file is the same bytes.
    HVNTVRDataTck again;
    tvStructTckFacet* g = again.CreateFacets(3);
    hvpexLibFacet* facets[] = {a, b, c};
    // The hit ids are taken from the original records, because b came back without an opposite
    // facet and its pair (1, 0) can't be had from the library.
    for (int i = 0; i < 3; ++i)
        g[i] = {facets[i]->GetThickness(),
                f[i].hitFace,
                f[i].hitFacet,
                facets[i]->GetContactDistance(),
                facets[i]->GetEdgeFlag(),
                facets[i]->GetSteepFlag()};
    again.GetCommonData().count = 3;
    const std::string copy = Path("copy.tck");
    ASSERT_EQ(HVNTVRWriteTck::WriteTckFile(copy.c_str(), &again), 1);
    bytes = Bytes(path);
    std::memcpy(bytes.data(), "STARTTCK", 8);
    EXPECT_EQ(Bytes(copy), bytes);
}

TEST_F(ResultFile, FaultyFilesAreRefusedAndTheLibraryIsLeftAlone) {
    HVNTVRDataTck data;
    tvStructTckFacet* f = data.CreateFacets(3);
    for (int i = 0; i < 3; ++i)
        f[i] = {7.0, -1, -1, 1.0, 0, 0};
    data.GetCommonData().count = 3;
    const std::string good = Path("good.tck");
    ASSERT_EQ(HVNTVRWriteTck::WriteTckFile(good.c_str(), &data), 1);
    const std::vector<char> bytes = Bytes(good);

    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    std::vector<Case> cases;
    auto changed = [&](size_t at, const char* text, size_t n) {
        std::vector<char> b = bytes;
        std::memcpy(b.data() + at, text, n);
        return b;
    };
    cases.push_back({"begin tag", changed(0, "STARTTCX", 8)});
    cases.push_back({"end tag", changed(170, "ENDTCX", 6)});
    cases.push_back({"truncated", std::vector<char>(bytes.begin(), bytes.end() - 11)});
    cases.push_back({"empty", {}});
    const int two = 2, huge = 0x7fffffff;
    // The count stands at 10 + 60 = 70. A count of 2 disagrees with the three records in the file
    // as well as with the three facets of the model.
    cases.push_back({"fewer records than facets", changed(70, reinterpret_cast<const char*>(&two), 4)});
    cases.push_back({"huge count", changed(70, reinterpret_cast<const char*>(&huge), 4)});
    std::vector<char> extra = bytes;
    // Puts a fourth record of 32 zero bytes in front of the end field while the count stays 3.
    // Going by that count, the end tag would be expected where the extra record lies.
    extra.insert(extra.begin() + 170, 32, 0);
    cases.push_back({"more records than counted", extra});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("bad.tck");
        WriteBytes(path, c.bytes);
        hvpexLibrary lib;
        SmallModel(lib);
        EXPECT_EQ(HVNTVRReadTck::ReadTckFile(path.c_str(), &lib), 0);
        // A facet of SmallModel has -1 before a read, and the file holds 7. In the end tag case
        // all records are good, so the reader has to check the file to its end before it sets the
        // first facet.
        EXPECT_EQ(lib.GetBody(0)->GetFace(0)->GetFacet(0)->GetThickness(), -1);
    }
    hvpexLibrary lib;
    SmallModel(lib);
    EXPECT_EQ(HVNTVRReadTck::ReadTckFile(Path("missing.tck").c_str(), &lib), 0);
    EXPECT_EQ(HVNTVRReadTck::ReadTckFile(good.c_str(), &lib), 1);
}

namespace {

using ResultsBundle = TempFolder;

// A bundle record made by hand: size, the 255-byte path field, the bytes.
void PutRecord(std::vector<char>& out, int size, const std::string& path, const std::string& bytes) {
    // The size is passed apart from the bytes so that a test can state a wrong one. The path has
    // to leave room for its NUL, which means 254 characters at most.
    out.insert(out.end(), reinterpret_cast<const char*>(&size), reinterpret_cast<const char*>(&size) + 4);
    std::vector<char> field(255, '\x55');
    std::memcpy(field.data(), path.c_str(), path.size() + 1);
    out.insert(out.end(), field.begin(), field.end());
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

TEST_F(ResultsBundle, SaveAndLoadRestoreEveryFileInOrder) {
    const std::string geom = Path("Part1.100.tv"), tck = Path("Part1.101.tck");
    WriteBytes(geom, {'g', 'e', 'o', 'm'});
    WriteBytes(tck, {'t', 'c', 'k'});
    const std::string bundle = Path("Part1.TVAnalysis");
    ASSERT_EQ(HVNTVRSaveLoad::SaveResults(bundle.c_str(), {geom, tck}), S_OK);

    std::vector<char> expected;
    PutRecord(expected, 4, geom, "geom");
    PutRecord(expected, 3, tck, "tck");
    // The first record is 4 + 255 + 4 = 263 bytes long, so the second path begins at 267. The loop
    // below takes the bytes behind each NUL, up to the end of the field, from the expected buffer,
    // which leaves sizes, paths and contents to be compared.
    std::vector<char> actual = Bytes(bundle);
    ASSERT_EQ(actual.size(), expected.size());
    // Bytes after a path's NUL are not part of the record.
    for (size_t at : {size_t(4) + geom.size() + 1, size_t(263) + 4 + tck.size() + 1})
        for (size_t i = at; i < at + 255 - (at < 263 ? geom.size() + 1 : tck.size() + 1); ++i)
            actual[i] = expected[i];
    EXPECT_EQ(actual, expected);

    fs::remove(geom);
    fs::remove(tck);
    ASSERT_EQ(HVNTVRSaveLoad::LoadResults(bundle.c_str()), S_OK);
    EXPECT_EQ(Bytes(geom), (std::vector<char>{'g', 'e', 'o', 'm'}));
    EXPECT_EQ(Bytes(tck), (std::vector<char>{'t', 'c', 'k'}));
    // Loading again replaces the files.
    WriteBytes(geom, {'x'});
    ASSERT_EQ(HVNTVRSaveLoad::LoadResults(bundle.c_str()), S_OK);
    EXPECT_EQ(Bytes(geom), (std::vector<char>{'g', 'e', 'o', 'm'}));

    // Nothing to store: the old bundle goes and none is written.
    ASSERT_EQ(HVNTVRSaveLoad::SaveResults(bundle.c_str(), {}), S_OK);
    EXPECT_FALSE(fs::exists(bundle));
}

TEST_F(ResultsBundle, AFailedSaveKeepsTheOldBundle) {
    std::vector<std::string> reports;
    cadSession::Get().SetNotifier(
        [&](const std::string&, const std::string& text) { reports.push_back(text); });
    const std::string geom = Path("Part1.100.tv");
    WriteBytes(geom, {'g'});
    const std::string bundle = Path("Part1.TVAnalysis");
    ASSERT_EQ(HVNTVRSaveLoad::SaveResults(bundle.c_str(), {geom}), S_OK);
    const std::vector<char> old = Bytes(bundle);
    // The name alone has 253 characters, and with the folder in front the path can't fit the
    // 255-byte field.
    const std::string longName = Path(std::string(250, 'n') + ".tv");
    for (const std::string& missing : {Path("gone.tck"), longName}) {
        SCOPED_TRACE(missing);
        reports.clear();
        EXPECT_EQ(HVNTVRSaveLoad::SaveResults(bundle.c_str(), {geom, missing}), E_FAIL);
        // The first file can be stored and the second can't, so a save that wrote straight into
        // the bundle would have changed it by now.
        EXPECT_EQ(Bytes(bundle), old);
        EXPECT_EQ(reports.size(), 1u);
    }
    // Just the source file and the bundle are left, so a failed save leaves no partial file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);
    // The notifier refers to the local vector of reports and the session outlives that vector, so
    // it has to go before the test returns.
    cadSession::Get().SetNotifier(nullptr);
}

TEST_F(ResultsBundle, LoadRestoresOnlyResultFilesOfTheTemporaryFolder) {
    const fs::path outside = m_dir.parent_path() / ("outside_" + std::to_string(getpid()));
    fs::create_directories(outside);
    struct Case {
        const char* name;
        std::string path;
    };
    // The "up and out" path begins with the temporary folder's own name, so comparing the start of
    // the text would accept it; the real folder has to be worked out first. The "sub-folder" case
    // shows that a file must lie directly in the temporary folder.
    const Case cases[] = {
        {"system file", "/etc/x"},
        {"system file with extension", "/etc/x.tv"},
        {"relative", "../x.tv"},
        {"up and out", m_dir.string() + "/../" + outside.filename().string() + "/x.tv"},
        {"another folder", (outside / "x.tv").string()},
        {"sub-folder", m_dir.string() + "/sub/x.tck"},
        {"other extension", m_dir.string() + "/x.sh"},
        {"empty", ""},
    };
    const std::string kept = Path("kept.tck");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(kept);
        std::vector<char> bundle;
        // The good record comes first: records are restored one after the other, and a refused one
        // ends in E_FAIL without taking back those before it.
        PutRecord(bundle, 2, kept, "ok");
        PutRecord(bundle, 3, c.path, "bad");
        const std::string path = Path("b.TVAnalysis");
        WriteBytes(path, bundle);
        EXPECT_EQ(HVNTVRSaveLoad::LoadResults(path.c_str()), E_FAIL);
        EXPECT_TRUE(fs::exists(kept));
        EXPECT_FALSE(fs::exists(outside / "x.tv"));
        EXPECT_FALSE(fs::exists(m_dir / "x.sh"));
        EXPECT_FALSE(fs::exists(m_dir.parent_path() / "x.tv"));
    }
    fs::remove_all(outside);
}

TEST_F(ResultsBundle, BadSizesStopTheLoadAfterTheRecordsBeforeThem) {
    const std::string first = Path("a.tv"), second = Path("b.tck");
    struct Case {
        const char* name;
        int size;
        std::string bytes;
    };
    // With 3 bytes left, 4 is the smallest size that overruns the bundle. Size 0 is refused as
    // well, so a bundle can't restore an empty file.
    const Case cases[] = {{"size 0", 0, "xyz"},
                          {"negative", -5, "xyz"},
                          {"beyond the end", 4, "xyz"},
                          {"huge", 0x7fffffff, "xyz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(first);
        fs::remove(second);
        std::vector<char> bundle;
        PutRecord(bundle, 1, first, "1");
        PutRecord(bundle, c.size, second, c.bytes);
        const std::string path = Path("b.TVAnalysis");
        WriteBytes(path, bundle);
        EXPECT_EQ(HVNTVRSaveLoad::LoadResults(path.c_str()), E_FAIL);
        EXPECT_TRUE(fs::exists(first));
        EXPECT_FALSE(fs::exists(second));
    }
    // A record cut inside its path field.
    std::vector<char> cut;
    PutRecord(cut, 1, first, "1");
    cut.resize(100);
    WriteBytes(Path("cut.TVAnalysis"), cut);
    EXPECT_EQ(HVNTVRSaveLoad::LoadResults(Path("cut.TVAnalysis").c_str()), E_FAIL);
    EXPECT_EQ(HVNTVRSaveLoad::LoadResults(Path("missing.TVAnalysis").c_str()), E_FAIL);
}

TEST_F(ResultsBundle, ALinkPlantedAtARestoredNameIsReplacedNotFollowed) {
    const std::string target = Path("target.txt"), name = Path("r.tck");
    WriteBytes(target, {'k', 'e', 'e', 'p'});
    // Opening this name for writing would follow the link and overwrite target.txt, so the load
    // has to replace the link itself.
    fs::create_symlink(target, name);
    std::vector<char> bundle;
    PutRecord(bundle, 3, name, "new");
    WriteBytes(Path("b.TVAnalysis"), bundle);
    ASSERT_EQ(HVNTVRSaveLoad::LoadResults(Path("b.TVAnalysis").c_str()), S_OK);
    EXPECT_EQ(Bytes(target), (std::vector<char>{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(fs::is_symlink(name));
    EXPECT_EQ(Bytes(name), (std::vector<char>{'n', 'e', 'w'}));
}
