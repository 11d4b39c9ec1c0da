/*
 * Writes and reads the exchange file: a header of fixed-layout records, then a payload that the
 * library object writes and reads itself, then an end tag. Each header record goes through an
 * Encode/Decode pair that places its fields at fixed byte offsets, and hvpexFileOut and
 * hvpexFileIn carry the bytes with a length in front. The analysis type in the main record picks
 * the thickness or the section layout, so it has to be read before anything after it can be
 * understood. A reader first encodes the default element into its buffer, lets the stored bytes
 * overwrite the front, then decodes, so a shorter stored record keeps defaults for its missing
 * tail. Both streams remember their first failure and refuse further work, which lets callers
 * check once after a run of calls.
 */
#include "hvpexImpExp.h"

#include <cstring>
#include <sys/stat.h>
#include <utility>

#include "hvpexImpExpCodec.h"
#include "hvpexLibraryImpl.h"
#include "hvpexTextUtil.h"

using namespace hvpexCodec;

namespace {

// Each size is where the last field of its record ends, padding included. The main record's last
// double starts at 240, so it ends at 248. A new field belongs at the end with a larger size,
// because moving an offset would misread files already written.
constexpr size_t kMainSize = 248;
constexpr size_t kTckBlockSize = 20;
constexpr size_t kMethodBlockSize = 20;
constexpr size_t kPlaneSize = 44;
// The colours end at 248 + 15 * 4 = 308; the last four bytes are padding up to a multiple of 8.
constexpr size_t kColorBandSize = 312;
constexpr size_t kRegionListSize = 76;
constexpr size_t kRegionSize = 456;
constexpr size_t kRegionFacetSize = 16;
constexpr size_t kVersionSize = 15;
constexpr size_t kTagSize = 15;

// The list holds void pointers, so T must be the real element type for the right destructor to
// run. The walk moves the list's own cursor, and the nodes stay in place until RemoveAll, after
// the last element has been deleted.
template <class T> void DeleteEach(hvpexCursorList& list) {
    for (hvpexListNode* n = list.SeekHead(); n; n = list.Next())
        delete static_cast<T*>(n->element);
    list.RemoveAll();
}

// Moves the cursor to the tail first, because insertion happens at the cursor. Appending during a
// SeekHead/Next walk of the same list would therefore disturb that walk.
void Append(hvpexCursorList& list, void* element) {
    list.SeekTail();
    list.InsertAfterCursor(element);
}

} // namespace

// ---- records ----

void hvpexImpExpRegion::ClearFacets() {
    DeleteEach<hvpexImpExpRegionFacet>(facets);
}

// A null facet is ignored, which keeps nulls out of the list; WriteRegions dereferences each
// element it finds there.
void hvpexImpExpRegion::AddFacet(hvpexImpExpRegionFacet* facet) {
    if (facet) Append(facets, facet);
}

// These texts are also what a read falls back on when the stored list record ends before the
// field. A record of 57 bytes or fewer, for example, leaves planeStep at "10".
hvpexImpExpRegionList::hvpexImpExpRegionList() {
    std::strcpy(firstValue, "0.00");
    std::strcpy(minRegionSize, "0.00");
    std::strcpy(planeStep, "10");
}

// Deleting a region runs its destructor, which clears its facets, so the whole tree goes.
// regionCount keeps its value; the writer counts the list itself.
void hvpexImpExpRegionList::Clear() {
    DeleteEach<hvpexImpExpRegion>(regions);
}

void hvpexImpExpRegionList::AddRegion(hvpexImpExpRegion* region) {
    if (region) Append(regions, region);
}

// The region list is allocated here and freed in the destructor, so the pointer is set for the
// whole life of the record and the readers and writers use it directly.
hvpexImpExpTck::hvpexImpExpTck() : regions(new hvpexImpExpRegionList) {
    std::strcpy(threshold, "0");
}

hvpexImpExpTck::~hvpexImpExpTck() {
    delete regions;
}

hvpexImpExpSection::hvpexImpExpSection() : regions(new hvpexImpExpRegionList) {}

hvpexImpExpSection::~hvpexImpExpSection() {
    delete regions;
}

// Both layouts exist whatever the analysis type is; the type only decides which of the two is
// written or read.
hvpexImpExpData::hvpexImpExpData() : tck(new hvpexImpExpTck), section(new hvpexImpExpSection) {}

hvpexImpExpData::~hvpexImpExpData() {
    delete tck;
    delete section;
}

// Trades the tck and section pointers instead of copying region trees, so nothing is allocated and
// each object still owns exactly one of each.
void hvpexImpExpData::Swap(hvpexImpExpData& other) {
    std::swap(version, other.version);
    std::swap(main, other.main);
    std::swap(tck, other.tck);
    std::swap(section, other.section);
}

// ---- element encoding ----

void hvpexEncodeMain(const hvpexImpExpMain& m, uint8_t* b) {
    // Clearing first gives the gaps at 190-191 and 218-223 a fixed value, and also the part of
    // each text field behind its terminator, which PutText leaves alone.
    std::memset(b, 0, kMainSize);
    PutText(b, 0, 30, m.analysisType);
    PutText(b, 30, 30, m.method);
    PutText(b, 60, 30, m.modelVersion);
    PutText(b, 90, 30, m.cadSystem);
    PutText(b, 120, 60, m.modelName);
    PutText(b, 180, 10, m.lengthUnit);
    // The unit text ends at 190; the doubles start at 192 to stay on a multiple of 8.
    PutF64(b, 192, m.step);
    PutF64(b, 200, m.sag);
    PutF64(b, 208, m.resolution);
    b[216] = m.resolutionMode;
    b[217] = m.criticalRegionMode;
    PutF64(b, 224, m.info96);
    PutF64(b, 232, m.info104);
    PutF64(b, 240, m.info112);
}

// Mirrors hvpexEncodeMain offset for offset, so a change to one must be made in the other. The
// buffer must hold all 248 bytes.
void hvpexDecodeMain(const uint8_t* b, hvpexImpExpMain& m) {
    GetText(b, 0, 30, m.analysisType);
    GetText(b, 30, 30, m.method);
    GetText(b, 60, 30, m.modelVersion);
    GetText(b, 90, 30, m.cadSystem);
    GetText(b, 120, 60, m.modelName);
    GetText(b, 180, 10, m.lengthUnit);
    m.step = GetF64(b, 192);
    m.sag = GetF64(b, 200);
    m.resolution = GetF64(b, 208);
    m.resolutionMode = b[216];
    m.criticalRegionMode = b[217];
    m.info96 = GetF64(b, 224);
    m.info104 = GetF64(b, 232);
    m.info112 = GetF64(b, 240);
}

namespace {

void EncodeTckBlock(const hvpexImpExpTck& t, uint8_t* b) {
    std::memset(b, 0, kTckBlockSize);
    PutI32(b, 0, t.method);
    b[4] = t.ignoreEdges;
    // The text starts directly after the flag byte: 5 + 15 = 20, the block's full size.
    PutText(b, 5, 15, t.threshold);
}

void DecodeTckBlock(const uint8_t* b, hvpexImpExpTck& t) {
    t.method = GetI32(b, 0);
    t.ignoreEdges = b[4];
    GetText(b, 5, 15, t.threshold);
}

// Only the first four bytes carry a value; the other 16 are written as zero.
void EncodeMethodBlock(const hvpexImpExpSection& s, uint8_t* b) {
    std::memset(b, 0, kMethodBlockSize);
    PutI32(b, 0, s.method);
}

void DecodeMethodBlock(const uint8_t* b, hvpexImpExpSection& s) {
    s.method = GetI32(b, 0);
}

void EncodePlane(const hvpexImpExpPlane& p, uint8_t* b) {
    std::memset(b, 0, kPlaneSize);
    PutI32(b, 0, p.kind);
    // The three points lie one after another, 12 bytes each: point1 at 4, point2 at 16, point3 at
    // 28. For i = 2 the last float goes to 36, just ahead of the resolution at 40.
    for (int i = 0; i < 3; ++i) {
        PutF32(b, 4 + 4 * i, p.point1[i]);
        PutF32(b, 16 + 4 * i, p.point2[i]);
        PutF32(b, 28 + 4 * i, p.point3[i]);
    }
    PutI32(b, 40, p.resolution);
}

void DecodePlane(const uint8_t* b, hvpexImpExpPlane& p) {
    p.kind = GetI32(b, 0);
    for (int i = 0; i < 3; ++i) {
        p.point1[i] = GetF32(b, 4 + 4 * i);
        p.point2[i] = GetF32(b, 16 + 4 * i);
        p.point3[i] = GetF32(b, 28 + 4 * i);
    }
    p.resolution = GetI32(b, 40);
}

void EncodeColorBand(const hvpexImpExpColorBand& c, uint8_t* b) {
    std::memset(b, 0, kColorBandSize);
    PutI32(b, 0, c.bandCount);
    b[4] = c.showOutside;
    b[5] = c.discrete;
    // Three separate arrays of 15, not 15 triples: bounds fill 8-127, shares 128-247 and colours
    // 248-307. The full 15 slots are stored whatever bandCount says, which keeps the record size
    // constant.
    for (int i = 0; i < 15; ++i) {
        PutF64(b, 8 + 8 * i, c.bounds[i]);
        PutF64(b, 128 + 8 * i, c.areaShares[i]);
        PutI32(b, 248 + 4 * i, c.colors[i]);
    }
}

void DecodeColorBand(const uint8_t* b, hvpexImpExpColorBand& c) {
    c.bandCount = GetI32(b, 0);
    c.showOutside = b[4];
    c.discrete = b[5];
    for (int i = 0; i < 15; ++i) {
        c.bounds[i] = GetF64(b, 8 + 8 * i);
        c.areaShares[i] = GetF64(b, 128 + 8 * i);
        c.colors[i] = GetI32(b, 248 + 4 * i);
    }
}

// The count is passed in because the two callers need different ones: the writer gives the real
// length of the list, the reader the current regionCount as the default.
void EncodeRegionList(const hvpexImpExpRegionList& r, int32_t count, uint8_t* b) {
    std::memset(b, 0, kRegionListSize);
    PutText(b, 0, 15, r.firstValue);
    PutText(b, 15, 15, r.secondValue);
    PutText(b, 30, 18, r.minRegionSize);
    PutI32(b, 48, r.rangeMode);
    PutI32(b, 52, count);
    b[56] = r.multiplePlanes;
    PutText(b, 57, 15, r.planeStep);
    PutI32(b, 72, r.planeCounter);
}

void DecodeRegionList(const uint8_t* b, hvpexImpExpRegionList& r) {
    GetText(b, 0, 15, r.firstValue);
    GetText(b, 15, 15, r.secondValue);
    GetText(b, 30, 18, r.minRegionSize);
    r.rangeMode = GetI32(b, 48);
    r.regionCount = GetI32(b, 52);
    r.multiplePlanes = b[56];
    GetText(b, 57, 15, r.planeStep);
    r.planeCounter = GetI32(b, 72);
}

// The count parameter replaces r.facetCount, so the writer can store the number of facets really
// held.
void EncodeRegion(const hvpexImpExpRegion& r, int32_t count, uint8_t* b) {
    std::memset(b, 0, kRegionSize);
    PutText(b, 0, 60, r.title);
    PutI32(b, 60, r.element);
    PutI32(b, 64, r.faceId);
    PutI32(b, 68, r.bodyId);
    PutF32(b, 72, r.minValue);
    PutText(b, 76, 15, r.status);
    // The comment field ends at 91 + 261 = 352, exactly where the box begins, so its width cannot
    // grow without moving what follows.
    PutText(b, 91, 261, r.comment);
    for (int i = 0; i < 6; ++i)
        PutF64(b, 352 + 8 * i, r.box[i]);
    for (int i = 0; i < 3; ++i)
        PutF64(b, 400 + 8 * i, r.cameraCentre[i]);
    PutF64(b, 424, r.cameraRadius);
    PutF64(b, 432, r.area);
    PutI32(b, 440, r.color);
    PutI32(b, 444, count);
    // The maximum sits near the end of the record, far from the minimum at 72; the two must not be
    // taken for neighbours.
    PutF32(b, 448, r.maxValue);
    PutI32(b, 452, r.loopIndex);
}

void DecodeRegion(const uint8_t* b, hvpexImpExpRegion& r) {
    GetText(b, 0, 60, r.title);
    r.element = GetI32(b, 60);
    r.faceId = GetI32(b, 64);
    r.bodyId = GetI32(b, 68);
    r.minValue = GetF32(b, 72);
    GetText(b, 76, 15, r.status);
    GetText(b, 91, 261, r.comment);
    for (int i = 0; i < 6; ++i)
        r.box[i] = GetF64(b, 352 + 8 * i);
    for (int i = 0; i < 3; ++i)
        r.cameraCentre[i] = GetF64(b, 400 + 8 * i);
    r.cameraRadius = GetF64(b, 424);
    r.area = GetF64(b, 432);
    r.color = GetI32(b, 440);
    r.facetCount = GetI32(b, 444);
    r.maxValue = GetF32(b, 448);
    r.loopIndex = GetI32(b, 452);
}

// Four integers fill all 16 bytes, so no clearing is needed beforehand.
void EncodeRegionFacet(const hvpexImpExpRegionFacet& f, uint8_t* b) {
    PutI32(b, 0, f.element);
    PutI32(b, 4, f.faceId);
    PutI32(b, 8, f.bodyId);
    PutI32(b, 12, f.loopIndex);
}

void DecodeRegionFacet(const uint8_t* b, hvpexImpExpRegionFacet& f) {
    f.element = GetI32(b, 0);
    f.faceId = GetI32(b, 4);
    f.bodyId = GetI32(b, 8);
    f.loopIndex = GetI32(b, 12);
}

// An exact, case-sensitive match. A type with any other spelling, the empty text included, selects
// the section layout of the header.
bool IsThicknessChecker(const hvpexImpExpData& data) {
    return std::strcmp(data.main.analysisType, "ThicknessChecker") == 0;
}

// ---- writing ----

void WriteRegions(hvpexFileOut& out, hvpexImpExpRegionList& list) {
    // The counts written are those of the lists: a count field that disagrees with its list would make the
    // file unreadable.
    uint8_t header[kRegionListSize];
    EncodeRegionList(list, list.regions.GetCount(), header);
    out.Record(header, sizeof header);
    // Each region is followed at once by its own facets, the order ReadRegions expects. A region
    // with two facets takes 4 + 456 + 2 * (4 + 16) = 500 bytes, length prefixes included.
    for (hvpexListNode* n = list.regions.SeekHead(); n; n = list.regions.Next()) {
        hvpexImpExpRegion* region = static_cast<hvpexImpExpRegion*>(n->element);
        uint8_t rb[kRegionSize];
        EncodeRegion(*region, region->facets.GetCount(), rb);
        out.Record(rb, sizeof rb);
        hvpexCursorList& facets = region->facets;
        for (int i = 0; i < facets.GetCount(); ++i) {
            uint8_t fb[kRegionFacetSize];
            EncodeRegionFacet(*static_cast<hvpexImpExpRegionFacet*>(facets.GetAt(i)->element), fb);
            out.Record(fb, sizeof fb);
        }
    }
}

void WriteHeader(hvpexFileOut& out, hvpexImpExpData& data) {
    // Works on a copy so that the forced terminator does not alter the caller's version field.
    char version[kVersionSize] = {};
    std::memcpy(version, data.version, kVersionSize);
    version[kVersionSize - 1] = '\0';
    out.Bytes(version, kVersionSize);
    // The array initializer fills the rest of the 15 bytes with zeros. Version and tag are written
    // without a length prefix, unlike the records after them, so their sizes are part of the
    // format.
    char tag[kTagSize] = "START TVX";
    out.Bytes(tag, kTagSize);
    uint8_t main[kMainSize];
    hvpexEncodeMain(data.main, main);
    out.Record(main, sizeof main);
    if (IsThicknessChecker(data)) {
        uint8_t block[kTckBlockSize], band[kColorBandSize];
        EncodeTckBlock(*data.tck, block);
        EncodeColorBand(data.tck->colorBand, band);
        out.Record(block, sizeof block);
        out.Record(band, sizeof band);
        WriteRegions(out, *data.tck->regions);
    } else {
        uint8_t method[kMethodBlockSize], plane[kPlaneSize], band[kColorBandSize];
        EncodeMethodBlock(*data.section, method);
        EncodePlane(data.section->plane, plane);
        EncodeColorBand(data.section->colorBand, band);
        out.Record(method, sizeof method);
        out.Record(plane, sizeof plane);
        out.Record(band, sizeof band);
        WriteRegions(out, *data.section->regions);
    }
}

// ---- reading ----

int ReadRegions(hvpexFileIn& in, hvpexImpExpRegionList& list) {
    uint8_t header[kRegionListSize];
    // Puts the list's current values into the buffer first; Prefixed overwrites only as many bytes
    // as the file stores.
    EncodeRegionList(list, list.regionCount, header);
    if (!in.Prefixed(header, sizeof header)) return 0;
    DecodeRegionList(header, list);
    // Every region costs at least its length prefix.
    if (!in.CanHold(list.regionCount, 4)) return 0;
    for (int i = 0; i < list.regionCount; ++i) {
        hvpexImpExpRegion* region = new hvpexImpExpRegion;
        // The region joins the list before it is read, so on an early return the list already owns
        // it and frees it with the header.
        list.AddRegion(region);
        uint8_t rb[kRegionSize];
        // A stored record of 448 bytes, for example, ends before maxValue and loopIndex, which
        // then keep their defaults. The count of 0 likewise means no facets when the record stops
        // before 444.
        EncodeRegion(*region, 0, rb);
        if (!in.Prefixed(rb, sizeof rb)) return 0;
        DecodeRegion(rb, *region);
        // Turns down a negative or impossible count before the loop allocates anything for it.
        if (!in.CanHold(region->facetCount, 4)) return 0;
        for (int k = 0; k < region->facetCount; ++k) {
            hvpexImpExpRegionFacet* facet = new hvpexImpExpRegionFacet;
            region->AddFacet(facet);
            uint8_t fb[kRegionFacetSize];
            EncodeRegionFacet(*facet, fb);
            if (!in.Prefixed(fb, sizeof fb)) return 0;
            DecodeRegionFacet(fb, *facet);
        }
    }
    return 1;
}

int ReadMainRecord(hvpexFileIn& in, hvpexImpExpData& data) {
    uint8_t skip[kTagSize];
    // Read straight into the field, whose size equals the stored 15 bytes; the next line makes
    // sure it is terminated before anything compares it as text.
    if (!in.Record(kVersionSize, reinterpret_cast<uint8_t*>(data.version), kVersionSize)) return 0;
    data.version[kVersionSize - 1] = '\0';
    // Consumes the tag so that the stream stands at the length prefix of the main record.
    if (!in.Record(kTagSize, skip, sizeof skip)) return 0;
    uint8_t main[kMainSize];
    hvpexEncodeMain(data.main, main);
    if (!in.Prefixed(main, sizeof main)) return 0;
    hvpexDecodeMain(main, data.main);
    return 1;
}

int ReadHeader(hvpexFileIn& in, hvpexImpExpData& data) {
    if (!ReadMainRecord(in, data)) return 0;
    if (IsThicknessChecker(data)) {
        uint8_t block[kTckBlockSize], band[kColorBandSize];
        EncodeTckBlock(*data.tck, block);
        EncodeColorBand(data.tck->colorBand, band);
        // Decoding waits until both records have arrived, in the order in which WriteHeader stores
        // them.
        if (!in.Prefixed(block, sizeof block) || !in.Prefixed(band, sizeof band)) return 0;
        DecodeTckBlock(block, *data.tck);
        DecodeColorBand(band, data.tck->colorBand);
        return ReadRegions(in, *data.tck->regions);
    }
    uint8_t method[kMethodBlockSize], plane[kPlaneSize], band[kColorBandSize];
    EncodeMethodBlock(*data.section, method);
    EncodePlane(data.section->plane, plane);
    EncodeColorBand(data.section->colorBand, band);
    if (!in.Prefixed(method, sizeof method) || !in.Prefixed(plane, sizeof plane) ||
        !in.Prefixed(band, sizeof band))
        return 0;
    DecodeMethodBlock(method, *data.section);
    DecodePlane(plane, data.section->plane);
    DecodeColorBand(band, data.section->colorBand);
    // The test sits in the section branch only: a thickness file of the same version still has its
    // region list read. Without this return, the bytes of the payload would be taken for a region
    // list.
    if (std::strcmp(data.version, "2.1") == 0) return 1; // such section records carry no region list
    return ReadRegions(in, *data.section->regions);
}

// Returns -1 for a pipe, a device or a failed query. hvpexReadExchangeStream turns a negative size
// down, and hvpexFileIn fails its first read with it, since more bytes are asked for than are
// left.
long long FileSize(FILE* file) {
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

} // namespace

// ---- streams ----

void hvpexFileOut::Bytes(const void* data, size_t n) {
    // After the first failure later calls do nothing, so Ok() at the end answers for all of them.
    if (!m_file || m_failed) return;
    if (n && std::fwrite(data, 1, n, m_file) != n) m_failed = true;
}

void hvpexFileOut::Int(int32_t v) {
    uint8_t b[4];
    PutI32(b, 0, v);
    Bytes(b, 4);
}

// The length goes in front so that a reader with a larger or smaller element can still find the
// next record. A 16-byte record takes 20 bytes in the file.
void hvpexFileOut::Record(const uint8_t* bytes, size_t n) {
    Int(static_cast<int32_t>(n));
    Bytes(bytes, n);
}

void hvpexFileOut::Record(const std::vector<uint8_t>& bytes) {
    Record(bytes.data(), bytes.size());
}

int hvpexFileIn::Record(int64_t n, uint8_t* element, size_t elementSize) {
    if (m_failed) return 0;
    // Checked against the bytes left before reading, so a bad length fails here and m_left never
    // goes below zero through a read.
    if (n < 0 || n > m_left) {
        m_failed = true;
        return 0;
    }
    // Takes the smaller of the two sizes. With n = 20 and a 16-byte element, 16 bytes are read and
    // 4 skipped; with n = 12, the element's last 4 bytes keep what the caller put there.
    size_t take = static_cast<size_t>(n) < elementSize ? static_cast<size_t>(n) : elementSize;
    if (take && std::fread(element, 1, take, m_file) != take) {
        m_failed = true;
        return 0;
    }
    m_left -= static_cast<long long>(take);
    return Skip(n - static_cast<int64_t>(take));
}

int hvpexFileIn::Skip(int64_t n) {
    if (m_failed) return 0;
    if (n < 0 || n > m_left) {
        m_failed = true;
        return 0;
    }
    // Reading rather than seeking keeps stdio's buffer and works on any stream.
    uint8_t scratch[4096];
    // Works through the distance in pieces: 10000 bytes become 4096, 4096 and 1808.
    while (n > 0) {
        size_t chunk = n < static_cast<int64_t>(sizeof scratch) ? static_cast<size_t>(n) : sizeof scratch;
        if (std::fread(scratch, 1, chunk, m_file) != chunk) {
            m_failed = true;
            return 0;
        }
        n -= static_cast<int64_t>(chunk);
        m_left -= static_cast<long long>(chunk);
    }
    return 1;
}

// On failure the output is left untouched.
int hvpexFileIn::Int(int32_t* out) {
    uint8_t b[4];
    if (!Record(4, b, 4)) return 0;
    *out = GetI32(b, 0);
    return 1;
}

// A negative stored length passes through Int and is refused by Record.
int hvpexFileIn::Prefixed(uint8_t* element, size_t elementSize) {
    int32_t n = 0;
    if (!Int(&n)) return 0;
    return Record(n, element, elementSize);
}

int hvpexFileIn::CanHold(int64_t count, int64_t each) {
    if (m_failed) return 0;
    // Dividing the bytes left avoids the overflow that count * each could cause. With 100 bytes
    // left and each = 4, a count of 25 passes and 26 fails. A count of zero passes whatever each
    // is, and the test of each comes first so the division never sees zero.
    if (count < 0 || (count > 0 && (each <= 0 || count > m_left / each))) {
        m_failed = true;
        return 0;
    }
    return 1;
}

// ---- payload helpers ----

hvpexFileSizeTable hvpexFileSizeTable::Current() {
    hvpexFileSizeTable t;
    // The order must follow hvpexFileSizeEntry, since the entries are used by index. The values
    // 96, 12, 48, 32, 72 and 80 agree with the record layouts in hvpexImpExpCodec.h and have to
    // change together with them.
    const int32_t sizes[hvpexSizeEntryCount] = {4, 4, 96, 4, 12, 12, 12, 48, 32, 72, 24, 80};
    std::memcpy(t.size, sizes, sizeof sizes);
    return t;
}

int hvpexPayloadMode(const char* type) {
    if (!type) return 0;
    auto same = [&](const char* name) {
        size_t n = std::strlen(name);
        // Equal lengths turn the prefix comparison into one of the whole text, so "Section2DX"
        // does not match "Section2D".
        if (std::strlen(type) != n) return false;
        return hvpexPrefixEqualsNoCase(type, name, static_cast<int>(n));
    };
    if (same("Section2D")) return 1;
    if (same("SectionThickness")) return 2;
    // Null and unknown types share mode 0 with the thickness checker.
    return 0;
}

// ---- entry points ----

int hvpexWriteExchangeStream(FILE* file, hvpexImpExpData* data, hvpexLibraryImpl* library) {
    if (!file || !data || !library) return 0;
    hvpexFileOut out(file);
    WriteHeader(out, *data);
    // Stops before the payload when the header could not be written. The stream stays open in all
    // cases; closing it is the caller's task.
    if (!out.Ok()) return 0;
    if (!library->WritePayload(out, data->main.analysisType)) return 0;
    char tag[kTagSize] = "END TVX";
    out.Bytes(tag, kTagSize);
    return out.Ok();
}

int hvpexWriteExchangeFile(const char* path, hvpexImpExpData* data, hvpexLibraryImpl* library) {
    if (!path || !*path || !data || !library) return 0;
    // Written beside the target and renamed over it at the end, so a failed export never leaves a partial
    // file under the target name (nor destroys the file that was there).
    std::string side = std::string(path) + ".part";
    FILE* file = std::fopen(side.c_str(), "wb");
    if (!file) return 0;
    std::vector<char> buffer(1 << 20);
    // Has to come before the first write. The buffer belongs to this function and must outlive
    // fclose, which still flushes from it.
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    int ok = hvpexWriteExchangeStream(file, data, library);
    // Buffered data may reach the disk only here, so a full disk can show up at this point
    // although the stream reported success.
    if (std::fclose(file) != 0) ok = 0;
    // Renaming comes after closing, when the contents are complete.
    if (ok && std::rename(side.c_str(), path) != 0) ok = 0;
    if (!ok) std::remove(side.c_str());
    return ok;
}

int hvpexReadExchangeStream(FILE* file, long long size, hvpexImpExpData* data, hvpexLibraryImpl* library) {
    if (!file || !data || !library || size < 0) return 0;
    hvpexFileIn in(file, size);
    // Read into a scratch header so that a failed read leaves the caller's untouched.
    hvpexImpExpData header;
    // Nothing in the library has been touched yet, so a bad header needs no clean-up there.
    if (!ReadHeader(in, header)) return 0;
    int bodiesBefore = library->GetBodyCount();
    int touched = 0;
    int ok = library->ReadPayload(in, header.main.analysisType, &touched);
    uint8_t tag[kTagSize];
    // The end tag must be present in full; a file that stops short of it counts as a failed read.
    if (ok) ok = in.Record(kTagSize, tag, sizeof tag);
    if (!ok) {
        // Bodies made by the read go again; bodies that were there and were read into cannot be put back
        // as they were, so the library is emptied rather than left half-filled.
        library->DiscardReadBodies(touched ? 0 : bodiesBefore);
        return 0;
    }
    // Comes last, once nothing can fail any more. The caller's former records move into the local
    // header and are freed with it.
    data->Swap(header);
    return 1;
}

int hvpexReadExchangeFile(const char* path, hvpexImpExpData* data, hvpexLibraryImpl* library) {
    if (!path || !data || !library) return 0;
    FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    std::vector<char> buffer(1 << 20);
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    int ok = hvpexReadExchangeStream(file, FileSize(file), data, library);
    std::fclose(file);
    return ok;
}

// Reads no further than the main record, so the cost does not depend on the size of the payload.
// The output is emptied first and stays empty on failure.
int hvpexReadFileInfo(const char* path, char* out, size_t size) {
    if (out && size) out[0] = '\0';
    if (!path || !out || !size) return 0;
    FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    hvpexFileIn in(file, FileSize(file));
    hvpexImpExpData header;
    int ok = ReadMainRecord(in, header);
    std::fclose(file);
    if (!ok) return 0;
    size_t n = std::strlen(header.main.cadSystem);
    // Cuts the text to leave room for the terminator: with size = 5, at most four characters are
    // copied.
    if (n >= size) n = size - 1;
    std::memcpy(out, header.main.cadSystem, n);
    out[n] = '\0';
    return 1;
}

namespace {
// The version and main record of an exchange file; 0 when it cannot be read.
int ReadMainOf(const char* path, hvpexImpExpData& header) {
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return 0;
    hvpexFileIn in(file, FileSize(file));
    int ok = ReadMainRecord(in, header);
    std::fclose(file);
    return ok;
}
} // namespace

int hvpexGetExchangeFileVersion(const char* path, std::string& out) {
    hvpexImpExpData header;
    // Cleared before the file is opened, so path must not point into this string's own text.
    out.clear();
    if (!ReadMainOf(path, header)) return 0;
    out = header.version;
    return 1;
}

int hvpexGetExchangeFileType(const char* path, std::string& out) {
    hvpexImpExpData header;
    out.clear();
    if (!ReadMainOf(path, header)) return 0;
    out = header.main.analysisType;
    return 1;
}

int hvpexReadFileInfo(const char* path, std::string& out) {
    // As wide as the field itself, so the text cannot be cut here.
    char text[sizeof(hvpexImpExpMain::cadSystem)];
    out.clear();
    if (!hvpexReadFileInfo(path, text, sizeof text)) return 0;
    out = text;
    return 1;
}

// Opens the file-local encoder to other sources; out must have room for 312 bytes.
void hvpexEncodeColorBand(const hvpexImpExpColorBand& in, uint8_t* out) {
    EncodeColorBand(in, out);
}

void hvpexDecodeColorBand(const uint8_t* in, hvpexImpExpColorBand& out) {
    DecodeColorBand(in, out);
}
