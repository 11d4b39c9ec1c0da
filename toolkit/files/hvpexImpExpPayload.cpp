// The payload of the exchange file: the size table and every body with its results.
#include "hvpexImpExp.h"
#include "hvpexImpExpCodec.h"
#include "hvpexLibBody.h"
#include "hvpexLibraryImpl.h"

using namespace hvpexCodec;

// Moves the bodies between the library and a file: a table of record sizes, the number of sets,
// then a body count and the bodies of each set. The writer stores one set, while the reader
// accepts several and reads records at the sizes the file's own table gives. Both sides derive the
// mode from the analysis type, and it decides how section faces are stored. A failed read returns
// 0 and leaves the bodies made so far in place; DiscardReadBodies removes those from a given index
// up.
int hvpexLibraryImpl::WritePayload(hvpexFileOut& out, const char* analysisType) {
    if (!out.File()) return 0;
    hvpexPayloadWriter w;
    w.out = &out;
    w.mode = hvpexPayloadMode(analysisType);
    const hvpexFileSizeTable table = hvpexFileSizeTable::Current();
    out.Int(static_cast<int32_t>(sizeof table.size));
    for (int32_t s : table.size)
        out.Int(s);
    out.Int(1);
    out.Int(GetBodyCount());
    for (int i = 0; i < GetBodyCount(); ++i)
        if (!GetBody(i)->WriteToFile(w)) return 0;
    return out.Ok();
}

int hvpexLibraryImpl::ReadPayload(hvpexFileIn& in, const char* analysisType, int* touchedExisting) {
    if (touchedExisting) *touchedExisting = 0;
    hvpexPayloadReader r;
    r.in = &in;
    r.mode = hvpexPayloadMode(analysisType);
    uint8_t table[sizeof r.sizes.size] = {};
    if (!in.Prefixed(table, sizeof table)) return 0;
    for (int i = 0; i < hvpexSizeEntryCount; ++i) {
        r.sizes.size[i] = GetI32(table, 4 * i);
        if (r.sizes.size[i] < 0) return 0;
    }
    uint8_t b[4] = {};
    if (!in.Record(r.sizes.size[hvpexSizeSetCount], b, sizeof b)) return 0;
    int32_t sets = GetI32(b, 0);
    if (sets <= 0) return 1;
    // Every set holds at least its body count.
    if (!in.CanHold(sets, r.sizes.size[hvpexSizeBodyCount])) return 0;
    // Taken before AddBody raises the count. With 2 bodies present and 3 in the file, indexes 0
    // and 1 read into present bodies and set the flag, and index 2 is added.
    const int existing = GetBodyCount();
    for (int s = 0; s < sets; ++s) {
        uint8_t c[4] = {};
        if (!in.Record(r.sizes.size[hvpexSizeBodyCount], c, sizeof c)) return 0;
        int32_t bodies = GetI32(c, 0);
        if (!in.CanHold(bodies, r.sizes.size[hvpexSizeBody])) return 0;
        for (int i = 0; i < bodies; ++i) {
            hvpexLibBody* body = GetBody(i);
            if (body && i < existing && touchedExisting) *touchedExisting = 1;
            if (!body) body = AddBody(i, nullptr, nullptr, 1.0);
            if (!body || !body->ReadFromFile(r)) return 0;
        }
    }
    return in.Ok();
}

void hvpexLibraryImpl::DiscardReadBodies(int first) {
    if (first < 0) first = 0;
    // Removing from the end leaves the indexes of the remaining bodies unchanged.
    while (GetBodyCount() > first) {
        int last = GetBodyCount() - 1;
        delete GetBody(last);
        m_bodies.RemoveAt(last);
    }
}
