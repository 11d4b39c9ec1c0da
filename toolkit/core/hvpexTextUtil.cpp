/*
 * Stateless text helpers that trim, compare and classify bytes, and write a short string as a
 * fixed-width field.
 */
#include "hvpexTextUtil.h"

#include <cctype>
#include <cstring>

void hvpexCutAtLineEnd(char* line) {
    if (!line) return;
    // With no line end, strcspn gives the full length and the terminator is merely rewritten.
    line[std::strcspn(line, "\r\n")] = '\0';
}

std::string hvpexCutAtLineEnd(const std::string& line) {
    return line.substr(0, line.find_first_of("\r\n"));
}

bool hvpexEndsWith(const char* path, const char* extension) {
    if (!path || !extension) return false;
    size_t n = std::strlen(path), m = std::strlen(extension);
    return n >= m && std::memcmp(path + n - m, extension, m) == 0;
}

bool hvpexPrefixEqualsNoCase(const char* text, const char* pattern, int n) {
    for (int i = 0; i < n; ++i) {
        // Text that ends early still matches: "Ab" against "abc" with n = 3 gives true.
        if (text[i] == '\0') return true;
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(pattern[i])))
            return false;
    }
    return true;
}

bool hvpexIsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int hvpexWriteTag(FILE* file, const char* text) {
    char field[15] = {0};
    size_t n = text ? std::strlen(text) : 0;
    // At most 14 characters fit, so the 15 bytes written end in a zero; longer text writes
    // nothing.
    if (!file || n >= sizeof field) return 0;
    std::memcpy(field, text, n);
    return std::fwrite(field, 1, sizeof field, file) == sizeof field ? 1 : 0;
}
