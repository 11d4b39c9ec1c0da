/*
 * Restores thickness results into the facets of an already loaded library. The file is read whole
 * into memory and all its checks run before the first facet is changed, so a refused file leaves
 * the library as it was. Records carry no key of the facet they belong to: they are matched purely
 * by position, in body, face and facet order.
 */
#include "HVNTVRReadTck.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HVNTVRTckCodec.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"

namespace {

// The buffer is one zero byte longer than the field, so the comparison ends even when the tag
// fills its whole width. Letter case is ignored.
bool TagIs(const unsigned char* field, const char* tag) {
    char text[kTckTagWidth + 1] = {};
    std::memcpy(text, field, kTckTagWidth);
    return strcasecmp(text, tag) == 0;
}

// Must skip null bodies just as the restoring loop does, or that loop would read past the last
// record.
long long FacetCount(const hvpexLibrary& library) {
    long long n = 0;
    for (int b = 0; b < library.GetBodyCount(); ++b)
        if (hvpexLibBody* body = library.GetBody(b))
            for (int i = 0; i < body->GetFaceCount(); ++i)
                n += body->GetFace(i)->GetFacetCount();
    return n;
}

// The whole file, or false when it cannot be read.
bool ReadAll(const char* path, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
}

} // namespace

unsigned char HVNTVRReadTck::ReadTckFile(const char* path, hvpexLibrary* library) {
    if (!path || !library) return 0;
    std::vector<unsigned char> bytes;
    if (!ReadAll(path, bytes)) return 0;
    if (bytes.size() < size_t(kTckTagWidth) || !TagIs(bytes.data(), kTckBegin)) return 0;
    if (bytes.size() < size_t(kTckTagWidth + kTckCommonSize + kTckTagWidth)) return 0;
    int32_t count = 0;
    std::memcpy(&count, &bytes[kTckTagWidth + 60], 4);
    // A file fits only the library its geometry file made: every facet gets exactly one record.
    if (count < 0 || count != FacetCount(*library)) return 0;
    const size_t records = kTckTagWidth + kTckCommonSize;
    // The size must match exactly, so trailing bytes are refused as well as missing ones.
    if (bytes.size() != records + size_t(count) * kTckFacetSize + kTckTagWidth) return 0;
    if (!TagIs(&bytes[bytes.size() - kTckTagWidth], kTckEnd)) return 0;

    size_t next = records;
    for (int b = 0; b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        if (!body) continue;
        for (int i = 0; i < body->GetFaceCount(); ++i) {
            hvpexLibFace* face = body->GetFace(i);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet* facet = face->GetFacet(k);
                const tvStructTckFacet r = HVNTVRDecodeTckFacet(&bytes[next]);
                next += kTckFacetSize;
                facet->SetThickness(r.value);
                facet->SetContactDistance(r.contact);
                facet->SetEdgeFlag(r.edgeFlag);
                facet->SetSteepFlag(r.steepFlag);
                if (r.value > 0.0) {
                    // The hit face is a position within the same body, while the hit facet is
                    // looked up by its id.
                    hvpexLibFace* hitFace = body->GetFace(r.hitFace);
                    facet->SetOppositeFacet(hitFace ? hitFace->GetFacetById(r.hitFacet) : nullptr);
                }
            }
        }
    }
    return 1;
}
