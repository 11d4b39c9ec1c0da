/*
 * Builds the complete result file in memory and writes it in one go. Without a container the file
 * holds only the two tags, which ReadTckFile refuses because the common record is absent.
 */
#include "HVNTVRWriteTck.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "HVNTVRDataTck.h"
#include "HVNTVRDeleteFiles.h"
#include "HVNTVRTckCodec.h"

unsigned char HVNTVRWriteTck::WriteTckFile(const char* path, HVNTVRDataTck* data) {
    if (!path) return 0;
    const int count = data ? data->GetCommonData().count : 0;
    // Checked before the file is opened, so a bad count does not truncate an existing file.
    if (data && (count < 0 || count > data->GetFacetCapacity())) return 0;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return 0;
    struct stat st {};
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) HVNTVRDeleteFiles::MarkFileForDeletion(path);

    std::vector<unsigned char> bytes(kTckTagWidth, 0);
    std::memcpy(bytes.data(), kTckBegin, sizeof kTckBegin - 1);
    if (data) {
        // An offset rather than a pointer, since resize may move the buffer.
        const size_t at = bytes.size();
        bytes.resize(at + kTckCommonSize + static_cast<size_t>(count) * kTckFacetSize, 0);
        std::memcpy(&bytes[at], data->GetCommonData().reserved, 60);
        // The count stands 60 bytes into the common record, where ReadTckFile looks for it.
        std::memcpy(&bytes[at + 60], &count, 4);
        for (int i = 0; i < count; ++i)
            HVNTVREncodeTckFacet(data->GetFacets()[i],
                                 &bytes[at + kTckCommonSize + size_t(i) * kTckFacetSize]);
    }
    const size_t end = bytes.size();
    bytes.resize(end + kTckTagWidth, 0);
    std::memcpy(&bytes[end], kTckEnd, sizeof kTckEnd - 1);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return (std::fclose(f) == 0 && written) ? 1 : 0;
}
