#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "hvpexCursorList.h"

class hvpexLibraryImpl;
class hvpexLibFacet;

// Header data of the exchange file. The application fills and reads these records; the toolkit stores them
// field by field at fixed offsets. Text fields hold at most their width - 1 characters.

struct hvpexImpExpMain {
    char analysisType[30] = {};
    char method[30] = {};
    char modelVersion[30] = {};
    char cadSystem[30] = {};
    char modelName[60] = {};
    char lengthUnit[10] = {};
    double step = 0.0;
    double sag = 0.0;
    double resolution = 0.0;
    uint8_t resolutionMode = 0;
    uint8_t criticalRegionMode = 0;
    double info96 = 0.0;
    double info104 = 0.0;
    double info112 = 0.0;
};

struct hvpexImpExpColorBand {
    int32_t bandCount = 0;
    uint8_t showOutside = 0;
    uint8_t discrete = 0;
    double bounds[15] = {};
    double areaShares[15] = {};
    int32_t colors[15] = {};
};

struct hvpexImpExpPlane {
    int32_t kind = 0;
    float point1[3] = {};
    float point2[3] = {};
    float point3[3] = {};
    int32_t resolution = 0;
};

struct hvpexImpExpRegionFacet {
    int32_t element = 0;
    int32_t faceId = 0;
    int32_t bodyId = 0;
    int32_t loopIndex = 0;
};

class hvpexImpExpRegion {
public:
    hvpexImpExpRegion() = default;
    ~hvpexImpExpRegion() { ClearFacets(); }
    hvpexImpExpRegion(const hvpexImpExpRegion&) = delete;
    hvpexImpExpRegion& operator=(const hvpexImpExpRegion&) = delete;

    void ClearFacets();
    // Takes ownership.
    void AddFacet(hvpexImpExpRegionFacet* facet);

    char title[60] = {};
    int32_t element = 0;
    int32_t faceId = 0;
    int32_t bodyId = 0;
    float minValue = 0.0f;
    char status[15] = {};
    char comment[261] = {};
    double box[6] = {};
    double cameraCentre[3] = {};
    double cameraRadius = 0.0;
    double area = 0.0;
    int32_t color = 0;
    // What the file says; the writer stores the number of references actually held.
    int32_t facetCount = 0;
    float maxValue = 0.0f;
    int32_t loopIndex = 0;
    hvpexCursorList facets; // owned hvpexImpExpRegionFacet
};

class hvpexImpExpRegionList {
public:
    hvpexImpExpRegionList();
    ~hvpexImpExpRegionList() { Clear(); }
    hvpexImpExpRegionList(const hvpexImpExpRegionList&) = delete;
    hvpexImpExpRegionList& operator=(const hvpexImpExpRegionList&) = delete;

    void Clear();
    // Takes ownership.
    void AddRegion(hvpexImpExpRegion* region);

    char firstValue[15] = {};
    char secondValue[15] = {};
    char minRegionSize[18] = {};
    int32_t rangeMode = 0;
    int32_t regionCount = 0;
    uint8_t multiplePlanes = 0;
    char planeStep[15] = {};
    int32_t planeCounter = 0;
    hvpexCursorList regions; // owned hvpexImpExpRegion
};

struct hvpexImpExpTck {
    hvpexImpExpTck();
    ~hvpexImpExpTck();
    hvpexImpExpTck(const hvpexImpExpTck&) = delete;
    hvpexImpExpTck& operator=(const hvpexImpExpTck&) = delete;

    int32_t method = 0;
    uint8_t ignoreEdges = 0;
    char threshold[15] = {};
    hvpexImpExpColorBand colorBand;
    hvpexImpExpRegionList* regions;
};

struct hvpexImpExpSection {
    hvpexImpExpSection();
    ~hvpexImpExpSection();
    hvpexImpExpSection(const hvpexImpExpSection&) = delete;
    hvpexImpExpSection& operator=(const hvpexImpExpSection&) = delete;

    hvpexImpExpPlane plane;
    int32_t method = 0;
    hvpexImpExpColorBand colorBand;
    hvpexImpExpRegionList* regions;
};

class hvpexImpExpData {
public:
    hvpexImpExpData();
    virtual ~hvpexImpExpData();
    hvpexImpExpData(const hvpexImpExpData&) = delete;
    hvpexImpExpData& operator=(const hvpexImpExpData&) = delete;

    // Exchanges the whole contents, records and regions included.
    void Swap(hvpexImpExpData& other);

    char version[15] = {};
    hvpexImpExpMain main;
    hvpexImpExpTck* tck;
    hvpexImpExpSection* section;
};

// Record sizes of the payload, stored ahead of it.
enum hvpexFileSizeEntry {
    hvpexSizeSetCount,
    hvpexSizeBodyCount,
    hvpexSizeBody,
    hvpexSizeFacetCount,
    hvpexSizeSectionFace,
    hvpexSizeEdgeLoop,
    hvpexSizePointLoop,
    hvpexSizeLoopEdge,
    hvpexSizeLoopPoint,
    hvpexSizeFacet,
    hvpexSizePosition,
    hvpexSizeSurface,
    hvpexSizeEntryCount
};

struct hvpexFileSizeTable {
    int32_t size[hvpexSizeEntryCount] = {};
    // The sizes this writer stores.
    static hvpexFileSizeTable Current();
};

// Payload mode from the analysis type: 0 thickness checker, 1 2D section, 2 3D section.
int hvpexPayloadMode(const char* analysisType);

// Buffered output that remembers the first write error.
class hvpexFileOut {
public:
    explicit hvpexFileOut(FILE* file) : m_file(file) {}
    void Bytes(const void* data, size_t n);
    void Int(int32_t v);
    // A length-prefixed record.
    void Record(const std::vector<uint8_t>& bytes);
    void Record(const uint8_t* bytes, size_t n);
    int Ok() const { return m_file && !m_failed; }
    FILE* File() const { return m_file; }

private:
    FILE* m_file;
    bool m_failed = false;
};

// Input that knows how many bytes the file has left and refuses to read past them. Once a read fails every
// later read fails too, so a reader can check once at the end of a block.
class hvpexFileIn {
public:
    hvpexFileIn(FILE* file, long long size) : m_file(file), m_left(size) {}
    // Reads a stored record of n bytes into an element of elementSize bytes: the element keeps its bytes
    // beyond n, stored bytes beyond the element are skipped.
    int Record(int64_t n, uint8_t* element, size_t elementSize);
    int Int(int32_t* out);
    // A length-prefixed record into the element.
    int Prefixed(uint8_t* element, size_t elementSize);
    int Skip(int64_t n);
    long long Left() const { return m_left; }
    // 1 when count items of at least `each` bytes can still be in the file (each must be positive when
    // count is); marks the read failed otherwise.
    int CanHold(int64_t count, int64_t each);
    void Fail() { m_failed = true; }
    int Ok() const { return !m_failed; }

private:
    FILE* m_file;
    long long m_left;
    bool m_failed = false;
};

// The state of one payload read: stored sizes, the running facet numbers and the id tables that resolve
// stored facet ids.
struct hvpexPayloadReader {
    hvpexFileIn* in = nullptr;
    hvpexFileSizeTable sizes;
    int mode = 0;
    int facetCounter = 0;
    int sectionFacetCounter = 0;
    // Facets of the body being read, indexed by file id minus bodyFirstFacet.
    std::vector<hvpexLibFacet*> bodyFacets;
    int bodyFirstFacet = 0;
};

class hvpexLibBody;
class hvpexLibFace;

// File numbering of one body's facets while it is written: file id = first + running index in face order.
class hvpexFacetNumbering {
public:
    hvpexFacetNumbering(hvpexLibBody* body, int first);
    // The facet's file id and its face's position, or -1 and -1 when it is not a facet of this body.
    void Find(const hvpexLibFacet* facet, int* id, int* faceId);
    int Total() const { return m_total; }

private:
    hvpexLibBody* m_body;
    int m_first;
    int m_total = 0;
    std::vector<int> m_faceBase;
    // Built on the first facet whose id does not give its position.
    std::vector<std::pair<const hvpexLibFacet*, int>> m_sorted;
    int FaceIndex(const hvpexLibFace* face) const;
};

// The state of one payload write.
struct hvpexPayloadWriter {
    hvpexFileOut* out = nullptr;
    int mode = 0;
    int facetCounter = 0;
    int sectionFacetCounter = 0;
};

// The facet of the body's face at faceId with the stored file id (null for face id -1); 0 when the pair
// names no facet of the body.
int hvpexResolveFacet(hvpexPayloadReader& r, hvpexLibBody* body, int faceId, int facetId,
                      hvpexLibFacet** out);

// Element encoding, shared by the writer and the reader (sizes: main 248, tck block 20, section method
// block 20, plane 44, colour band 312, region list 76, region 456, region facet 16).
void hvpexEncodeMain(const hvpexImpExpMain& in, uint8_t* out);
void hvpexDecodeMain(const uint8_t* in, hvpexImpExpMain& out);
void hvpexEncodeColorBand(const hvpexImpExpColorBand& in, uint8_t* out);
void hvpexDecodeColorBand(const uint8_t* in, hvpexImpExpColorBand& out);

// 1 on success; 0 when the file cannot be opened or written (nothing then replaces the target file).
int hvpexWriteExchangeFile(const char* path, hvpexImpExpData* data, hvpexLibraryImpl* library);
int hvpexWriteExchangeStream(FILE* file, hvpexImpExpData* data, hvpexLibraryImpl* library);
// 1 on success; 0 when the file cannot be opened or is not a sound exchange file. On failure the header data
// is left as it was and every body the read made is removed again.
int hvpexReadExchangeFile(const char* path, hvpexImpExpData* data, hvpexLibraryImpl* library);
int hvpexReadExchangeStream(FILE* file, long long size, hvpexImpExpData* data, hvpexLibraryImpl* library);
// The CAD-system text of the main record, always terminated within size bytes; 1 on success, else 0.
int hvpexReadFileInfo(const char* path, char* out, size_t size);
int hvpexReadFileInfo(const char* path, std::string& out);
// The exchange file's version text, and its analysis type; 0 (and an empty text) when the file cannot be
// opened or its header read.
int hvpexGetExchangeFileVersion(const char* path, std::string& out);
int hvpexGetExchangeFileType(const char* path, std::string& out);
