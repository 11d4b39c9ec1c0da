// Exchange-file records of a section loop.
#include <memory>
#include <vector>

#include "hvpexEdge.h"
#include "hvpexImpExp.h"
#include "hvpexImpExpCodec.h"
#include "hvpexLoop.h"

using namespace hvpexCodec;

namespace {

// Stores a section loop in one of two forms chosen by the mode: mode 1 writes edges with their
// thickness and contact distance, other modes write points with a value each. Both forms start
// with the same header of index, closed flag and record count. The reader must be called for the
// form that was written, since the header does not tell which it is. Edges are stored by their
// start points, so the reader joins neighbouring records to get them back.
constexpr size_t kLoopSize = hvpexFileLoop::kSize;
constexpr size_t kEdgeRecordSize = hvpexFileLoopEdge::kSize;
constexpr size_t kPointRecordSize = hvpexFileLoopPoint::kSize;

void WriteLoopHeader(hvpexFileOut& out, int index, int closed, int count) {
    hvpexFileLoop rec;
    rec.index = index;
    rec.closed = closed;
    rec.recordCount = count;
    uint8_t b[kLoopSize];
    rec.Encode(b);
    out.Bytes(b, sizeof b);
}

void WriteEdgeRecord(hvpexFileOut& out, int index, const hvpexVec3& p, double thickness, double contact) {
    hvpexFileLoopEdge rec;
    rec.index = index;
    rec.point[0] = p.x;
    rec.point[1] = p.y;
    rec.point[2] = p.z;
    rec.thickness = thickness;
    rec.contact = contact;
    uint8_t b[kEdgeRecordSize];
    rec.Encode(b);
    out.Bytes(b, sizeof b);
}

// Takes the header size and the record size from the file's table under the two given entries. It
// fails when the file cannot hold the announced records, so callers can size their buffers from
// the count.
int ReadLoopHeader(hvpexPayloadReader& r, int entry, int32_t* index, int32_t* closed, int32_t* count,
                   int recordEntry) {
    uint8_t b[kLoopSize] = {};
    if (!r.in->Record(r.sizes.size[entry], b, sizeof b)) return 0;
    hvpexFileLoop rec;
    rec.Decode(b);
    *index = rec.index;
    *closed = rec.closed;
    *count = rec.recordCount;
    return r.in->CanHold(*count, r.sizes.size[recordEntry]);
}

} // namespace

void hvpexLoop::WriteToFile(hvpexFileOut& out, int mode) {
    if (mode == 1)
        WriteEdges(out);
    else
        WritePoints(out);
}

void hvpexLoop::WriteEdges(hvpexFileOut& out) {
    int k = GetEdgeCount();
    bool open = !m_closed && k > 0;
    // A closed loop of 4 edges writes 4 records, since its last edge ends at the first start
    // point. An open one of 4 edges writes 5, the last for the end point.
    WriteLoopHeader(out, m_id, m_closed, open ? k + 1 : k);
    for (int i = 0; i < k; ++i) {
        const hvpexEdge& e = *m_edges[i];
        WriteEdgeRecord(out, e.GetIndex(), e.GetStart(), e.GetStoredThickness(), e.GetContactDistance());
    }
    // An open polyline's last point has no edge of its own.
    if (open) WriteEdgeRecord(out, m_edges[k - 1]->GetIndex(), m_edges[k - 1]->GetEnd(), -1.0, -1.0);
}

void hvpexLoop::WritePoints(hvpexFileOut& out) {
    WriteLoopHeader(out, m_id, m_closed, GetPointCount());
    uint8_t b[kPointRecordSize];
    for (const auto& p : m_points) {
        hvpexFileLoopPoint rec;
        rec.point[0] = p->x;
        rec.point[1] = p->y;
        rec.point[2] = p->z;
        // The mark travels in the value field and comes back as the second argument of AppendPoint
        // in ReadPoints.
        rec.value = p->mark;
        rec.Encode(b);
        out.Bytes(b, sizeof b);
    }
}

int hvpexLoop::ReadEdges(hvpexPayloadReader& r) {
    int32_t index = 0, closed = 0, n = 0;
    if (!ReadLoopHeader(r, hvpexSizeEdgeLoop, &index, &closed, &n, hvpexSizeLoopEdge)) return 0;
    m_id = index;
    m_closed = closed;
    struct Record {
        int index;
        hvpexVec3 point;
        double thickness, contact;
    };
    // The records are collected first because an edge needs the point of the next record as its
    // end.
    std::vector<Record> records(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        uint8_t b[kEdgeRecordSize] = {};
        if (!r.in->Record(r.sizes.size[hvpexSizeLoopEdge], b, sizeof b)) return 0;
        hvpexFileLoopEdge rec;
        rec.Decode(b);
        records[j] = {rec.index, hvpexVec3(rec.point[0], rec.point[1], rec.point[2]), rec.thickness,
                      rec.contact};
    }
    // Fewer than two records make no edge. This is still a success, as an empty loop is stored as
    // a header alone; the index and closed flag are already taken over.
    if (n < 2) return 1;
    // The index, thickness and contact distance belong to the record where the edge starts,
    // matching WriteEdges.
    auto addEdge = [&](const Record& from, const Record& to) {
        const hvpexVec3 &p = from.point, &q = to.point;
        auto e = std::make_unique<hvpexEdge>(p.x, p.y, p.z, q.x, q.y, q.z, from.index);
        e->SetThickness(from.thickness);
        e->SetContactDistance(from.contact);
        m_edges.push_back(std::move(e));
        AppendPoint(p, 0);
    };
    // Four records give the edges 0-1, 1-2 and 2-3. In an open loop the last record supplies only
    // an end point, so the -1.0 values written with it reach no edge.
    for (int j = 0; j + 1 < n; ++j)
        addEdge(records[j], records[j + 1]);
    // The closing edge, 3-0 for four records, takes its values from the last record.
    if (closed) addEdge(records[n - 1], records[0]);
    m_edgesBuilt = 1;
    return 1;
}

int hvpexLoop::ReadPoints(hvpexPayloadReader& r) {
    int32_t index = 0, closed = 0, n = 0;
    if (!ReadLoopHeader(r, hvpexSizePointLoop, &index, &closed, &n, hvpexSizeLoopPoint)) return 0;
    // Kept, unlike older readers: a 3D section loop that came back open would no longer bound its region.
    m_id = index;
    m_closed = closed;
    for (int j = 0; j < n; ++j) {
        uint8_t b[kPointRecordSize] = {};
        if (!r.in->Record(r.sizes.size[hvpexSizeLoopPoint], b, sizeof b)) return 0;
        hvpexFileLoopPoint rec;
        rec.Decode(b);
        AppendPoint(hvpexVec3(rec.point[0], rec.point[1], rec.point[2]), rec.value);
    }
    return 1;
}
