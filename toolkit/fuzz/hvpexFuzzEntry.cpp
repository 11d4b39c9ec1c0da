// Fuzz entry of the exchange-file reader: any bytes must give a clean 0 or a library that writes back.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "hvpexImpExp.h"
#include "hvpexLibraryImpl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    FILE* in = fmemopen(const_cast<uint8_t*>(bytes), size, "rb");
    if (!in) return 0;
    hvpexImpExpData data;
    hvpexLibraryImpl library;
    int ok = hvpexReadExchangeStream(in, static_cast<long long>(size), &data, &library);
    std::fclose(in);
    if (!ok) return 0;
    // What was read must also write: the writer walks everything the reader built.
    char* out = nullptr;
    size_t outSize = 0;
    FILE* sink = open_memstream(&out, &outSize);
    if (sink) {
        hvpexWriteExchangeStream(sink, &data, &library);
        std::fclose(sink);
    }
    std::free(out);
    return 0;
}
