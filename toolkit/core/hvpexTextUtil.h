#pragma once

#include <cstdio>
#include <string>

// Small text routines shared by the body files and the exchange file.

// The line up to its first line end (the line end and everything after it dropped).
void hvpexCutAtLineEnd(char* line);
std::string hvpexCutAtLineEnd(const std::string& line);
// Exact, character by character; false when the path is shorter than the extension.
bool hvpexEndsWith(const char* path, const char* extension);
// Walks both texts for at most n characters comparing lower-case forms; equal when n characters agreed or
// the text ended first (an empty text agrees with every pattern).
bool hvpexPrefixEqualsNoCase(const char* text, const char* pattern, int n);
bool hvpexIsLetter(char c);
// Writes the text into a 15-byte field filled with zeros behind it; 1 on success. Text of 15 characters or
// more is refused (0) rather than written without its terminator.
int hvpexWriteTag(FILE* file, const char* text);
