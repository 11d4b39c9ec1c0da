/*
 * Converts a 2.0 exchange file to 2.1 in one run: the constructor opens both files, Run drives the
 * conversion, and the destructor removes an unfinished target. Convert writes the header, the tool
 * block for the analysis type and the size table, then walks parts, bodies, faces and section
 * faces. Input passes through m_in, whose limit bounds each count, and output through m_out, which
 * remembers a failed write. Most 2.0 tags are dropped, and where 2.1 orders data differently the
 * code seeks ahead and back, so the source must be seekable.
 */
#include "convWriter20To21.h"

#include "convBytes.h"
#include "convImpExpData.h"
#include "convInterface.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace {

constexpr std::uint64_t kTag = convSourceReader::kTagSize;
constexpr std::uint64_t kOffsetSize = 8;
// 8 + 2 * 15 + 264 = 302 bytes, the smallest payload offset Convert accepts.
constexpr std::uint64_t kHeaderSize = kOffsetSize + 2 * kTag + convImpExpData::kGeneralSize;
constexpr std::uint64_t kSectionPlaneSize = 44;
constexpr std::uint64_t kBoxSize = 48;
constexpr std::uint64_t kSurfaceSize = 80;
constexpr std::uint64_t kVertexSize20 = 32;
constexpr std::uint64_t kFacetSize20 = 40;
constexpr std::uint64_t kFacetSize21 = 64;
constexpr std::uint64_t kPositionSize = 24;
constexpr std::uint64_t kEdgeSize21 = 48;
// Smallest 2.0 face: tagged int, surface record, tagged facet count.
constexpr std::uint64_t kMinFaceSize20 = 2 * (kTag + 4) + kSurfaceSize;
// Smallest 2.0 section face: two tagged ints and an outer loop of tag, two ints and a tagged count.
constexpr std::uint64_t kMinSectionFaceSize20 = 2 * (kTag + 4) + kTag + 8 + kTag + 4;
// Three counts at 0, 4 and 8, four zero bytes, the box at 16 and the section plane at 64.
constexpr std::int32_t kBodySize21 = 96;

// Record sizes of the 2.1 payload, in the order of the toolkit's size table.
constexpr std::int32_t kSizeTable[12] = {4, 4, 96, 4, 12, 12, 12, 48, 32, 64, 24, 80};

// Turns a 2.0 facet into a 2.1 facet. Without positions (section facets) the origin stays zero.
bool ConvertFacet(const std::uint8_t* in, std::uint8_t* out, std::int32_t vertexCount,
                  const std::vector<double>* positions) {
    // Clearing first gives bytes 12 to 15, and the origin when there are no positions, a defined
    // value.
    std::memset(out, 0, kFacetSize21);
    std::int32_t corner[3];
    for (int k = 0; k < 3; ++k) {
        corner[k] = convGetInt32(in + 4 + 4 * k);
        // This check also guards the lookups below: an index outside the vertices would read past
        // the end of positions.
        if (corner[k] < 0 || corner[k] >= vertexCount) return false;
        convPutInt32(out + 4 * k, corner[k]);
    }
    std::memcpy(out + 16, in + 16, 8); // thickness
    std::memcpy(out + 24, in + 24, 8); // opposite facet id, opposite face id
    std::memcpy(out + 32, in + 16, 8); // contact distance := thickness
    if (positions != nullptr) {
        const std::vector<double>& p = *positions;
        for (int c = 0; c < 3; ++c) {
            // The origin is the mean of the corners: x values 0, 3 and 6 sum to 9 and give 3.
            const double sum = p[3 * corner[0] + c] + p[3 * corner[1] + c] + p[3 * corner[2] + c];
            convPutDouble(out + 40 + 8 * c, sum * 0.3333333333333333);
        }
    }
    return true;
}

} // namespace

// Failures are not reported here but leave a null handle, which Run turns into a result code. The
// source is opened and checked first, so an unusable one does not truncate an existing target.
convWriter20To21::convWriter20To21(const char* source, const char* target) : m_targetPath(target) {
    m_source = std::fopen(source, "rb");
    if (m_source == nullptr) return;
    struct stat info {};
    // Asking the open handle, not the path, makes the size belong to the very file that will be
    // read.
    if (fstat(fileno(m_source), &info) != 0 || !S_ISREG(info.st_mode)) return;
    m_sourceSize = static_cast<std::uint64_t>(info.st_size);
    m_target = std::fopen(target, "wb");
    // A failed run deletes the target, which must therefore be a plain file of ours, never a device.
    if (m_target != nullptr && (fstat(fileno(m_target), &info) != 0 || !S_ISREG(info.st_mode))) {
        std::fclose(m_target);
        m_target = nullptr;
    }
}

convWriter20To21::~convWriter20To21() {
    if (m_source != nullptr) std::fclose(m_source);
    // CloseTarget clears m_target, so a handle still set here means that the conversion did not
    // finish and the file is partial.
    if (m_target != nullptr) {
        std::fclose(m_target);
        std::remove(m_targetPath.c_str());
    }
}

// Works once per object: the source handle is closed and cleared, so a second call returns a
// failure.
int convWriter20To21::Run() {
    if (m_source == nullptr || m_target == nullptr) return convResultFileFailure;
    m_in = convSourceReader(m_source, m_sourceSize);
    m_out = convTargetWriter(m_target);
    // Failed writes are silent while converting, so Ok() has to be asked before the result counts
    // as good.
    const bool converted = Convert() && m_out.Ok();
    std::fclose(m_source);
    m_source = nullptr;
    if (!converted) return convResultFileFailure; // the destructor removes the partial target
    return CloseTarget() ? convResultOk : convResultFileFailure;
}

bool convWriter20To21::CloseTarget() {
    // fclose writes out what is still buffered, so a full disk may show up only here. The handle
    // is gone even when it fails; it is cleared to stop the destructor from closing it again, and
    // the file is removed on the spot.
    const bool closed = std::fclose(m_target) == 0;
    m_target = nullptr;
    if (!closed) std::remove(m_targetPath.c_str());
    return closed;
}

bool convWriter20To21::Convert() {
    std::uint8_t offsetBytes[kOffsetSize];
    if (!m_in.Read(offsetBytes, kOffsetSize)) return false;
    const std::uint64_t payloadOffset = convGetUInt64(offsetBytes);
    // The offset comes from the file, so it must leave room for the fixed header and stay within
    // the source.
    if (payloadOffset < kHeaderSize || payloadOffset > m_sourceSize) return false;
    // The header and its tool block must end where the payload begins.
    m_in.SetLimit(payloadOffset);

    convImpExpData data;
    std::uint8_t tag[kTag];
    std::uint8_t general[convImpExpData::kGeneralSize];
    // The first tag is replaced by the 2.1 version text of the same 15 bytes; the second is
    // carried over.
    if (!m_in.Skip(kTag) || !m_in.Read(tag, kTag) || !m_in.Read(general, sizeof general)) return false;
    m_out.Write(data.version.data(), data.version.size());
    m_out.Write(tag, kTag);

    data.SetMainFromGeneral(general);
    m_out.WriteRecord(data.main.data(), static_cast<std::int32_t>(data.main.size()));

    const std::string type = data.AnalysisType();
    // The type is matched without regard to case. It selects the tool block here and later the
    // layout of section faces and loops; an unknown type cannot be converted.
    if (strcasecmp(type.c_str(), "ThicknessChecker") == 0)
        m_analysis = Analysis::ThicknessChecker;
    else if (strcasecmp(type.c_str(), "Section2D") == 0)
        m_analysis = Analysis::Section2D;
    else if (strcasecmp(type.c_str(), "SectionThickness") == 0)
        m_analysis = Analysis::SectionThickness;
    else
        return false;

    const bool toolBlock = m_analysis == Analysis::ThicknessChecker ? ConvertThicknessCheckerBlock(data)
                                                                    : ConvertSectionBlock(data);
    if (!toolBlock) return false;

    // The length prefix is in bytes: 12 entries of 4 make 48.
    m_out.WriteInt(static_cast<std::int32_t>(sizeof kSizeTable));
    for (std::int32_t size : kSizeTable)
        m_out.WriteInt(size);

    // The limit must be widened before Seek, which refuses positions beyond it. Seeking to the
    // stored offset also passes over bytes left between the tool block and the payload.
    m_in.SetLimit(m_sourceSize);
    if (!m_in.Seek(payloadOffset) || !ConvertPayload()) return false;

    if (!m_in.Read(tag, kTag)) return false;
    m_out.Write(tag, kTag);
    return true;
}

// Writes settings, colour band and region header as length-prefixed records, then each region
// followed by its facets.
bool convWriter20To21::ConvertThicknessCheckerBlock(convImpExpData& data) {
    std::uint8_t block[convImpExpData::kTckBlockSize];
    convImpExpTck& tck = *data.tck;
    if (!m_in.Read(block, sizeof block) || !m_in.Read(tck.regionList.data(), tck.regionList.size()))
        return false;
    data.SetTckFromBlock(block);
    m_out.WriteRecord(tck.settings.data(), static_cast<std::int32_t>(tck.settings.size()));
    m_out.WriteRecord(tck.colorBand.data(), static_cast<std::int32_t>(tck.colorBand.size()));
    m_out.WriteRecord(tck.regionList.data(), static_cast<std::int32_t>(tck.regionList.size()));

    const std::int32_t regions = convGetInt32(tck.regionList.data() + convImpExpData::kRegionCountOffset);
    // The count is the last int of the 56-byte header. Fits refuses a negative or oversized one
    // before the loop trusts it.
    if (!m_in.Fits(regions, convImpExpData::kRegionSize)) return false;
    std::uint8_t region[convImpExpData::kRegionSize];
    std::uint8_t facet[convImpExpData::kRegionFacetSize];
    for (std::int32_t r = 0; r < regions; ++r) {
        if (!m_in.Read(region, sizeof region)) return false;
        m_out.WriteRecord(region, static_cast<std::int32_t>(sizeof region));
        const std::int32_t facets = convGetInt32(region + convImpExpData::kRegionFacetCountOffset);
        if (!m_in.Fits(facets, sizeof facet)) return false;
        for (std::int32_t f = 0; f < facets; ++f) {
            if (!m_in.Read(facet, sizeof facet)) return false;
            m_out.WriteRecord(facet, static_cast<std::int32_t>(sizeof facet));
        }
        // Later writes would be dropped anyway, so a failed one ends the work after the current
        // region.
        if (!m_out.Ok()) return false;
    }
    return true;
}

// Only the plane comes from the source; the method record stays zero and the colour band keeps its
// default.
bool convWriter20To21::ConvertSectionBlock(convImpExpData& data) {
    convImpExpSection& section = *data.section;
    if (!m_in.Read(section.plane.data(), kSectionPlaneSize)) return false;
    m_out.WriteRecord(section.method.data(), static_cast<std::int32_t>(section.method.size()));
    m_out.WriteRecord(section.plane.data(), static_cast<std::int32_t>(section.plane.size()));
    m_out.WriteRecord(section.colorBand.data(), static_cast<std::int32_t>(section.colorBand.size()));
    return true;
}

bool convWriter20To21::ConvertPayload() {
    std::int32_t parts = 0;
    // Every part takes at least two tagged ints.
    if (!m_in.ReadTaggedCount(parts, 2 * (kTag + 4))) return false;
    m_out.WriteInt(parts);
    for (std::int32_t p = 0; p < parts; ++p) {
        std::int32_t bodies = 0;
        // The tagged int in front of the body count has no place in the 2.1 output and is skipped,
        // as is the one before each body.
        if (!m_in.Skip(kTag + 4) || !m_in.ReadTaggedCount(bodies, kTag + 4)) return false;
        m_out.WriteInt(bodies);
        for (std::int32_t b = 0; b < bodies; ++b) {
            if (!m_in.Skip(kTag + 4) || !ConvertBody() || !m_out.Ok()) return false;
        }
    }
    return true;
}

bool convWriter20To21::ConvertBody() {
    // The 2.1 body record carries the first section face's plane, which 2.0 stores behind the faces: a
    // first pass finds it, the second converts.
    const std::uint64_t start = m_in.Position();
    std::int32_t faces = 0, sectionFaces = 0, vertexCount = 0;
    // Starts zeroed, so a body without section faces gets a zero plane.
    std::uint8_t record[kBodySize21] = {};
    if (!m_in.ReadTaggedCount(faces, kMinFaceSize20) ||
        !m_in.ReadTaggedCount(sectionFaces, kMinSectionFaceSize20) || !m_in.Read(record + 16, kBoxSize) ||
        !m_in.ReadTaggedCount(vertexCount, kVertexSize20) ||
        !m_in.Skip(static_cast<std::uint64_t>(vertexCount) * kVertexSize20))
        return false;
    // This pass measures the faces without storing them; each count is still checked, so a
    // truncated body fails before its record is written.
    for (std::int32_t f = 0; f < faces; ++f) {
        std::int32_t facets = 0;
        if (!m_in.Skip(kTag + 4 + kSurfaceSize) || !m_in.ReadTaggedCount(facets, kFacetSize20) ||
            !m_in.Skip(static_cast<std::uint64_t>(facets) * kFacetSize20))
            return false;
    }
    if (!m_in.Skip(kTag)) return false;
    if (sectionFaces > 0 && (!m_in.Skip(kTag) || !m_in.Read(record + 64, 32))) return false;
    convPutInt32(record + 0, faces);
    convPutInt32(record + 4, sectionFaces);
    convPutInt32(record + 8, vertexCount);
    m_out.Write(record, sizeof record);

    // Second pass: the counts are known, skip to the vertices.
    if (!m_in.Seek(start) || !m_in.Skip(3 * (kTag + 4) + kBoxSize)) return false;
    std::vector<std::uint8_t> vertices(static_cast<std::size_t>(vertexCount) * kVertexSize20);
    if (!m_in.Read(vertices.data(), vertices.size())) return false;
    std::vector<double> positions(static_cast<std::size_t>(vertexCount) * 3);
    for (std::size_t v = 0; v < static_cast<std::size_t>(vertexCount); ++v) {
        // The first 8 bytes of a 32-byte vertex are left out, and the remaining 24 are the
        // position. It is also kept in positions for the facet origins.
        const std::uint8_t* xyz = vertices.data() + v * kVertexSize20 + 8;
        m_out.Write(xyz, kPositionSize);
        for (int c = 0; c < 3; ++c)
            positions[3 * v + c] = convGetDouble(xyz + 8 * c);
    }
    vertices = {};

    for (std::int32_t f = 0; f < faces; ++f)
        if (!ConvertFace(vertexCount, positions)) return false;
    if (!m_in.Skip(kTag)) return false;
    if (sectionFaces > 0) {
        // The plane already went into the body record during the first pass, so it is passed over
        // here.
        if (!m_in.Skip(kTag + 32)) return false;
        for (std::int32_t s = 0; s < sectionFaces; ++s)
            if (!ConvertSectionFace() || !m_out.Ok()) return false;
    }
    return m_in.Skip(kTag);
}

// The surface record precedes the facets in 2.0 and follows them in 2.1, so it is held until they
// are written.
bool convWriter20To21::ConvertFace(std::int32_t vertexCount, const std::vector<double>& positions) {
    std::uint8_t surface[kSurfaceSize];
    std::int32_t facets = 0;
    if (!m_in.Skip(kTag + 4) || !m_in.Read(surface, sizeof surface) ||
        !m_in.ReadTaggedCount(facets, kFacetSize20))
        return false;
    std::vector<std::uint8_t> in(static_cast<std::size_t>(facets) * kFacetSize20);
    if (!m_in.Read(in.data(), in.size())) return false;
    m_out.WriteInt(facets);
    std::uint8_t out[kFacetSize21];
    for (std::size_t i = 0; i < static_cast<std::size_t>(facets); ++i) {
        if (!ConvertFacet(in.data() + i * kFacetSize20, out, vertexCount, &positions)) return false;
        m_out.Write(out, sizeof out);
    }
    m_out.Write(surface, sizeof surface);
    return m_out.Ok();
}

// Writes a header of three ints (inner loops, points, facets), any points and facets, then the
// loops.
bool convWriter20To21::ConvertSectionFace() {
    std::int32_t innerLoops = 0;
    // Every loop takes at least its tag, two ints and a tagged count.
    if (!m_in.Skip(kTag + 4) || !m_in.ReadTaggedCount(innerLoops, 2 * kTag + 12)) return false;
    const std::uint64_t loops = m_in.Position();
    if (m_analysis != Analysis::SectionThickness) {
        // Without points and facets to carry, the last two counts stay zero.
        std::uint8_t header[12] = {};
        convPutInt32(header, innerLoops);
        m_out.Write(header, sizeof header);
    } else if (!ConvertSectionPointsAndFacets(innerLoops)) {
        return false;
    }
    // 2.0 stores the points and facets behind the loops, 2.1 before them.
    const std::uint64_t end = m_in.Position();
    if (!m_in.Seek(loops)) return false;
    // The outer loop comes on top of the inner ones, so 2 inner loops mean 3 passes. The 64-bit
    // counter cannot overflow even at the largest count.
    for (std::int64_t l = 0; l <= innerLoops; ++l)
        if (!ConvertLoop()) return false;
    // The loops end where the already converted points begin; jumping to the saved end puts the
    // reader at the next section face.
    if (m_analysis == Analysis::SectionThickness) return m_in.Seek(end);
    return true;
}

// Called with the reader at the first loop, and leaves it behind the facets, which
// ConvertSectionFace saves as the end.
bool convWriter20To21::ConvertSectionPointsAndFacets(std::int32_t innerLoops) {
    for (std::int64_t l = 0; l <= innerLoops; ++l)
        if (!SkipLoop()) return false;
    std::int32_t pointCount = 0, facetCount = 0;
    if (!m_in.ReadTaggedCount(pointCount, kVertexSize20)) return false;
    const std::uint64_t points = m_in.Position();
    // The facet count lies behind the points but belongs in the header before them, so the points
    // are skipped first and read afterwards.
    if (!m_in.Skip(static_cast<std::uint64_t>(pointCount) * kVertexSize20) ||
        !m_in.ReadTaggedCount(facetCount, kFacetSize20))
        return false;
    std::uint8_t header[12];
    convPutInt32(header, innerLoops);
    convPutInt32(header + 4, pointCount);
    convPutInt32(header + 8, facetCount);
    m_out.Write(header, sizeof header);

    if (!m_in.Seek(points)) return false;
    std::vector<std::uint8_t> records(static_cast<std::size_t>(pointCount) * kVertexSize20);
    if (!m_in.Read(records.data(), records.size())) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(pointCount); ++i)
        m_out.Write(records.data() + i * kVertexSize20 + 8, kPositionSize);

    records.assign(static_cast<std::size_t>(facetCount) * kFacetSize20, 0);
    // The tagged facet count was read above and is stepped over this time.
    if (!m_in.Skip(kTag + 4) || !m_in.Read(records.data(), records.size())) return false;
    std::uint8_t out[kFacetSize21];
    for (std::size_t i = 0; i < static_cast<std::size_t>(facetCount); ++i) {
        // Corners index this face's own points, hence pointCount as the bound.
        if (!ConvertFacet(records.data() + i * kFacetSize20, out, pointCount, nullptr)) return false;
        m_out.Write(out, sizeof out);
    }
    return true;
}

// Must step over exactly the bytes ConvertLoop reads, or the points would be looked for in the
// wrong place.
bool convWriter20To21::SkipLoop() {
    std::int32_t records = 0;
    return m_in.Skip(kTag + 8) && m_in.ReadTaggedCount(records, LoopRecordSize()) &&
           m_in.Skip(static_cast<std::uint64_t>(records) * LoopRecordSize());
}

bool convWriter20To21::ConvertLoop() {
    std::uint8_t header[12];
    std::int32_t records = 0;
    if (!m_in.Skip(kTag) || !m_in.Read(header, 8) || !m_in.ReadTaggedCount(records, LoopRecordSize()))
        return false;
    // The two ints of the 2.0 loop keep their place and the record count follows them, without
    // tags.
    convPutInt32(header + 8, records);
    m_out.Write(header, sizeof header);

    const std::uint64_t inSize = LoopRecordSize();
    std::vector<std::uint8_t> in(static_cast<std::size_t>(records) * inSize);
    if (!m_in.Read(in.data(), in.size())) return false;
    if (m_analysis != Analysis::Section2D) {
        m_out.Write(in.data(), in.size()); // point records keep their layout
        return m_out.Ok();
    }
    std::uint8_t edge[kEdgeSize21];
    for (std::size_t i = 0; i < static_cast<std::size_t>(records); ++i) {
        // Thickness is taken from bytes 32 to 39, so a source record must be at least 40 bytes
        // long.
        const std::uint8_t* e = in.data() + i * inSize;
        // Source bytes 4 to 7 are not carried over; clearing the buffer leaves zeros there.
        std::memset(edge, 0, sizeof edge);
        std::memcpy(edge, e, 4);           // edge index
        std::memcpy(edge + 8, e + 8, 24);  // start point
        std::memcpy(edge + 32, e + 32, 8); // thickness
        std::memcpy(edge + 40, e + 32, 8); // contact distance := thickness
        m_out.Write(edge, sizeof edge);
    }
    return m_out.Ok();
}
