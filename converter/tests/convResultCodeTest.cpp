// Return codes of the converter and how it treats truncated, corrupt and hostile sources.

#include "convApi.h"
#include "convInterface.h"
#include "convTestFiles.h"
#include "convTestFolder.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace convtest;

namespace {

// Stands in for the disk: reports a fixed figure, or none.
class FixedSpaceApi : public convApi {
public:
    // An empty optional stands for a disk whose free space cannot be found out.
    explicit FixedSpaceApi(std::optional<std::uintmax_t> available) : m_available(available) {}
    // Holds the folder of the latest query. It is mutable because AvailableBytes is const.
    mutable std::filesystem::path asked;

protected:
    std::optional<std::uintmax_t> AvailableBytes(const std::filesystem::path& folder) const override {
        asked = folder;
        return m_available;
    }

private:
    std::optional<std::uintmax_t> m_available;
};

// One tebibyte, far above what the samples need, so that the space check does not decide the
// result.
constexpr std::uintmax_t kPlenty = std::uintmax_t(1) << 40;

// Writes little-endian. The shift works on the unsigned value, so -1 becomes FF FF FF FF. at()
// throws on a position outside the file, so a wrong mark cannot damage memory.
void PutInt(Bytes& b, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.at(at + i) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// The int of a tagged int written at a mark.
void PutTaggedInt(Bytes& b, std::size_t mark, std::int32_t v) {
    // The mark points at the 15-byte tag in front of the int.
    PutInt(b, mark + 15, v);
}

} // namespace

TEST(ResultCode, MissingSourceGivesOneAndNoTarget) {
    TempFolder folder;
    std::unique_ptr<convInterface> converter(convInterface::CreateInstance());
    EXPECT_EQ(converter->Convert((folder / "absent.tvx").c_str(), (folder / "new.tvx").c_str()),
              convResultSourceMissing);
    EXPECT_EQ(converter->Convert("", (folder / "new.tvx").c_str()), convResultSourceMissing);
    // A null or empty path counts as a missing source, just like a name that does not exist.
    EXPECT_EQ(converter->Convert(nullptr, (folder / "new.tvx").c_str()), convResultSourceMissing);
    EXPECT_FALSE(std::filesystem::exists(folder / "new.tvx"));
}

TEST(ResultCode, SourceThatIsAFolderGivesThree) {
    TempFolder folder;
    // The path exists, so the code must differ from the one for a missing source.
    std::filesystem::create_directory(folder / "folder.tvx");
    FixedSpaceApi converter(kPlenty);
    EXPECT_EQ(converter.Convert((folder / "folder.tvx").c_str(), (folder / "new.tvx").c_str()),
              convResultSourceUnreadable);
    EXPECT_FALSE(std::filesystem::exists(folder / "new.tvx"));
}

TEST(ResultCode, SourceWithoutReadPermissionGivesThree) {
    TempFolder folder;
    WriteFile(folder / "locked.tvx", Write20(ThicknessCheckerModel()));
    ::chmod((folder / "locked.tvx").c_str(), 0);
    auto convert = [&] {
        FixedSpaceApi converter(kPlenty);
        return converter.Convert((folder / "locked.tvx").c_str(), (folder / "new.tvx").c_str());
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(convert(), convResultSourceUnreadable);
    } else {
        // Root reads any file: the conversion runs in a child that has given root up for an ordinary user.
        const uid_t nobody = 65534;
        // The child needs access to the folder after it has dropped root. Owning the file does not
        // help it to read, because mode 0 denies the owner as well.
        ASSERT_EQ(::chown(folder.Path().c_str(), nobody, nobody), 0);
        ASSERT_EQ(::chown((folder / "locked.tvx").c_str(), nobody, nobody), 0);
        // Root cannot be regained once given up, so the drop happens in a child and the other
        // tests keep their rights.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The order matters: groups and group id can be changed only while the process is
            // still root, so the user id goes last.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(100);
            // Confirms that the file really is locked for this user; otherwise the conversion
            // would prove nothing. The child leaves through _exit, which skips destructors and
            // exit handlers, so it neither removes the parent's folder nor carries on with the
            // test run.
            if (::access((folder / "locked.tvx").c_str(), R_OK) == 0) ::_exit(101);
            ::_exit(convert());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code to compare.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), convResultSourceUnreadable)
            << "100: could not drop root, 101: still reads";
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "new.tvx"));
}

TEST(ResultCode, TargetThatCannotBeOpenedGivesSeven) {
    TempFolder folder;
    WriteFile(folder / "old.tvx", Write20(ThicknessCheckerModel()));
    std::filesystem::create_directory(folder / "taken.tvx");
    FixedSpaceApi converter(kPlenty);
    // Three ways to fail at opening: a parent folder that does not exist, a folder in the target's
    // place and an empty name.
    EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), (folder / "no/such/folder/new.tvx").c_str()),
              convResultFileFailure);
    EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), (folder / "taken.tvx").c_str()),
              convResultFileFailure);
    EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), ""), convResultFileFailure);
    // Clean-up after a failure must not remove what stood at the target path before the run.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.tvx"));
}

TEST(ResultCode, DeviceAsTargetIsRefusedAndKept) {
    TempFolder folder;
    WriteFile(folder / "old.tvx", Write20(ThicknessCheckerModel()));
    FixedSpaceApi converter(kPlenty);
    EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), "/dev/null"), convResultFileFailure);
    // Run as root, a clean-up that deleted the target by name would remove the device node itself.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Runs in a child process: a file-size limit stands in for a full disk.
[[noreturn]] void ConvertUnderSizeLimit(const std::string& source, const std::string& target) {
    // By default this signal kills a process that exceeds the file-size limit. Ignored, it lets
    // the write fail with an error, which the converter then has to report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Bytes, as soft and hard limit. The thickness-checker target is larger: its first region
    // alone ends at 282 + 24 + 316 + 60 + 452 = 1134.
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    FixedSpaceApi converter(kPlenty);
    const int code = converter.Convert(source.c_str(), target.c_str());
    // Folds both conditions into the exit code, the one thing the parent process sees.
    std::_Exit(code == convResultFileFailure && !std::filesystem::exists(target) ? 0 : 1);
}

// A target that cannot be written to the end fails and leaves nothing behind.
TEST(ResultCode, FailedWriteGivesSevenAndNoTarget) {
    TempFolder folder;
    WriteFile(folder / "old.tvx", Write20(ThicknessCheckerModel()));
    // The statement runs in a child process, so neither the limit nor the ignored signal reaches
    // the other tests.
    EXPECT_EXIT(ConvertUnderSizeLimit(folder / "old.tvx", folder / "new.tvx"), ::testing::ExitedWithCode(0),
                "");
}

TEST(ResultCode, FreeSpaceMustCoverSourceSizePlusMargin) {
    TempFolder folder;
    const Bytes source = Write20(ThicknessCheckerModel());
    WriteFile(folder / "old.tvx", source);
    // The margin is 8 MiB, or 8388608 bytes. A source of 3000 bytes would need 8391608 free.
    const std::uintmax_t needed = source.size() + 0x800000;
    struct Case {
        std::uintmax_t available;
        int code;
    };
    // The limit is inclusive: exactly the needed amount is enough and one byte less is not.
    for (const Case& c :
         {Case{needed - 1, convResultNoSpace}, Case{needed, convResultOk}, Case{0, convResultNoSpace}}) {
        // The second case leaves a target behind. Without this removal the third would find it and
        // fail its existence check.
        std::filesystem::remove(folder / "new.tvx");
        FixedSpaceApi converter(c.available);
        EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), (folder / "new.tvx").c_str()), c.code)
            << c.available;
        EXPECT_EQ(std::filesystem::exists(folder / "new.tvx"), c.code == convResultOk);
        EXPECT_EQ(converter.asked, folder.Path()) << "asks the target's folder";
    }
}

TEST(ResultCode, UnknownFreeSpaceDoesNotStopTheConversion) {
    TempFolder folder;
    WriteFile(folder / "old.tvx", Write20(ThicknessCheckerModel()));
    // No figure is not the same as 0, which stops the conversion in the test above.
    FixedSpaceApi converter(std::nullopt);
    EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), (folder / "new.tvx").c_str()), convResultOk);
}

TEST(ResultCode, RealDiskIsAskedThroughTheFactoryObject) {
    TempFolder folder;
    WriteFile(folder / "old.tvx", Write20(SectionThicknessModel()));
    // Nothing is replaced here, so the temporary folder's disk needs enough free space for the
    // test to pass.
    std::unique_ptr<convInterface> converter(convInterface::CreateInstance());
    EXPECT_EQ(converter->Convert((folder / "old.tvx").c_str(), (folder / "new.tvx").c_str()), convResultOk);
}

TEST(ResultCode, TargetOverItsOwnSourceIsRefusedAndKeepsTheSource) {
    TempFolder folder;
    const Bytes source = Write20(ThicknessCheckerModel());
    WriteFile(folder / "old.tvx", source);
    FixedSpaceApi converter(kPlenty);
    EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), (folder / "old.tvx").c_str()),
              convResultFileFailure);
    // The folder must exist for the path through it to resolve. The path then differs as text but
    // leads to the same file, so comparing the two strings would not notice the clash.
    std::filesystem::create_directory(folder / "sub");
    EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), (folder / "sub/../old.tvx").c_str()),
              convResultFileFailure);
    // Opening the target for writing would have emptied the source, so the refusal has to come
    // before that.
    EXPECT_TRUE(ReadFile(folder / "old.tvx") == source);
}

TEST(ResultCode, ExistingTargetIsReplaced) {
    TempFolder folder;
    const Model model = Section2DModel();
    WriteFile(folder / "old.tvx", Write20(model));
    // Filled with a byte pattern and large, so that a tail left from the old file would break the
    // comparison.
    WriteFile(folder / "new.tvx", Bytes(100000, 0x77));
    FixedSpaceApi converter(kPlenty);
    EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), (folder / "new.tvx").c_str()), convResultOk);
    EXPECT_TRUE(ReadFile(folder / "new.tvx") == Expected21(model));
}

// Every proper prefix of a sound file is a truncated file: none may convert, none may leave a target.
TEST(TruncatedSource, EveryPrefixIsRejected) {
    TempFolder folder;
    FixedSpaceApi converter(kPlenty);
    for (const auto& [name, model] : SampleModels()) {
        const Bytes full = Write20(model, true);
        // Starts with the empty file and stops one byte short of the full one, so cuts inside the
        // closing bytes are covered too.
        for (std::size_t n = 0; n < full.size(); ++n) {
            WriteFile(folder / "old.tvx", Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
            // ASSERT ends the test at the first bad cut, as the same fault could otherwise be
            // reported for thousands of lengths.
            ASSERT_EQ(converter.Convert((folder / "old.tvx").c_str(), (folder / "new.tvx").c_str()),
                      convResultFileFailure)
                << name << " cut to " << n << " of " << full.size() << " bytes";
            ASSERT_FALSE(std::filesystem::exists(folder / "new.tvx")) << name << " cut to " << n;
        }
    }
}

namespace {

struct Corruption {
    const char* name;
    const char* model; // ThicknessChecker, Section2D or SectionThickness
    // Changes the file in place at positions taken from the marks. As a plain function pointer it
    // accepts lambdas without captures.
    void (*apply)(Bytes& file, const Marks& marks);
};

// Any other name gives the thickness-checker model.
Model ModelNamed(const std::string& name) {
    if (name == "Section2D") return Section2DModel();
    if (name == "SectionThickness") return SectionThicknessModel();
    return ThicknessCheckerModel();
}

// The payload offset is the first eight bytes of a 2.0 file, little-endian.
void PutOffset(Bytes& b, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Each entry damages one field of an otherwise sound file, so a rejection can be traced to that
// field. Counts are tried negative, slightly too large and huge. The huge ones also probe the
// arithmetic: 0x40000000 records of 4 bytes make 2^32, which is 0 in 32 bits and would pass a size
// check done in that width. Indices are tried at the count itself, the first invalid value: 4 for
// a body with four vertices. A new entry needs a unique name, a model that contains the field and
// a mark that Write20 sets for it.
const Corruption kCorruptions[] = {
    {"PayloadOffsetPastTheEnd", "ThicknessChecker",
     [](Bytes& b, const Marks&) { PutOffset(b, b.size() + 1); }},
    {"PayloadOffsetHuge", "ThicknessChecker", [](Bytes& b, const Marks&) { PutOffset(b, ~0ull); }},
    {"PayloadOffsetInsideHeader", "ThicknessChecker", [](Bytes& b, const Marks&) { PutOffset(b, 100); }},
    {"PayloadOffsetInsideRegions", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { PutOffset(b, m.at("region") + 10); }},
    {"PayloadOffsetInsidePlane", "Section2D",
     [](Bytes& b, const Marks& m) { PutOffset(b, m.at("general") + 264 + 20); }},
    {"UnknownAnalysisType", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { std::memcpy(&b[m.at("general")], "VoxelComparator", 16); }},
    {"EmptyAnalysisType", "Section2D", [](Bytes& b, const Marks& m) { b[m.at("general")] = 0; }},
    {"NegativeRegionCount", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { PutInt(b, m.at("regionList") + 52, -1); }},
    {"HugeRegionCount", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { PutInt(b, m.at("regionList") + 52, 0x7fffffff); }},
    {"RegionFacetCountPastPayload", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { PutInt(b, m.at("region") + 444, 1000); }},
    {"NegativePartCount", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("partCount"), -2); }},
    {"HugePartCount", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("partCount"), 0x7fffffff); }},
    {"ExtraPart", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("partCount"), 2); }},
    {"NegativeBodyCount", "Section2D",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("bodyCount"), -1); }},
    {"HugeFaceCount", "Section2D",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("faceCount"), 0x40000000); }},
    {"NegativeSectionFaceCount", "Section2D",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("sectionFaceCount"), -1); }},
    {"HugeVertexCount", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("vertexCount"), 0x7fffffff); }},
    {"NegativeFacetCount", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("facetCount"), -5); }},
    {"VertexIndexEqualToCount", "ThicknessChecker",
     [](Bytes& b, const Marks& m) { PutInt(b, m.at("facet") + 8, 4); }},
    {"NegativeVertexIndex", "Section2D", [](Bytes& b, const Marks& m) { PutInt(b, m.at("facet") + 12, -1); }},
    {"NegativeInnerLoopCount", "Section2D",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("innerLoopCount"), -1); }},
    {"HugeLoopRecordCount", "Section2D",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("loopRecordCount"), 0x7fffffff); }},
    {"NegativeLoopRecordCount", "SectionThickness",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("loopRecordCount"), -1); }},
    {"HugeSectionPointCount", "SectionThickness",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("sectionPointCount"), 0x10000000); }},
    {"SectionFacetCountPastTheEnd", "SectionThickness",
     [](Bytes& b, const Marks& m) { PutTaggedInt(b, m.at("sectionFacetCount"), 2); }},
    {"SectionFacetIndexEqualToPointCount", "SectionThickness",
     [](Bytes& b, const Marks& m) { PutInt(b, m.at("sectionFacet") + 4, 3); }},
};

// GoogleTest finds this by argument lookup and shows the name in failures; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const Corruption& c, std::ostream* os) {
    *os << c.name;
}

class CorruptSource : public ::testing::TestWithParam<Corruption> {};

} // namespace

TEST_P(CorruptSource, IsRejectedWithoutTarget) {
    TempFolder folder;
    Marks marks;
    // Must come before apply, since writing the file is what fills the marks. The flag keeps
    // garbage out, leaving the corruption as the single oddity.
    Bytes file = Write20(ModelNamed(GetParam().model), false, &marks);
    GetParam().apply(file, marks);
    WriteFile(folder / "old.tvx", file);
    FixedSpaceApi converter(kPlenty);
    EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), (folder / "new.tvx").c_str()),
              convResultFileFailure);
    EXPECT_FALSE(std::filesystem::exists(folder / "new.tvx"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptSource, ::testing::ValuesIn(kCorruptions),
                         [](const auto& p) { return std::string(p.param.name); });

// The vertex index checks must not refuse the last valid index.
TEST(CorruptSource, LastVertexIndexIsAccepted) {
    TempFolder folder;
    Model model = ThicknessCheckerModel();
    // The body has four vertices, so 3 is the last valid index. The VertexIndexEqualToCount case
    // writes 4 into the same slot and must fail; the two together pin down the limit.
    model.parts[0][0].faces[0].facets[0].v[2] = 3;
    WriteFile(folder / "old.tvx", Write20(model));
    FixedSpaceApi converter(kPlenty);
    EXPECT_EQ(converter.Convert((folder / "old.tvx").c_str(), (folder / "new.tvx").c_str()), convResultOk);
    EXPECT_TRUE(ReadFile(folder / "new.tvx") == Expected21(model));
}
