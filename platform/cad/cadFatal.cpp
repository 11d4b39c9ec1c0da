/*
 * Writes one line to stderr, then aborts without returning.
 */
#include "cadFatal.h"

#include <cstdio>
#include <cstdlib>

void cadFatalError(const char* text, const char* file, int line) {
    std::fprintf(stderr, "%s %s %d\n", text, file, line);
    std::abort();
}
