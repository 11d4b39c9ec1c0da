#pragma once
// Reader of the model file ".tv" that the CAD side writes: toolkit bodies, faces and facets. The file is
// outside input and trusted in nothing: every read is checked, every count is checked against the bytes
// left before anything is made, every vertex index against its face's vertex list.

#include "tvDocumentInfo.h"

#include <functional>
#include <string>

class hvpexLibrary;

// The reading's outcome; the three failure codes decide the message the loader shows.
enum class tvModelReadResult {
    Ok,
    Cancelled,   // the progress step said stop; what was read stays
    CannotOpen,  // the file does not open
    Failed,      // code 1: a body or face cannot be added, or data follows the end tag
    InvalidData, // code 2: a begin or end tag is wrong
    BadGeometry, // code 3: a count of 0 or less, a count beyond the file's bytes, an index out of range,
                 // or a file cut short
};

// Model-file layout.
inline constexpr size_t kTvVersionWidth = 15;
inline constexpr size_t kTvTagWidth = 10;
inline constexpr const char* kTvBeginTag = "STARTTV";
inline constexpr const char* kTvEndTag = "ENDTV";
inline constexpr size_t kTvCommonSize = 136;
inline constexpr size_t kTvPartSize = 4;
inline constexpr size_t kTvBodySize = 56;
inline constexpr size_t kTvFaceSize = 88;
inline constexpr size_t kTvVertexSize = 12;
inline constexpr size_t kTvFacetSize = 12;
static_assert(tvDocumentInfo::kSize <= kTvCommonSize,
              "the model information is the head of the common record");

// Called after every face with the faces read so far in this file and the total the progress bar is
// measured against; false cancels the reading.
using tvModelProgressFn = std::function<bool(int facesRead, int total)>;

// The model information of the file's common record; false (info untouched) when the file does not
// open or is too short to hold it.
bool tvReadModelHeader(const std::string& path, tvDocumentInfo* info);

// Reads the whole file into new bodies of the library (ids restart at 0 in every part); bodies and faces
// read before a failure stay. A null progress step never cancels.
tvModelReadResult tvReadModelFile(const std::string& path, hvpexLibrary& library,
                                  const tvModelProgressFn& progress);
