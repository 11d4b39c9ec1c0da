// One region: its defaults, extremes, status keys and its exchange-file record.
#include "tvCriticalTestPlate.h"
#include "tvRecordBytes.h"

#include "tckCriticalRegion.h"
#include "tckCriticalRegionList.h"

#include "hvpexImpExp.h"
#include "hvpexLibVertex.h"
#include "uiStringTable.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds small regions on the plate fixture's top face and checks them alone, without a search.
// Region() sets the values and runs the compute steps, so a test starts from known extremes; the
// record tests then pass such a region through SaveToRecord and LoadFromRecord and compare both
// sides. TopPosition() supplies the face index that a record is expected to hold.
class tvCriticalRegionTest : public tvCriticalPlate {
protected:
    // A region over the top face's first n facets, values 1, 2, 3, ...
    std::unique_ptr<tckCriticalRegion> Region(int n, const std::string& title = "Area.0") {
        auto r = std::make_unique<tckCriticalRegion>(title, nullptr, &m_host);
        hvpexLibFace* top = FaceById(1);
        // n must not exceed the face's facet count. For n = 3 the values are 1, 2 and 3, so the
        // minimum is 1 and the maximum 3.
        for (int i = 0; i < n; ++i) {
            top->GetFacet(i)->SetDisplayValue(1.0 + i);
            r->AddFacet(top->GetFacet(i));
        }
        r->ComputeArea();
        r->UpdateColorAndBuffers();
        r->ComputeMin();
        r->ComputeMax();
        return r;
    }
    // Index of the face with id 1 in the body's face list, or -1 if there is none. Records name a
    // face by this position, not by its id.
    int TopPosition() const {
        for (int i = 0; i < m_body->GetFaceCount(); ++i)
            if (m_body->GetFace(i)->Id() == 1) return i;
        return -1;
    }
};

} // namespace

TEST_F(tvCriticalRegionTest, AFreshRegionHasItsDefaults) {
    tckCriticalRegion r("Area.7", nullptr, &m_host);
    EXPECT_EQ(r.GetMin(), -1.0f);
    EXPECT_EQ(r.GetMax(), -1.0f);
    EXPECT_EQ(r.GetStatus(), "Not Inspected");
    EXPECT_EQ(r.GetComment(), "");
    EXPECT_EQ(r.GetArea(), 0.0);
    // The empty box is inverted, its lower corner above its upper one, so it encloses no point.
    const double box[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r.GetBox()[i], box[i]);
    const float red[4] = {1, 0, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.GetGlColor()[i], red[i]);
    // The drawing colour stays red until this call brings in the region's own colour, 128, 128,
    // 10.
    r.UpdateColorAndBuffers();
    EXPECT_FLOAT_EQ(r.GetGlColor()[0], 128 / 255.0f);
    EXPECT_FLOAT_EQ(r.GetGlColor()[1], 128 / 255.0f);
    EXPECT_FLOAT_EQ(r.GetGlColor()[2], 10 / 255.0f);
}

TEST_F(tvCriticalRegionTest, ExtremesSkipNegativeValuesAndTheFirstTieWins) {
    auto r = Region(4);
    hvpexLibFace* top = FaceById(1);
    // The values become -1 to -4. If negatives counted, the minimum would be -4; -1 here means no
    // value was found. Region() had left 1 and 4, so each compute call must start over instead of
    // keeping the old result.
    for (int i = 0; i < 4; ++i)
        top->GetFacet(i)->SetDisplayValue(-1.0 - i);
    r->ComputeMin();
    EXPECT_EQ(r->GetMin(), -1.0f);
    EXPECT_EQ(r->GetRepresentative(), nullptr);
    r->ComputeMax();
    EXPECT_EQ(r->GetMax(), -1.0f);
    // Facets 1 and 3 now tie at 2 while 0 and 2 stay negative, so the representative must be facet
    // 1, the earlier of the two.
    top->GetFacet(1)->SetDisplayValue(2.0);
    top->GetFacet(3)->SetDisplayValue(2.0);
    r->ComputeMin();
    EXPECT_EQ(r->GetRepresentative(), top->GetFacet(1));
    EXPECT_FLOAT_EQ(r->GetMin(), 2.0f);
}

TEST_F(tvCriticalRegionTest, StatusKeysMapToTheLocalTexts) {
    tckCriticalRegion r("Area.0", nullptr, &m_host);
    struct Case {
        const char* key;
        const char* text;
    };
    // An unknown key falls back to the "Not Inspected" text instead of being stored.
    const Case cases[] = {{"Relevant", "Relevant"},
                          {"Irrelevant", "Irrelevant"},
                          {"Not Inspected", "Not Inspected"},
                          {"Bogus", "Not Inspected"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        r.SetStatusByKey(c.key);
        EXPECT_EQ(r.GetStatus(), c.text);
        EXPECT_EQ(r.GetStatusKey(), c.text);
    }
    // SetStatus takes free text as it is, and a text that matches no key comes back unchanged as
    // its own key.
    r.SetStatus("Checked by hand");
    EXPECT_EQ(r.GetStatusKey(), "Checked by hand");
}

TEST_F(tvCriticalRegionTest, BlinkingAlternatesTheEmphasisColours) {
    auto r = Region(2);
    float first[4], second[4];
    r->GetEmphasisColor(first);
    EXPECT_FLOAT_EQ(first[0], r->GetGlColor()[0]);
    EXPECT_EQ(first[3], 1.0f);
    r->SetBlink(true);
    // While blinking, each call flips the phase, so two calls in a row give both colours. Red and
    // green are fixed at 0.8 and 0.2 in the first; blue swaps between 0.8 and 0.2, and either may
    // come first.
    r->GetEmphasisColor(first);
    r->GetEmphasisColor(second);
    EXPECT_FLOAT_EQ(first[0], 0.8f);
    EXPECT_FLOAT_EQ(first[1], 0.2f);
    EXPECT_NE(first[2], second[2]);
    EXPECT_TRUE((first[2] == 0.8f && second[2] == 0.2f) || (first[2] == 0.2f && second[2] == 0.8f));
}

TEST_F(tvCriticalRegionTest, RecordRoundTripResolvesByLibraryPosition) {
    auto r = Region(5, "Area.3");
    r->SetStatusByKey("Irrelevant");
    r->SetComment("thin rib");
    r->SetColor(0x00123456);
    hvpexImpExpRegion record;
    tvRegionLocator locator(&m_library);
    r->SaveToRecord(record, locator);
    EXPECT_STREQ(record.title, "Area.3");
    EXPECT_STREQ(record.status, "Irrelevant");
    EXPECT_EQ(record.bodyId, 0);
    // The face is stored by position in the body, but the facet on the next line by its id.
    EXPECT_EQ(record.faceId, TopPosition());
    EXPECT_EQ(record.element, r->GetRepresentative()->Id());
    EXPECT_EQ(record.facetCount, 5);
    EXPECT_FLOAT_EQ(record.minValue, 1.0f);
    EXPECT_FLOAT_EQ(record.maxValue, 5.0f);

    tckCriticalRegion back(record.title, nullptr, &m_host);
    ASSERT_TRUE(back.LoadFromRecord(record));
    EXPECT_EQ(back.Facets(), r->Facets());
    EXPECT_EQ(back.GetRepresentative(), r->GetRepresentative());
    EXPECT_EQ(back.GetStatus(), "Irrelevant");
    EXPECT_EQ(back.GetComment(), "thin rib");
    EXPECT_EQ(back.GetColor(), 0x00123456u);
    EXPECT_DOUBLE_EQ(back.GetArea(), r->GetArea());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back.GetBox()[i], r->GetBox()[i]);
    // 5 facets with 3 corners of 3 coordinates each give 45 numbers.
    EXPECT_EQ(back.Vertices().size(), 45u);
}

TEST_F(tvCriticalRegionTest, LongTextsAreCutWithinTheirFields) {
    auto r = Region(1, std::string(80, 't'));
    r->SetStatus(std::string(30, 's'));
    r->SetComment(std::string(400, 'c'));
    hvpexImpExpRegion record;
    // Filling the title with x proves that saving writes the terminator itself: without one, the
    // text read back would run on past the 59 letters.
    std::memset(record.title, 'x', sizeof record.title);
    tvRegionLocator locator(&m_library);
    r->SaveToRecord(record, locator);
    // Each text keeps one character less than its field, leaving room for the terminator: 59 of
    // 60, 14 of 15 and 260 of 261.
    EXPECT_EQ(std::string(record.title), std::string(59, 't'));
    EXPECT_EQ(std::string(record.status), std::string(14, 's'));
    EXPECT_EQ(std::string(record.comment), std::string(260, 'c'));
}

TEST_F(tvCriticalRegionTest, UnresolvedReferencesAreDropped) {
    auto r = Region(3);
    hvpexImpExpRegion record;
    tvRegionLocator locator(&m_library);
    r->SaveToRecord(record, locator);
    // References naming another body, a face past the end, a facet id nobody has, and a negative face.
    const int32_t bad[][3] = {{5, 0, 0}, {0, 99, 0}, {0, TopPosition(), 123456}, {0, -1, 0}};
    for (const auto& b : bad) {
        auto* ref = new hvpexImpExpRegionFacet;
        ref->bodyId = b[0];
        ref->faceId = b[1];
        ref->element = b[2];
        record.AddFacet(ref);
    }
    // An unterminated comment is read within its field.
    std::memset(record.comment, 'c', sizeof record.comment);
    tckCriticalRegion back("Area.0", nullptr, &m_host);
    // The four bad references follow three good ones. They are skipped one by one, and loading
    // still succeeds with the good facets in their order.
    ASSERT_TRUE(back.LoadFromRecord(record));
    EXPECT_EQ(back.Facets(), r->Facets());
    // With no terminator the whole field of 261 characters is taken, one more than saving would
    // ever fill.
    EXPECT_EQ(back.GetComment().size(), 261u);

    // The record's own body, face and element must resolve as well. Here the load fails although
    // the three good facet references are still in the list.
    for (const auto& b : bad) {
        // The trace number joins body and face: body 5, face 0 shows as 5000, and body 0, face 99
        // as 99.
        SCOPED_TRACE(b[0] * 1000 + b[1]);
        record.bodyId = b[0];
        record.faceId = b[1];
        record.element = b[2];
        tckCriticalRegion lost("Area.0", nullptr, &m_host);
        EXPECT_FALSE(lost.LoadFromRecord(record));
    }
}

TEST_F(tvCriticalRegionTest, TheExchangeFileHoldsThe456ByteRecordAtItsOffsets) {
    auto r = Region(3, "Area.12");
    r->SetComment("see drawing");
    hvpexImpExpData data;
    std::strcpy(data.version, "2.4");
    std::strcpy(data.main.analysisType, "ThicknessChecker");
    auto* record = new hvpexImpExpRegion;
    tvRegionLocator locator(&m_library);
    r->SaveToRecord(*record, locator);
    data.tck->regions->AddRegion(record);
    // The process id in the name keeps test runs going on at the same time from sharing one file.
    const auto path =
        std::filesystem::temp_directory_path() / ("tvcritical-" + std::to_string(::getpid()) + ".tvx");
    ASSERT_EQ(hvpexWriteExchangeFile(path.c_str(), &data, m_library.GetImpl()), 1);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string all(bytes.begin(), bytes.end());
    // The title is the record's first field, so its place in the file is the base for the offsets
    // below. This needs a title that occurs nowhere earlier in the file.
    const size_t at = all.find("Area.12");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(I32(bytes, at - 4), 456); // the record's length word
    EXPECT_EQ(I32(bytes, at + 60), r->GetRepresentative()->Id());
    EXPECT_EQ(I32(bytes, at + 64), TopPosition());
    EXPECT_EQ(I32(bytes, at + 68), 0);
    EXPECT_FLOAT_EQ(F32(bytes, at + 72), 1.0f);
    // The explicit length 14 keeps the terminator in the comparison: 13 letters and a zero byte.
    EXPECT_EQ(all.substr(at + 76, 14), std::string("Not Inspected\0", 14));
    EXPECT_EQ(all.substr(at + 91, 11), "see drawing");
    EXPECT_DOUBLE_EQ(F64(bytes, at + 352), r->GetBox()[0]);
    EXPECT_DOUBLE_EQ(F64(bytes, at + 432), r->GetArea());
    // The colour is packed with red in the lowest byte: 0x80, 0x80, 0x0A are 128, 128, 10.
    EXPECT_EQ(I32(bytes, at + 440), 0x000A8080);
    EXPECT_EQ(I32(bytes, at + 444), 3);
    EXPECT_FLOAT_EQ(F32(bytes, at + 448), 3.0f);

    hvpexLibrary fresh;
    hvpexImpExpData read;
    ASSERT_EQ(hvpexReadExchangeFile(path.c_str(), &read, fresh.GetImpl()), 1);
    std::filesystem::remove(path);
    ASSERT_EQ(read.tck->regions->regions.GetCount(), 1);
    auto* got = static_cast<hvpexImpExpRegion*>(read.tck->regions->regions.GetAt(0)->element);
    tvTestRegionHost host;
    // References resolve through the host's library, so the host must point at the one just read,
    // not at the fixture's.
    host.library = &fresh;
    tckCriticalRegion back(got->title, nullptr, &host);
    ASSERT_TRUE(back.LoadFromRecord(*got));
    ASSERT_EQ(back.GetFacetCount(), 3);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            // The facets read back are new objects in another library, so corners are compared by
            // position, within a tolerance, and not by pointer.
            hvpexVec3 d =
                back.Facets()[i]->GetVertex(k)->Position() - r->Facets()[i]->GetVertex(k)->Position();
            EXPECT_LT(d.Length(), 1e-6);
        }
}
