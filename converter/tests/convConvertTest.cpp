// Conversions of whole files against bytes written independently from the 2.1 layout.

#include "convInterface.h"
#include "convTestFiles.h"
#include "convTestFolder.h"

#include <bit>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

using namespace convtest;

namespace {

// Writes sample models as 2.0 files, converts them and checks the result, either whole against
// bytes built from the same model or field by field at computed offsets. Convert is the common
// path: it stores the source as old.tvx in the test's own folder, expects the code for success and
// returns the bytes of new.tvx. The offsets add up the blocks in file order, where a block is a
// four-byte length followed by its content, so a change in one block's size moves the offsets
// behind it.
Bytes Convert(const TempFolder& folder, const Bytes& source) {
    WriteFile(folder / "old.tvx", source);
    std::unique_ptr<convInterface> converter(convInterface::CreateInstance());
    EXPECT_NE(converter, nullptr);
    EXPECT_EQ(converter->Convert((folder / "old.tvx").c_str(), (folder / "new.tvx").c_str()), convResultOk);
    return ReadFile(folder / "new.tvx");
}

// Builds the value from little-endian bytes, whatever the host's order: F8 00 00 00 gives 248.
// at() throws when the output is too short, which fails the test instead of reading past the end.
std::int32_t IntAt(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(b.at(at + i)) << (8 * i);
    return static_cast<std::int32_t>(v);
}

double DoubleAt(const Bytes& b, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= std::uint64_t(b.at(at + i)) << (8 * i);
    return std::bit_cast<double>(v);
}

// The range must lie inside the file, since at() throws beyond it. A count of 0 gives true.
bool AllZero(const Bytes& b, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (b.at(i) != 0) return false;
    return true;
}

// First byte of the first mismatch, for readable failures.
std::string FirstDifference(const Bytes& got, const Bytes& want) {
    const std::size_t n = std::min(got.size(), want.size());
    for (std::size_t i = 0; i < n; ++i)
        if (got[i] != want[i]) return "first difference at byte " + std::to_string(i);
    // Reached when the common part is equal, so one file is a prefix of the other.
    if (got.size() != want.size())
        return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
    return "equal";
}

// Fixed offsets of a 2.1 file with a thickness-checker record (no regions) or a section record.
constexpr std::size_t kMain = 34;            // behind version, begin tag and the length 248
// Points at the length itself, not at the content, so the first content byte is at kToolBlock + 4.
constexpr std::size_t kToolBlock = 34 + 248; // first length of the tool block

class GoldenConversion : public ::testing::TestWithParam<std::pair<std::string, Model>> {};

} // namespace

TEST_P(GoldenConversion, GivesTheExpectedBytes) {
    TempFolder folder;
    const Model& model = GetParam().second;
    const Bytes want = Expected21(model);
    const Bytes got = Convert(folder, Write20(model));
    // Compared as a bool so that a failure prints the first differing byte and not two whole
    // files.
    EXPECT_TRUE(got == want) << FirstDifference(got, want);
}

// Unused source bytes and text tails hold garbage: none of it may reach the output.
TEST_P(GoldenConversion, IgnoresWhatTheSourceLeavesUnused) {
    TempFolder folder;
    const Model& model = GetParam().second;
    const Bytes want = Expected21(model, true);
    const Bytes got = Convert(folder, Write20(model, true));
    EXPECT_TRUE(got == want) << FirstDifference(got, want);
}

// The sample names become test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Samples, GoldenConversion, ::testing::ValuesIn(SampleModels()),
                         [](const auto& p) { return p.param.first; });

TEST(Conversion, WritesVersionAndSwapsStepAndSag) {
    TempFolder folder;
    const Model model = ThicknessCheckerModel();
    const Bytes out = Convert(folder, Write20(model));
    // Three characters and twelve zeros: the padding of the 15-byte field is checked too.
    EXPECT_EQ(std::memcmp(out.data(), "2.1\0\0\0\0\0\0\0\0\0\0\0\0", 15), 0);
    EXPECT_EQ(std::memcmp(out.data() + 15, "START TVX", 10), 0);
    EXPECT_EQ(IntAt(out, 30), 248);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + kMain)), "ThicknessChecker");
    // The two values differ, so a conversion that kept the 2.0 order would fail here.
    EXPECT_EQ(DoubleAt(out, kMain + 192), 2.5);   // step
    EXPECT_EQ(DoubleAt(out, kMain + 200), 0.125); // sag
    EXPECT_EQ(DoubleAt(out, kMain + 208), 0.75);  // resolution
    EXPECT_EQ(out[kMain + 216], 1);
    EXPECT_EQ(out[kMain + 217], 1); // critical-region mode from 2.0 offset 256
    EXPECT_TRUE(AllZero(out, kMain + 218, 6));
    EXPECT_EQ(DoubleAt(out, kMain + 240), 30.125);
}

TEST(Conversion, FacetGetsContactDistanceAndCentroid) {
    TempFolder folder;
    Model model = ThicknessCheckerModel();
    // Regions would add blocks of their own and move the payload offset computed below.
    model.regions.clear();
    model.parts = {{Body{}}};
    Body& body = model.parts[0][0];
    // No facet uses the fourth vertex. It must be kept in the output but must not pull the
    // centroid, which is the mean of the first three: (0+3+0)/3 = 1, (0+0+6)/3 = 2, 0.
    body.vertices = {{0, 0, 0}, {3, 0, 0}, {0, 6, 0}, {9, 9, 9}};
    Face face;
    face.facets = {{{0, 1, 2}, 1.5, -1, -1}};
    body.faces = {face};
    const Bytes out = Convert(folder, Write20(model, true));

    // Tool block 20 + 312 + 56 with their lengths, size table 4 + 48, part and body counts.
    const std::size_t payload = kToolBlock + (4 + 20) + (4 + 312) + (4 + 56) + (4 + 48);
    EXPECT_EQ(IntAt(out, payload - 52), 48);
    // Skips the table's length and nine four-byte entries to reach the tenth of twelve.
    EXPECT_EQ(IntAt(out, payload - 52 + 4 + 9 * 4), 64); // facet record size
    // The part count and the body count take four bytes each.
    const std::size_t bodyRecord = payload + 8;
    EXPECT_EQ(IntAt(out, bodyRecord + 0), 1);
    EXPECT_EQ(IntAt(out, bodyRecord + 4), 0);
    EXPECT_EQ(IntAt(out, bodyRecord + 8), 4);
    EXPECT_TRUE(AllZero(out, bodyRecord + 64, 32)) << "no section face, no plane";
    // Behind the 96-byte body record come four vertices of three doubles and the facet count,
    // which the next check reads at facet - 4.
    const std::size_t facet = bodyRecord + 96 + 4 * 24 + 4;
    EXPECT_EQ(IntAt(out, facet - 4), 1);
    EXPECT_EQ(IntAt(out, facet + 8), 2);
    // Three four-byte indices end at 12; the gap up to the double at 16 must be zero.
    EXPECT_TRUE(AllZero(out, facet + 12, 4));
    EXPECT_EQ(DoubleAt(out, facet + 16), 1.5);
    EXPECT_EQ(IntAt(out, facet + 24), -1);
    EXPECT_EQ(DoubleAt(out, facet + 32), 1.5);
    EXPECT_DOUBLE_EQ(DoubleAt(out, facet + 40), 1.0);
    EXPECT_DOUBLE_EQ(DoubleAt(out, facet + 48), 2.0);
    EXPECT_DOUBLE_EQ(DoubleAt(out, facet + 56), 0.0);
    // The total size shows that nothing is missing or added behind the last field checked.
    EXPECT_EQ(out.size(), facet + 64 + 80 + 15);
}

TEST(Conversion, ThicknessCheckerRecordAndRegions) {
    TempFolder folder;
    Model model = ThicknessCheckerModel();
    const Bytes out = Convert(folder, Write20(model, true));
    EXPECT_EQ(IntAt(out, kToolBlock), 20);
    EXPECT_EQ(IntAt(out, kToolBlock + 4), 0);
    EXPECT_EQ(out[kToolBlock + 8], 1); // ignore option 7 means on
    EXPECT_EQ(std::memcmp(out.data() + kToolBlock + 9, "0.5\0\0\0\0\0\0\0\0\0\0\0\0", 15), 0);
    const std::size_t band = kToolBlock + 24;
    EXPECT_EQ(IntAt(out, band), 312);
    EXPECT_EQ(IntAt(out, band + 4), 0);
    EXPECT_EQ(out[band + 8], 0);
    EXPECT_EQ(out[band + 9], 1);
    // Together with the checks above this covers the whole 312-byte record, from band + 4 up to
    // band + 316.
    EXPECT_TRUE(AllZero(out, band + 10, 306));
    const std::size_t list = band + 316;
    EXPECT_EQ(IntAt(out, list), 56);
    // The region count is the last int of the 56-byte header.
    EXPECT_EQ(IntAt(out, list + 4 + 52), 2);
    EXPECT_EQ(IntAt(out, list + 60), 448);
    EXPECT_EQ(IntAt(out, list + 60 + 4 + 444), 2);
    // The first region takes 4 + 448 = 452 bytes, so the next length follows there.
    EXPECT_EQ(IntAt(out, list + 60 + 452), 12);
}

TEST(Conversion, RegionListWithoutRegionsIsTheHeaderAlone) {
    TempFolder folder;
    Model model = ThicknessCheckerModel();
    model.regions.clear();
    const Bytes out = Convert(folder, Write20(model));
    const std::size_t list = kToolBlock + 24 + 316;
    EXPECT_EQ(IntAt(out, list), 56);
    // An empty list still gets its header, with a count of 0.
    EXPECT_EQ(IntAt(out, list + 4 + 52), 0);
    EXPECT_EQ(IntAt(out, list + 60), 48) << "the size table follows the header";
}

TEST(Conversion, SectionRecordHasMethodPlaneBandAndNoRegionList) {
    TempFolder folder;
    const Model model = Section2DModel();
    const Bytes out = Convert(folder, Write20(model, true));
    EXPECT_EQ(IntAt(out, kToolBlock), 20);
    EXPECT_TRUE(AllZero(out, kToolBlock + 4, 20));
    EXPECT_EQ(IntAt(out, kToolBlock + 24), 44);
    EXPECT_EQ(std::memcmp(out.data() + kToolBlock + 28, model.plane.data(), 44), 0);
    EXPECT_EQ(IntAt(out, kToolBlock + 72), 312);
    EXPECT_EQ(out[kToolBlock + 76 + 5], 1);
    // The size table's length comes straight after the band record, which shows that no region
    // list was written.
    EXPECT_EQ(IntAt(out, kToolBlock + 76 + 312), 48);
}

TEST(Conversion, TextsAreCutToTheirFieldsAndTerminated) {
    TempFolder folder;
    Model model = Section2DModel();
    model.method = std::string(30, 'M');
    model.unit = "abcdefghijkl";
    const Bytes out = Convert(folder, Write20(model, true));
    // The field has 30 bytes, so 29 characters and the terminator fit.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + kMain + 30)), std::string(29, 'M'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + kMain + 180)), "abcdefghi");
    // Byte 189 is the terminator of the ten-byte unit field; 190 and 191 pad up to the double at
    // 192.
    EXPECT_TRUE(AllZero(out, kMain + 189, 3));
}

TEST(Conversion, SameSourceGivesSameBytes) {
    TempFolder folder;
    const Bytes source = Write20(SectionThicknessModel(), true);
    const Bytes first = Convert(folder, source);
    const Bytes second = Convert(folder, source);
    // Bytes left uninitialised in the output could differ between the two runs.
    EXPECT_TRUE(first == second);
}
